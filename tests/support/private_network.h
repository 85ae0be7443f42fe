#pragma once

#include <sys/types.h>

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

// A second network namespace joined to the one a body of run_in_private_network runs in by a
// virtual cable, like a meter on the far side of a switch: this end is near_address, the far end
// far_address. Unplugging the cable at the far end loses every frame on it, in both directions,
// without anything being refused or held back for later: each end knows the other's hardware
// address for good, so no frame waits for an address lookup while the cable is out.
class FarNetwork {
  public:
    static constexpr const char* near_address = "10.9.0.1";
    static constexpr const char* far_address = "10.9.0.2";

    FarNetwork();
    ~FarNetwork();
    FarNetwork(const FarNetwork&) = delete;
    FarNetwork& operator=(const FarNetwork&) = delete;

    // Runs `start` with the calling thread in the far namespace: a process it starts lives there.
    void run_inside(const std::function<void()>& start) const;
    void unplug() const;
    void plug() const;

  private:
    pid_t holder_ = -1;  // keeps the far namespace alive
    int near_namespace_ = -1;
    int far_namespace_ = -1;
};
