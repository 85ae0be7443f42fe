#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

namespace tarvik::workbook {

// Writes a compound file (OLE2, version 3, 512-byte sectors) holding one stream of
// `stream_size` bytes, which `write_stream` writes and whose byte count it returns. A stream
// shorter than 4096 bytes is padded to 4096, so that it never needs the mini stream (as Excel
// does with its workbooks). Throws std::length_error when the stream does not fit in 4 GB.
void write_compound_file(std::ostream& out, std::u16string_view stream_name,
                         std::uint64_t stream_size,
                         const std::function<std::uint64_t(std::ostream&)>& write_stream);

}  // namespace tarvik::workbook
