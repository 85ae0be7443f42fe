#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::workbook {

// Interns cell texts: a log repeats a few hundred labels hundreds of thousands of times, so
// each distinct text is kept once, back to back in one buffer, and cells hold its index.
class StringTable {
  public:
    std::uint32_t intern(std::string_view text);
    std::string_view text(std::uint32_t index) const;
    std::uint32_t size() const { return static_cast<std::uint32_t>(ends_.size()); }
    std::size_t memory_bytes() const;

  private:
    void grow_slots();
    std::size_t find_slot(std::string_view text, std::size_t hash) const;

    std::string characters_;
    std::vector<std::uint32_t> ends_;   // end of each text in characters_
    std::vector<std::uint32_t> slots_;  // open addressing: index + 1, 0 when free
};

}  // namespace tarvik::workbook
