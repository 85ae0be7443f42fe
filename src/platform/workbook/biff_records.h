#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvik::workbook {

// BIFF8 record identifiers used by the writer.
namespace record {
inline constexpr std::uint16_t bof = 0x0809;
inline constexpr std::uint16_t eof = 0x000A;
inline constexpr std::uint16_t codepage = 0x0042;
inline constexpr std::uint16_t window1 = 0x003D;
inline constexpr std::uint16_t datemode = 0x0022;
inline constexpr std::uint16_t font = 0x0031;
inline constexpr std::uint16_t xf = 0x00E0;
inline constexpr std::uint16_t style = 0x0293;
inline constexpr std::uint16_t boundsheet = 0x0085;
inline constexpr std::uint16_t sst = 0x00FC;
inline constexpr std::uint16_t continue_ = 0x003C;
inline constexpr std::uint16_t extsst = 0x00FF;
inline constexpr std::uint16_t dimensions = 0x0200;
inline constexpr std::uint16_t window2 = 0x023E;
inline constexpr std::uint16_t labelsst = 0x00FD;
inline constexpr std::uint16_t number = 0x0203;
inline constexpr std::uint16_t blank = 0x0201;
}  // namespace record

inline constexpr std::size_t record_header_size = 4;
// BIFF8 readers accept at most this much data in one record; longer data goes on in CONTINUE.
inline constexpr std::size_t max_record_data = 8224;

// Little-endian bytes with BIFF record framing.
class ByteBuffer {
  public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void f64(double value);
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // An 8-bit length and Latin-1 characters (BIFF8 "short unicode string", compressed).
    void short_latin1_string(std::string_view ascii);

    void patch_u32(std::size_t position, std::uint32_t value);

    // Starts a record and returns where it starts; end_record() fills in its length.
    std::size_t begin_record(std::uint16_t id);
    void end_record(std::size_t record_start);
    void empty_record(std::uint16_t id) { end_record(begin_record(id)); }

    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    void clear() { bytes_.clear(); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace tarvik::workbook
