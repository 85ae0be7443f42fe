/*
 * Collects the distinct pairs of font and number format that cells use, then writes them as FONT,
 * XF and STYLE records. Four default fonts come first, and added fonts are numbered from 5. Next
 * come 15 style XFs, the plain cell XF 15, and one cell XF for each registered pair in the order
 * it was added. xf_index and font_index compute their results from positions in the same vectors
 * that write_records walks, so a pair must pass through add before its index is asked for.
 */
#include "platform/workbook/style_table.h"

#include <algorithm>
#include <stdexcept>

namespace tarvik::workbook {

namespace {

constexpr std::uint16_t style_xf_count = 15;
constexpr std::uint16_t plain_cell_xf = 15;
// Beyond this count add throws instead of registering.
constexpr std::size_t max_cell_formats = 4000;
// BIFF numbers fonts 0, 1, 2, 3, 5, ...: index 4 does not exist.
constexpr std::uint16_t default_font_count = 4;
constexpr std::uint16_t first_added_font = 5;

constexpr std::uint16_t no_parent_style = 0xFFF5;      // locked, style XF, parent 0xFFF
constexpr std::uint16_t parent_normal_style = 0x0001;  // locked, cell XF, parent XF 0
constexpr std::uint8_t align_bottom = 0x20;
constexpr std::uint8_t style_ignores_all_but_font = 0xF4;
constexpr std::uint8_t uses_own_number_format = 0x04;
constexpr std::uint8_t uses_own_font = 0x08;
constexpr std::uint16_t automatic_pattern_colours = 0x20C0;

void write_font(ByteBuffer& out, FontStyle font) {
    const std::size_t start = out.begin_record(record::font);
    out.u16(font.twips);
    out.u16(font.bold ? 0x0001 : 0x0000);  // bit 0 repeats the weight for older readers
    out.u16(0x7FFF);                       // automatic colour
    out.u16(font.bold ? 700 : 400);
    out.u16(0);  // no super/subscript
    out.u8(0);   // no underline
    out.u8(0);   // family
    out.u8(0);   // character set
    out.u8(0);
    out.short_latin1_string("Arial");
    out.end_record(start);
}

void write_xf(ByteBuffer& out, std::uint16_t font, std::uint16_t format, std::uint16_t kind,
              std::uint8_t attributes) {
    const std::size_t start = out.begin_record(record::xf);
    out.u16(font);
    out.u16(format);
    out.u16(kind);
    out.u8(align_bottom);
    out.u8(0);  // rotation
    out.u8(0);  // indent
    out.u8(attributes);
    out.zeros(8);  // no borders
    out.u16(automatic_pattern_colours);
    out.end_record(start);
}

}  // namespace

void StyleTable::add(FontStyle font, NumberFormat format) {
    const CellFormat cell_format{font, format};
    // The default pair always maps to the plain cell XF 15, so it is never stored.
    if (cell_format == CellFormat{FontStyle{}, NumberFormat::general}) return;
    if (std::find(cell_formats_.begin(), cell_formats_.end(), cell_format) != cell_formats_.end()) {
        return;
    }
    if (cell_formats_.size() == max_cell_formats) {
        throw std::length_error("too many distinct cell formats for one workbook");
    }
    cell_formats_.push_back(cell_format);
    // The default font is written as font 0, so only other fonts are kept, each once.
    if (font != FontStyle{} && std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) {
        fonts_.push_back(font);
    }
}

std::uint16_t StyleTable::xf_index(FontStyle font, NumberFormat format) const {
    const CellFormat cell_format{font, format};
    if (cell_format == CellFormat{FontStyle{}, NumberFormat::general}) return plain_cell_xf;
    const auto found = std::find(cell_formats_.begin(), cell_formats_.end(), cell_format);
    if (found == cell_formats_.end()) throw std::logic_error("cell format was not registered");
    // The first registered pair gets XF 16, the third gets 18.
    return static_cast<std::uint16_t>(plain_cell_xf + 1 + (found - cell_formats_.begin()));
}

std::uint16_t StyleTable::font_index(FontStyle font) const {
    if (font == FontStyle{}) return 0;
    const auto found = std::find(fonts_.begin(), fonts_.end(), font);
    // The first added font is 5 and the second is 6, skipping the nonexistent index 4. add has
    // stored the font of every registered pair, so the search finds it.
    return static_cast<std::uint16_t>(first_added_font + (found - fonts_.begin()));
}

void StyleTable::write_records(ByteBuffer& out) const {
    // These four default fonts fill indices 0 to 3.
    for (int i = 0; i < default_font_count; ++i) write_font(out, FontStyle{});
    for (const FontStyle& font : fonts_) write_font(out, font);

    // XF 0 is the Normal style, with all its attributes. XFs 1 to 14 are style XFs that take only
    // their font from it.
    write_xf(out, 0, 0, no_parent_style, 0);
    for (std::uint16_t i = 1; i < style_xf_count; ++i) {
        write_xf(out, 0, 0, no_parent_style, style_ignores_all_but_font);
    }
    // XF 15, the plain cell XF that xf_index returns for unformatted cells.
    write_xf(out, 0, 0, parent_normal_style, 0);
    for (const CellFormat& cell_format : cell_formats_) {
        const std::uint16_t font = font_index(cell_format.font);
        const auto format = static_cast<std::uint16_t>(cell_format.format);
        // Each flag marks a part that differs from the parent style: the font when it is not font
        // 0, the number format when it is not 0.
        write_xf(out, font, format, parent_normal_style,
                 static_cast<std::uint8_t>((font != 0 ? uses_own_font : 0) |
                                           (format != 0 ? uses_own_number_format : 0)));
    }

    const std::size_t start = out.begin_record(record::style);
    // The built-in flag is combined with XF index 0 in the low bits.
    out.u16(0x8000);  // built-in style on XF 0
    out.u8(0);        // "Normal"
    // Outline level byte, unused for Normal.
    out.u8(0xFF);
    out.end_record(start);
}

}  // namespace tarvik::workbook
