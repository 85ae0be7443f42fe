#pragma once

#include <functional>
#include <optional>
#include <string>

// What a body run in a private network namespace came to.
struct PrivateNetworkRun {
    std::optional<std::string> refused;  // why the namespace could not be made
    bool succeeded = false;
    std::string output;  // what the body returned, or why it failed
};

// Runs `body` in a child process inside a user and network namespace of its own, as
// `unshare -rn` makes them, with its loopback up and routing 255.255.255.255 to itself, so a
// broadcast sent there reaches only what listens inside. The body must not use test assertions:
// it returns what the test is to check, and an exception it throws is reported as a failure, as
// is a failure recorded while it runs (a Qt warning the program causes, say).
PrivateNetworkRun run_in_private_network(const std::function<std::string()>& body);
