/*
 * Writes values as little-endian bytes into a growing vector and frames them as BIFF records.
 * begin_record writes the id and a zero length, the data is appended after it, and end_record
 * patches in the real length once the data is known.
 */
#include "platform/workbook/biff_records.h"

#include <bit>
#include <stdexcept>

namespace tarvik::workbook {

void ByteBuffer::u16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteBuffer::u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value));
    u16(static_cast<std::uint16_t>(value >> 16));
}

void ByteBuffer::f64(double value) {
    // The double's IEEE bits go out as two 32-bit halves, low half first, so all eight bytes end
    // up little-endian.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    u32(static_cast<std::uint32_t>(bits));
    u32(static_cast<std::uint32_t>(bits >> 32));
}

void ByteBuffer::short_latin1_string(std::string_view ascii) {
    // The cast keeps only the low byte of the length, so a string of 256 characters would claim 0.
    // The zero after it is the flag byte that marks the characters as compressed.
    u8(static_cast<std::uint8_t>(ascii.size()));
    u8(0);
    bytes_.insert(bytes_.end(), ascii.begin(), ascii.end());
}

void ByteBuffer::patch_u32(std::size_t position, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t ByteBuffer::begin_record(std::uint16_t id) {
    const std::size_t start = bytes_.size();
    u16(id);
    u16(0);
    return start;
}

void ByteBuffer::end_record(std::size_t record_start) {
    // The length counts only the data after the 4-byte header. For example, a record begun at
    // offset 10 with the buffer now 30 bytes long has length 16.
    const std::size_t length = bytes_.size() - record_start - record_header_size;
    if (length > max_record_data) throw std::logic_error("BIFF record longer than 8224 bytes");
    bytes_[record_start + 2] = static_cast<std::uint8_t>(length);
    bytes_[record_start + 3] = static_cast<std::uint8_t>(length >> 8);
}

}  // namespace tarvik::workbook
