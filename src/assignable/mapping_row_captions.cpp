/*
 * Looks up the fixed caption of one mapping row, 1 to 20, in a table of twenty texts, after
 * checking the row number.
 */
#include "assignable/mapping_row_captions.h"

#include <array>
#include <stdexcept>
#include <string>

#include "assignable/parameter_catalogue.h"

namespace tarvik {

namespace {

// Written out as the page shows them: rows 3 and 19 break the pattern of the others.
constexpr std::array<std::string_view, mapping_row_count> captions{
    "Register 1- 0x2200",  "Register 2- 0x2202",  "Register 3 0x2204",   "Register 4- 0x2206",
    "Register 5- 0x2208",  "Register 6- 0x220A",  "Register 7- 0x220C",  "Register 8- 0x220E",
    "Register 9- 0x2210",  "Register 10- 0x2212", "Register 11- 0x2214", "Register 12- 0x2216",
    "Register 13- 0x2218", "Register 14- 0x221A", "Register 15- 0x221C", "Register 16- 0x221E",
    "Register 17- 0x2220", "Register 18- 0x2222", "Register19- 0x2224",  "Register 20- 0x2226",
};

}  // namespace

// Row 1 gives captions[0] and row 20 gives captions[19].
std::string_view mapping_row_caption(int row) {
    // Row 0 or 21 throws instead of reading past the table, and the message carries the row
    // number, for example "mapping row 21".
    if (row < 1 || row > mapping_row_count) {
        throw std::out_of_range("mapping row " + std::to_string(row));
    }
    return captions[static_cast<std::size_t>(row - 1)];
}

}  // namespace tarvik
