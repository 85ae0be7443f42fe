/*
 * Turns address-and-value calls into entries of the sheet's CellStore. Each setter parses the
 * address first, so a bad address throws before anything is stored. It then puts a kind and a
 * payload: a string-table index, a number-store index, a serial day, a second of the day or a font
 * change. cell() resolves all entries for one address and turns the payload back into a value.
 */
#include "platform/workbook/worksheet.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/workbook/text_encoding.h"

namespace tarvik::workbook {

Worksheet::Worksheet(std::string name, StringTable& strings)
    : name_(std::move(name)), strings_(strings) {}

void Worksheet::set_text(std::string_view address, std::string_view text) {
    const CellAddress cell = parse_cell_address(address);
    // Empty text is stored as a blank, so it clears an earlier value and adds nothing to the
    // string table.
    if (text.empty()) {
        cells_.put(cell, EntryKind::blank, 0);
        return;
    }
    // The limit counts UTF-16 units, so a character above U+FFFF counts as two.
    if (utf16_length(text) > max_text_units) {
        throw std::length_error("cell text longer than 32767 characters");
    }
    cells_.put(cell, EntryKind::text, strings_.intern(text));
}

void Worksheet::set_number(std::string_view address, double value) {
    const CellAddress cell = parse_cell_address(address);
    cells_.put(cell, EntryKind::number, cells_.add_number(value));
}

void Worksheet::set_date(std::string_view address, Date date) {
    const CellAddress cell = parse_cell_address(address);
    cells_.put(cell, EntryKind::date, serial_day(date));
}

void Worksheet::set_time(std::string_view address, TimeOfDay time) {
    const CellAddress cell = parse_cell_address(address);
    cells_.put(cell, EntryKind::time, second_of_day(time));
}

void Worksheet::set_bold(std::string_view address, bool bold) {
    cells_.put(parse_cell_address(address), EntryKind::font, font_change(0, true, bold));
}

void Worksheet::set_font_size(std::string_view address, double points) {
    const CellAddress cell = parse_cell_address(address);
    // Written as a negated range test so that NaN is rejected as well.
    if (!(points >= 1 && points <= 409)) {
        throw std::invalid_argument("font size outside 1 to 409 points");
    }
    // Points become twips at 20 per point: 10.5 gives 210, and 409 gives 8180, which fits in u16.
    const auto twips = static_cast<std::uint16_t>(std::lround(points * 20));
    cells_.put(cell, EntryKind::font, font_change(twips, false, false));
}

CellContent Worksheet::cell(std::string_view address) const {
    const ResolvedCell resolved = cells_.resolve(parse_cell_address(address));
    CellContent content;
    content.bold = resolved.font.bold;
    // Twips convert back to points: 210 gives 10.5.
    content.font_size = resolved.font.twips / 20.0;
    switch (resolved.kind) {
        case EntryKind::text:
            content.value = std::string(strings_.text(resolved.payload));
            break;
        case EntryKind::number:
            content.value = cells_.number(resolved.payload);
            break;
        case EntryKind::date:
            content.value = date_from_serial_day(resolved.payload);
            break;
        case EntryKind::time:
            content.value = time_from_second_of_day(resolved.payload);
            break;
        // Blank and font-only cells keep the empty monostate value.
        case EntryKind::blank:
        case EntryKind::font:
            break;
    }
    return content;
}

}  // namespace tarvik::workbook
