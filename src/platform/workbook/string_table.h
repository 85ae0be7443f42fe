#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/chunked_array.h"

namespace tarvik::workbook {

// Where one text lies among the characters of a string table.
struct TextSpan {
    std::uint32_t begin;
    std::uint32_t length;
};

// Interns cell texts: a log repeats a few hundred labels hundreds of thousands of times, so
// each distinct text is kept once and cells hold its index. The texts lie in chunks that never
// move, which a snapshot shares.
class StringTable {
    // Room for the longest cell text, 32,767 characters of up to three UTF-8 bytes each.
    static constexpr std::size_t characters_per_chunk = 128 * 1024;
    using Characters = ChunkedArray<char, characters_per_chunk>;
    using Spans = ChunkedArray<TextSpan, 8192>;

  public:
    // The table as it was when the snapshot was taken; it may be read on any thread.
    class Snapshot {
      public:
        std::uint32_t size() const { return static_cast<std::uint32_t>(spans_.size()); }
        std::string_view text(std::uint32_t index) const;

      private:
        friend class StringTable;
        Characters::View characters_;
        Spans::View spans_;
    };

    std::uint32_t intern(std::string_view text);
    std::string_view text(std::uint32_t index) const;
    std::uint32_t size() const { return static_cast<std::uint32_t>(spans_.size()); }
    Snapshot snapshot() const;
    std::size_t memory_bytes() const;

  private:
    void grow_slots();
    std::size_t find_slot(std::string_view text, std::size_t hash) const;

    Characters characters_;
    Spans spans_;
    std::vector<std::uint32_t> slots_;  // open addressing: index + 1, 0 when free
};

}  // namespace tarvik::workbook
