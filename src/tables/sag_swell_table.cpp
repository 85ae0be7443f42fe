/*
 * Builds tab 4's event record table and loads it into ListView3 in one step. The entries are
 * generated, not listed: for each word and event 1 to 30, a time entry and then a date entry, each
 * two registers on from the one before.
 */
#include "tables/sag_swell_table.h"

#include <string>

#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int event_record_first_offset = 580;
constexpr int events_per_word = 30;

constexpr ParameterTableLayout layout{
    sag_swell_table, sag_swell_rows, {15, 8.7, 9, 41, 15, 8, 8.75, 41, 15, 6.25, 8.75}};

}  // namespace

std::vector<TableEntry> event_record_entries(const std::array<std::string_view, 3>& words) {
    std::vector<TableEntry> entries;
    // Three words times 30 events times two entries each gives room for all 180 entries up front.
    entries.reserve(words.size() * events_per_word * 2);
    for (const std::string_view word : words) {
        for (int event = 1; event <= events_per_word; ++event) {
            for (const std::string_view suffix : {" min/hr", " dd/mm/yy"}) {
                // The offset comes from the count of entries so far, so it keeps rising across
                // words. For example, "Swell1 min/hr" is entry 60, giving offset 580 + 2 * 60 =
                // 700.
                const int offset = event_record_first_offset + 2 * static_cast<int>(entries.size());
                entries.push_back(
                    {offset, std::string(word) + std::to_string(event) + std::string(suffix)});
            }
        }
    }
    return entries;
}

const std::vector<TableEntry>& sag_swell_table() {
    static const std::vector<TableEntry> entries =
        event_record_entries({"Sag", "Swell", "OverCurrent"});
    return entries;
}

void load_sag(MainWindow& w) {
    // Tab 4 is built whole in one call, with no split at row 91, and monitoring is marked off only
    // after it.
    build_parameter_table(w.ListView3, layout, TableBuildStep::whole_table);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
