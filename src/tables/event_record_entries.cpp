/*
 * Builds the 180 event record entries: for each of three words, events 1 to 30, each with a time
 * entry and then a date entry, at offsets rising by 2 from 580.
 */
#include "tables/event_record_entries.h"

#include <string>

namespace tarvik {

namespace {

constexpr int events_per_word = 30;

}  // namespace

std::vector<TableEntry> event_record_entries(const std::array<std::string_view, 3>& words) {
    std::vector<TableEntry> entries;
    entries.reserve(event_record_count);
    for (const std::string_view word : words) {
        for (int event = 1; event <= events_per_word; ++event) {
            for (const std::string_view suffix : {" min/hr", " dd/mm/yy"}) {
                // The offset comes from the count of entries already built, so it keeps rising by
                // 2 across all the words: the time of word 2's event 1 is at 580 + 2 × 60 = 700.
                const int offset = event_record_first_offset + 2 * static_cast<int>(entries.size());
                entries.push_back(
                    {offset, std::string(word) + std::to_string(event) + std::string(suffix)});
            }
        }
    }
    return entries;
}

}  // namespace tarvik
