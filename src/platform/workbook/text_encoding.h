#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::workbook {

// A cell text holds at most 32,767 UTF-16 code units, as in Excel.
inline constexpr std::size_t max_text_units = 32767;

// Number of UTF-16 code units that the UTF-8 text becomes.
std::size_t utf16_length(std::string_view utf8);

// Replaces `out` with the text as UTF-16; a byte that is no valid UTF-8 becomes U+FFFD.
void utf8_to_utf16(std::string_view utf8, std::u16string& out);

// True when every unit fits in one byte, so BIFF8 can store the text "compressed" (Latin-1).
bool fits_latin1(std::u16string_view utf16);

}  // namespace tarvik::workbook
