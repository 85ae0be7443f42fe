/*
 * Records cell writes as 8-byte entries in the order they are made and merges them into one final
 * state per cell. put appends without removing earlier writes, and resolve replays every entry for
 * one address. MergedCells copies a snapshot and stable-sorts it by row, then column, so later
 * writes to a cell still come last. It then folds each cell's run of entries into at most one font
 * entry and one value entry.
 */
#include "platform/workbook/cell_store.h"

#include <algorithm>

namespace tarvik::workbook {

namespace {

// A font payload keeps the size in twips in its low 14 bits. Bit 14 says whether bold is set at
// all, and bit 15 is the bold value.
constexpr std::uint32_t twips_mask = 0x3FFF;
constexpr std::uint32_t sets_bold_flag = 1u << 14;
constexpr std::uint32_t bold_flag = 1u << 15;

bool by_position(const CellEntry& a, const CellEntry& b) {
    return position_key(a) < position_key(b);
}

}  // namespace

std::uint32_t font_change(std::uint16_t twips, bool sets_bold, bool bold) {
    return (twips & twips_mask) | (sets_bold ? sets_bold_flag : 0) | (bold ? bold_flag : 0);
}

void ResolvedCell::apply(const CellEntry& entry) {
    // A value entry, blank included, replaces kind and payload. A font entry changes only the
    // font, so a later value keeps earlier font settings.
    if (entry.kind != EntryKind::font) {
        kind = entry.kind;
        payload = entry.payload;
        return;
    }
    // A size of 0 leaves the size unchanged, so font_change(0, true, true) only turns bold on.
    if ((entry.payload & twips_mask) != 0) {
        font.twips = static_cast<std::uint16_t>(entry.payload & twips_mask);
    }
    if ((entry.payload & sets_bold_flag) != 0) font.bold = (entry.payload & bold_flag) != 0;
}

void CellStore::put(CellAddress address, EntryKind kind, std::uint32_t payload) {
    entries_.push_back(CellEntry{address.row, address.column, kind, payload});
    // last_row_ is one past the highest zero-based row written, so a write to row 9 makes it at
    // least 10.
    last_row_ = std::max(last_row_, address.row + 1);
}

std::uint32_t CellStore::add_number(double value) {
    numbers_.push_back(value);
    return static_cast<std::uint32_t>(numbers_.size() - 1);
}

ResolvedCell CellStore::resolve(CellAddress address) const {
    ResolvedCell cell;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const CellEntry& entry = entries_[i];
        if (entry.row == address.row && entry.column == address.column) cell.apply(entry);
    }
    return cell;
}

CellStore::Snapshot CellStore::snapshot() const {
    Snapshot snapshot;
    snapshot.entries_ = entries_.view();
    snapshot.numbers_ = numbers_.view();
    return snapshot;
}

std::size_t CellStore::memory_bytes() const {
    return entries_.memory_bytes() + numbers_.memory_bytes();
}

MergedCells::MergedCells(const CellStore::Snapshot& snapshot) : numbers_(snapshot.numbers_) {
    entries_.reserve(snapshot.entries_.size());
    snapshot.entries_.append_to(entries_);
    // Sorting is skipped when the snapshot is already in order. The sort is stable, so writes to
    // one cell keep their order.
    if (!std::is_sorted(entries_.begin(), entries_.end(), by_position)) {
        std::stable_sort(entries_.begin(), entries_.end(), by_position);
    }
    // Each run of entries for one cell becomes at most two, so writing in place stays behind
    // the reading position.
    std::size_t kept = 0;
    for_each_cell_of(
        entries_, [&](std::uint16_t row, std::uint8_t column, const ResolvedCell& cell) {
            // A cell with the default font gets no font entry. Its resolved font is written as a
            // single change that sets both size and bold.
            if (cell.font != FontStyle{}) {
                entries_[kept++] = CellEntry{row, column, EntryKind::font,
                                             font_change(cell.font.twips, true, cell.font.bold)};
            }
            if (cell.kind != EntryKind::blank) {
                entries_[kept++] = CellEntry{row, column, cell.kind, cell.payload};
            }
        });
    entries_.resize(kept);
}

}  // namespace tarvik::workbook
