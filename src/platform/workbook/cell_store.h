#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/workbook/cell_address.h"

namespace tarvik::workbook {

inline constexpr std::uint16_t default_font_twips = 200;  // 10 points

struct FontStyle {
    bool bold = false;
    std::uint16_t twips = default_font_twips;

    auto operator<=>(const FontStyle&) const = default;
};

enum class EntryKind : std::uint8_t { text, number, date, time, blank, font };

// One write to one cell, 8 bytes. The payload is a string index, an index into the numbers,
// a serial day, a second of the day, or a font change (see font_change()).
struct CellEntry {
    std::uint16_t row;
    std::uint8_t column;
    EntryKind kind;
    std::uint32_t payload;
};
static_assert(sizeof(CellEntry) == 8);

// A font change as an entry payload: a new size (0 keeps the size) and/or a bold setting.
std::uint32_t font_change(std::uint16_t twips, bool sets_bold, bool bold);

// What a cell holds after all writes to it: the last value and the font settings, which
// apply whether they were set before or after the value.
struct ResolvedCell {
    EntryKind kind = EntryKind::blank;
    std::uint32_t payload = 0;
    FontStyle font;

    void apply(const CellEntry& entry);
};

// The writes to one worksheet, appended in order and merged (last write wins) when saved.
class CellStore {
  public:
    void put(CellAddress address, EntryKind kind, std::uint32_t payload);
    std::uint32_t add_number(double value);
    double number(std::uint32_t index) const { return numbers_[index]; }

    // Sorts by position and reduces every cell to at most a font entry and a value entry;
    // cells that end up blank with the default font are dropped.
    void normalize();

    ResolvedCell resolve(CellAddress address) const;

    // Calls visit(row, column, resolved cell) for every cell in position order; normalize() first.
    template <typename Visit>
    void for_each_cell(Visit&& visit) const;

    int last_row() const { return last_row_; }
    std::size_t memory_bytes() const;

  private:
    std::vector<CellEntry> entries_;
    std::vector<double> numbers_;
    int last_row_ = 0;
};

inline std::uint32_t position_key(const CellEntry& entry) {
    return static_cast<std::uint32_t>(entry.row) << 8 | entry.column;
}

template <typename Visit>
void CellStore::for_each_cell(Visit&& visit) const {
    for (std::size_t i = 0; i < entries_.size();) {
        const CellEntry first = entries_[i];  // a copy: normalize() overwrites entries it has read
        ResolvedCell cell;
        for (; i < entries_.size() && position_key(entries_[i]) == position_key(first); ++i) {
            cell.apply(entries_[i]);
        }
        visit(first.row, first.column, cell);
    }
}

}  // namespace tarvik::workbook
