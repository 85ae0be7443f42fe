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

// The connects made so far from the calling thread's network namespace (TCP's ActiveOpens).
long tcp_connects_made();

// How each end of a FarNetwork learns the other's hardware address.
enum class AddressLookup {
    // Known for good: no frame waits for an address lookup while the cable is out.
    fixed,
    // Looked up as on a real network: a connect made while the cable is out waits for the lookup,
    // and fails as unreachable once the lookup gives up.
    ordinary,
};

// A second network namespace joined to the one a body of run_in_private_network runs in by a
// virtual cable, like a meter on the far side of a switch: this end is near_address, the far end
// far_address. Unplugging the cable at the far end loses every frame on it, in both directions,
// without anything being refused.
class FarNetwork {
  public:
    static constexpr const char* near_address = "10.9.0.1";
    static constexpr const char* far_address = "10.9.0.2";

    explicit FarNetwork(AddressLookup lookup = AddressLookup::fixed);
    ~FarNetwork();
    FarNetwork(const FarNetwork&) = delete;
    FarNetwork& operator=(const FarNetwork&) = delete;

    // Runs `start` with the calling thread in the far namespace: a process it starts lives there.
    void run_inside(const std::function<void()>& start) const;
    void unplug() const;
    void plug() const;
    // The far end drops every frame sent to it (the meter's address is taken off its link): the
    // cable stays plugged in, so this end goes on sending, and looking the address up, unanswered.
    void drop_frames() const;
    void take_frames() const;

  private:
    void fix_hardware_addresses() const;

    AddressLookup lookup_;
    pid_t holder_ = -1;  // keeps the far namespace alive
    int near_namespace_ = -1;
    int far_namespace_ = -1;
};
