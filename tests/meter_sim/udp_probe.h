#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The byte a discovery probe carries.
inline const std::vector<std::uint8_t> discovery_probe{0x44};

struct Datagram {
    std::string sender;  // address:port
    std::string text;
};

// A UDP socket of the test's own, bound to any free port, that sends datagrams to the
// simulator's discovery responder and takes its answers.
class UdpProbe {
  public:
    static constexpr auto answer_timeout = std::chrono::milliseconds(3000);
    static constexpr auto silence_timeout = std::chrono::milliseconds(200);

    // Broadcasts are refused by the kernel unless allowed; allow them only inside a private
    // network namespace.
    enum class Broadcast { refused, allowed };

    explicit UdpProbe(Broadcast broadcast = Broadcast::refused);
    ~UdpProbe();
    UdpProbe(const UdpProbe&) = delete;
    UdpProbe& operator=(const UdpProbe&) = delete;

    int port() const;

    // Throws std::runtime_error when the datagram cannot go out.
    void send_to(const std::string& address, int port, const std::vector<std::uint8_t>& bytes);

    std::optional<Datagram> receive(std::chrono::milliseconds timeout = answer_timeout);

  private:
    int fd_ = -1;
};
