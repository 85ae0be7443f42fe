/*
 * Assembles Modbus TCP frames from stream bytes in a fixed buffer. take copies the six-byte header
 * first, then exactly as many bytes as the length field announces, and status judges what is held.
 * release_frame empties the buffer for the next frame.
 */
#include "modbus/reply_framing.h"

#include <algorithm>

namespace tarvik::modbus {

namespace {

// The unit identifier and the function code follow the length field at least.
constexpr std::size_t min_length_field = 2;

}  // namespace

std::size_t ReplyFraming::frame_size() const {
    // The length field in bytes 4 and 5 counts from the unit identifier on. For example, a length
    // of 6 gives a frame of 12 bytes.
    return header_size + (static_cast<std::size_t>(buffer_[4]) << 8 | buffer_[5]);
}

ReplyFraming::Status ReplyFraming::status() const {
    if (size_ < header_size) return Status::incomplete;
    const bool modbus_protocol = buffer_[2] == 0 && buffer_[3] == 0;
    const std::size_t size = frame_size();
    // These rejections keep frame_size within the buffer, so take never copies past it.
    if (!modbus_protocol || size < header_size + min_length_field || size > max_frame_size) {
        return Status::unframeable;
    }
    return size_ == size ? Status::frame_ready : Status::incomplete;
}

std::size_t ReplyFraming::take(std::span<const std::uint8_t> bytes) {
    std::size_t taken = 0;
    // The loop runs twice at most: once to complete the header, then once for the rest of the
    // frame it announces.
    while (taken < bytes.size() && status() == Status::incomplete) {
        const std::size_t target = size_ < header_size ? header_size : frame_size();
        const std::size_t count = std::min(target - size_, bytes.size() - taken);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(taken), count,
                    buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
        size_ += count;
        taken += count;
    }
    return taken;
}

std::span<const std::uint8_t> ReplyFraming::release_frame() {
    const std::size_t size = size_;
    // The bytes remain in the buffer until take overwrites them.
    size_ = 0;
    return {buffer_.data(), size};
}

}  // namespace tarvik::modbus
