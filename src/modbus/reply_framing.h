#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvik::modbus {

// Cuts the TCP byte stream from the meter into Modbus TCP frames by the MBAP length field,
// whatever segments the bytes arrive in. It holds at most one frame, never more than a Modbus
// ADU, so nothing is written beyond its buffer.
class ReplyFraming {
  public:
    // The largest Modbus TCP frame: the 7-byte MBAP header and a 253-byte PDU.
    static constexpr std::size_t max_frame_size = 260;
    // Transaction identifier, protocol identifier and the length field.
    static constexpr std::size_t header_size = 6;

    enum class Status {
        incomplete,   // more bytes are needed
        frame_ready,  // a whole frame is held: take it with release_frame
        unframeable,  // the header is not that of a frame that fits: the stream is out of step
    };

    // Takes bytes into the frame being assembled, never past its end; returns how many it took.
    // Takes nothing while a frame is ready or the stream is unframeable.
    std::size_t take(std::span<const std::uint8_t> bytes);
    Status status() const;

    // The frame that is ready; its bytes stay valid until the next take. Starts the next frame.
    std::span<const std::uint8_t> release_frame();
    // Drops whatever is held, as when the connection is dropped.
    void reset() { size_ = 0; }

  private:
    std::size_t frame_size() const;

    std::array<std::uint8_t, max_frame_size> buffer_{};
    std::size_t size_ = 0;
};

}  // namespace tarvik::modbus
