/*
 * Converts UTF-8 text to the UTF-16 that BIFF8 cell strings hold. A single decoder reads one code
 * point at a time. The length count and the conversion both run it over the same text and both
 * count code points above U+FFFF as two units, so utf16_length always equals the size
 * utf8_to_utf16 produces. Each invalid sequence costs one byte and yields one U+FFFD, so decoding
 * always moves forward.
 */
#include "platform/workbook/text_encoding.h"

#include <algorithm>
#include <cstdint>

namespace tarvik::workbook {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

// Decodes one code point at `pos` and advances past it; a bad sequence yields U+FFFD for one byte.
char32_t decode_utf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The lead byte sets the sequence length, the payload bits it carries, and the smallest code
    // point that length may encode; anything below that is an overlong form.
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        ++pos;
        return replacement_character;
    }
    // A sequence cut off by the end of the text consumes only its lead byte, so the bytes after it
    // are decoded on their own.
    if (pos + length > text.size()) {
        ++pos;
        return replacement_character;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return replacement_character;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // Rejects overlong forms, values past U+10FFFF and lone surrogate halves. For example, C0 80
    // decodes to 0, which is below 0x80.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return replacement_character;
    }
    pos += length;
    return code;
}

}  // namespace

std::size_t utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        units += decode_utf8(utf8, pos) > 0xFFFF ? 2 : 1;
    }
    return units;
}

void utf8_to_utf16(std::string_view utf8, std::u16string& out) {
    out.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = decode_utf8(utf8, pos);
        if (code > 0xFFFF) {
            // For example, U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800 + (0xF600 >>
            // 10) = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
}

// Tests each code unit, so any surrogate pair fails and such text is stored uncompressed.
bool fits_latin1(std::u16string_view utf16) {
    return std::all_of(utf16.begin(), utf16.end(), [](char16_t unit) { return unit <= 0xFF; });
}

}  // namespace tarvik::workbook
