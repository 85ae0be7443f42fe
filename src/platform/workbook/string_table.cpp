/*
 * Interns texts in a hash table with open addressing and linear probing. Each slot holds a text's
 * index plus one. Each new text's characters are appended contiguously to chunked storage, and a
 * span records where they lie. A snapshot takes views of the characters and spans, so later
 * interning does not change what it reads.
 */
#include "platform/workbook/string_table.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace tarvik::workbook {

namespace {

constexpr std::size_t initial_slots = 1024;

std::size_t hash_of(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

template <typename Characters>
std::string_view text_at(const Characters& characters, const TextSpan& span) {
    // An empty text never touches the character storage, which may itself be empty.
    if (span.length == 0) return {};
    return {&characters[span.begin], span.length};
}

}  // namespace

std::string_view StringTable::Snapshot::text(std::uint32_t index) const {
    return text_at(characters_, spans_[index]);
}

std::string_view StringTable::text(std::uint32_t index) const {
    return text_at(characters_, spans_[index]);
}

std::size_t StringTable::find_slot(std::string_view text, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        // The probe ends at a free slot or at a matching text. intern keeps the table at most
        // three quarters full, so a free slot is always reached.
        if (slots_[slot] == 0 || this->text(slots_[slot] - 1) == text) return slot;
    }
}

std::uint32_t StringTable::intern(std::string_view text) {
    // With 1024 slots, the table grows when the 769th text would be added, since 769 × 4 exceeds
    // 3072. The check runs before the lookup, so even a text already present can trigger growth.
    if ((spans_.size() + 1) * 4 > slots_.size() * 3) grow_slots();
    const std::size_t slot = find_slot(text, hash_of(text));
    if (slots_[slot] != 0) return slots_[slot] - 1;
    // A full chunk of headroom keeps the new text's begin and end within uint32_t.
    if (characters_.size() + characters_per_chunk > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("workbook texts exceed 4 GB");
    }
    const auto begin =
        static_cast<std::uint32_t>(characters_.append_together(text.data(), text.size()));
    spans_.push_back(TextSpan{begin, static_cast<std::uint32_t>(text.size())});
    // size() already counts the new span, so it equals the new index plus one.
    slots_[slot] = size();
    return size() - 1;
}

void StringTable::grow_slots() {
    // The slot count is 1024 doubled each time, always a power of two, as the mask in find_slot
    // needs. Every index is then placed again from scratch.
    slots_.assign(slots_.empty() ? initial_slots : slots_.size() * 2, 0);
    for (std::uint32_t index = 0; index < size(); ++index) {
        slots_[find_slot(text(index), hash_of(text(index)))] = index + 1;
    }
}

StringTable::Snapshot StringTable::snapshot() const {
    Snapshot snapshot;
    snapshot.characters_ = characters_.view();
    snapshot.spans_ = spans_.view();
    return snapshot;
}

std::size_t StringTable::memory_bytes() const {
    return characters_.memory_bytes() + spans_.memory_bytes() +
           slots_.capacity() * sizeof(std::uint32_t);
}

}  // namespace tarvik::workbook
