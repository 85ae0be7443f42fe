#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target tarvik-monitor
exec "${BUILD_DIR:-$root/build}/src/qt/tarvik-monitor" "$@"
