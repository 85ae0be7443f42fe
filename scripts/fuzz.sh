#!/usr/bin/env bash
# Builds the reply path fuzzer with clang (libFuzzer, ASan, UBSan) into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and fuzzes on a copy of the seed corpus.
#   scripts/fuzz.sh [SECONDS [PROCESSES [FLAGS...]]]
# default: 300 seconds, one process per two cores; FLAGS go to libFuzzer as they are (say
# -ignore_crashes=1 to fuzz on past a fault already known).
# Inputs that break the program are left in the build folder's artifacts/ folder. Replay one
# with build-fuzz/tests/fuzz/reply_path_fuzzer FILE; tests/fuzz/seed_corpus.py show FILE lists
# its steps.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-300}"
processes="${2:-$(( ($(nproc) + 1) / 2 ))}"
shift $(( $# < 2 ? $# : 2 ))

# The newest clang installed.
clang=""
for candidate in clang++-19 clang++-16 clang++-15 clang++ clang++-14; do
    if command -v "$candidate" >/dev/null; then
        clang="$candidate"
        break
    fi
done
if [ -z "$clang" ]; then
    echo "clang++ is not installed: no fuzzing."
    exit 0
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$clang" -DTARVIK_FUZZ=ON >/dev/null
cmake --build "$build" --target reply_path_fuzzer

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$root"/tests/fuzz/corpus/* "$corpus"/

# The logs of each input go to a folder of the fuzzer's own, under the build folder.
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# An input may run 75 minutes of virtual time, in which the open log's file is saved some ninety
# times: under ASan on a busy machine that takes over 20 s without anything being stuck.
"$build/tests/fuzz/reply_path_fuzzer" "$corpus" \
    -fork="$processes" -max_total_time="$seconds" -max_len=512 -timeout=60 -rss_limit_mb=4096 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$@"
