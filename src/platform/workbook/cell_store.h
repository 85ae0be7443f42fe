#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/workbook/cell_address.h"
#include "platform/workbook/chunked_array.h"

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

// The writes to one worksheet, appended in order; they are merged (last write wins) from a
// snapshot when the workbook is saved.
class CellStore {
    using Entries = ChunkedArray<CellEntry, 8192>;
    using Numbers = ChunkedArray<double, 1024>;

  public:
    // The writes as they were when the snapshot was taken; it may be read on any thread.
    class Snapshot {
      public:
        std::size_t write_count() const { return entries_.size(); }

      private:
        friend class CellStore;
        friend class MergedCells;
        Entries::View entries_;
        Numbers::View numbers_;
    };

    void put(CellAddress address, EntryKind kind, std::uint32_t payload);
    std::uint32_t add_number(double value);
    double number(std::uint32_t index) const { return numbers_[index]; }

    ResolvedCell resolve(CellAddress address) const;

    int last_row() const { return last_row_; }
    Snapshot snapshot() const;
    std::size_t memory_bytes() const;

  private:
    Entries entries_;
    Numbers numbers_;
    int last_row_ = 0;
};

// The cells of a snapshot in position order, each reduced to at most a font entry and a value
// entry; cells that end up blank with the default font are dropped.
class MergedCells {
  public:
    explicit MergedCells(const CellStore::Snapshot& snapshot);

    double number(std::uint32_t index) const { return numbers_[index]; }

    // Calls visit(row, column, resolved cell) for every cell in position order.
    template <typename Visit>
    void for_each_cell(Visit&& visit) const;

  private:
    std::vector<CellEntry> entries_;
    ChunkedArray<double, 1024>::View numbers_;
};

inline std::uint32_t position_key(const CellEntry& entry) {
    return static_cast<std::uint32_t>(entry.row) << 8 | entry.column;
}

// Calls visit(row, column, resolved cell) for every run of entries of one cell; `entries` are
// in position order.
template <typename Visit>
void for_each_cell_of(const std::vector<CellEntry>& entries, Visit&& visit) {
    for (std::size_t i = 0; i < entries.size();) {
        const CellEntry first = entries[i];  // a copy: merging overwrites entries it has read
        ResolvedCell cell;
        for (; i < entries.size() && position_key(entries[i]) == position_key(first); ++i) {
            cell.apply(entries[i]);
        }
        visit(first.row, first.column, cell);
    }
}

template <typename Visit>
void MergedCells::for_each_cell(Visit&& visit) const {
    for_each_cell_of(entries_, visit);
}

}  // namespace tarvik::workbook
