#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvik::fuzzing {

// Reads a fuzzer's input as a program, byte by byte; a byte past the end reads as 0.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool used_up() const { return position_ >= size_; }

    std::uint8_t byte() { return used_up() ? 0 : data_[position_++]; }

    std::uint16_t word() {
        const std::uint8_t high = byte();
        return static_cast<std::uint16_t>(high << 8 | byte());
    }

    // The next `count` bytes, or fewer at the end of the input.
    std::vector<std::uint8_t> bytes(std::size_t count) {
        const std::size_t taken = std::min(count, size_ - std::min(position_, size_));
        std::vector<std::uint8_t> read(data_ + position_, data_ + position_ + taken);
        position_ += taken;
        return read;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace tarvik::fuzzing
