#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/window_fixture.h"
#include "tables/measurement_tabs.h"
#include "tables/sag_swell_table.h"
#include "tables/tod_summary_table.h"
#include "tables/tod_zonewise_table.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {
namespace {

using MeasurementTables = testing::WindowFixture;

struct TableShape {
    Tab tab;
    const std::vector<TableEntry>& (*entries)();
    int rows;
    std::size_t entry_count;
    std::string first_label;
    std::string last_label;
    // The share of the list's width that the eleven columns take, to the places it is known.
    double width_share;
    double width_share_tolerance;
};

const std::vector<TableShape> shapes{
    {tab_sag_swell, sag_swell_table, 60, 180, "Sag1 min/hr", "OverCurrent30 dd/mm/yy", 0.988,
     0.0005},
    {tab_tod_summary, tod_summary_table, 164, 490, "Today's TZ1 KWh Imp", "Today's TZ6 KVAh Cost",
     0.98642, 0.000005},
    {tab_tod_zonewise, tod_zonewise_table, 124, 372, "TZ1 Date1 Energy", "TZ6 Date31 Cost", 0.98523,
     0.000005},
    {tab_user_assigned_register, user_assigned_register_table, 150, 450, "Volts1",
     "Overcurrent30 dd/mm/yy", 0.9836, 0.00005},
};

TEST_F(MeasurementTables, EveryEntryStandsInItsCellUnderElevenHeadedColumns) {
    const std::vector<std::string> headers{"Register", "Parameter", "Value", " ",
                                           "Register", "Parameter", "Value", " ",
                                           "Register", "Parameter", "Value"};
    for (const TableShape& shape : shapes) {
        SCOPED_TRACE("tab " + std::to_string(shape.tab));
        const ReportList& list = *measurement_list(w, shape.tab);
        const auto& entries = shape.entries();
        ASSERT_EQ(entries.size(), shape.entry_count);
        ASSERT_EQ(list.row_count(), static_cast<std::size_t>(shape.rows));

        std::vector<std::string> shown_headers;
        double total_width = 0;
        for (const ColumnHeader& column : list.columns()) {
            shown_headers.push_back(column.text);
            total_width += column.width;
        }
        EXPECT_EQ(shown_headers, headers);
        EXPECT_NEAR(total_width / list.rect().width, shape.width_share,
                    shape.width_share_tolerance);

        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TableCell cell = table_cell(static_cast<int>(i), shape.rows);
            EXPECT_EQ(list.cell(cell.row, cell.value_column - 2),
                      register_number_text(entries[i].offset));
            EXPECT_EQ(list.cell(cell.row, cell.value_column - 1), entries[i].label);
        }
        for (int row = 1; row <= shape.rows; ++row) {
            for (int sub_item : {2, 3, 6, 7, 10}) EXPECT_EQ(list.cell(row, sub_item), "");
        }
        const TableCell first = table_cell(0, shape.rows);
        const TableCell last = table_cell(static_cast<int>(entries.size()) - 1, shape.rows);
        EXPECT_EQ(list.cell(first.row, first.value_column - 1), shape.first_label);
        EXPECT_EQ(list.cell(last.row, last.value_column - 1), shape.last_label);
    }
}

// The register number and label of one column group of one row; "" "" where the group is empty.
struct GroupCase {
    Tab tab;
    int row;
    int group;
    std::string register_text;
    std::string label;
};

const std::vector<GroupCase> group_cases{
    // Tab 4: time rows and date rows alternate; event numbers reach two digits at row 19.
    {tab_sag_swell, 1, 1, "30581", "Sag1 min/hr"},
    {tab_sag_swell, 1, 2, "30701", "Swell1 min/hr"},
    {tab_sag_swell, 1, 3, "30821", "OverCurrent1 min/hr"},
    {tab_sag_swell, 2, 1, "30583", "Sag1 dd/mm/yy"},
    {tab_sag_swell, 18, 1, "30615", "Sag9 dd/mm/yy"},
    {tab_sag_swell, 19, 1, "30617", "Sag10 min/hr"},
    {tab_sag_swell, 19, 2, "30737", "Swell10 min/hr"},
    {tab_sag_swell, 19, 3, "30857", "OverCurrent10 min/hr"},
    {tab_sag_swell, 60, 1, "30699", "Sag30 dd/mm/yy"},
    {tab_sag_swell, 60, 2, "30819", "Swell30 dd/mm/yy"},
    {tab_sag_swell, 60, 3, "30939", "OverCurrent30 dd/mm/yy"},

    // Tab 5: blocks change inside a column; group 3 ends at row 162.
    {tab_tod_summary, 1, 1, "30003", "Today's TZ1 KWh Imp"},
    {tab_tod_summary, 1, 2, "30331", "Date11 KVAh"},
    {tab_tod_summary, 1, 3, "30659", "Date22 KVArh Imp Cost"},
    {tab_tod_summary, 30, 1, "30061", "Today's TZ6 KVAh"},
    {tab_tod_summary, 30, 2, "30389", "Month9 KWh Imp"},
    {tab_tod_summary, 30, 3, "30717", "Date20 KVArh Exp Cost"},
    {tab_tod_summary, 31, 1, "30063", "Date1 KWh Imp"},
    {tab_tod_summary, 31, 2, "30391", "Month10 KWh Imp"},
    {tab_tod_summary, 31, 3, "30719", "Date21 KVArh Exp Cost"},
    {tab_tod_summary, 91, 1, "30183", "Date30 KWh Exp"},
    {tab_tod_summary, 91, 2, "30511", "Date10 KWh Imp Cost"},
    {tab_tod_summary, 91, 3, "30839", "Month7 KWh Exp Cost"},
    {tab_tod_summary, 92, 1, "30185", "Date31 KWh Exp"},
    {tab_tod_summary, 92, 2, "30513", "Date11 KWh Imp Cost"},
    {tab_tod_summary, 92, 3, "30841", "Month8 KWh Exp Cost"},
    {tab_tod_summary, 21, 2, "30371", "Date31 KVAh"},
    {tab_tod_summary, 22, 2, "30373", "Month1 KWh Imp"},
    {tab_tod_summary, 81, 2, "30491", "Month12 KVAh"},
    {tab_tod_summary, 82, 2, "30493", "Date1 KWh Imp Cost"},
    {tab_tod_summary, 10, 3, "30677", "Date31 KVArh Imp Cost"},
    {tab_tod_summary, 11, 3, "30679", "Date1 KVArh Exp Cost"},
    {tab_tod_summary, 72, 3, "30801", "Date31 KVAh Cost"},
    {tab_tod_summary, 73, 3, "30803", "Month1 KWh Imp Cost"},
    {tab_tod_summary, 132, 3, "30921", "Month12 KVAh Cost"},
    {tab_tod_summary, 133, 3, "30923", "Today's TZ1 KWh Imp Cost"},
    {tab_tod_summary, 162, 1, "30325", "Date8 KVAh"},
    {tab_tod_summary, 162, 2, "30653", "Date19 KVArh Imp Cost"},
    {tab_tod_summary, 162, 3, "30981", "Today's TZ6 KVAh Cost"},
    {tab_tod_summary, 163, 1, "30327", "Date9 KVAh"},
    {tab_tod_summary, 163, 2, "30655", "Date20 KVArh Imp Cost"},
    {tab_tod_summary, 163, 3, "", ""},
    {tab_tod_summary, 164, 1, "30329", "Date10 KVAh"},
    {tab_tod_summary, 164, 2, "30657", "Date21 KVArh Imp Cost"},
    {tab_tod_summary, 164, 3, "", ""},

    // Tab 6: dates change every twelve entries; the two builds meet at rows 91 and 92.
    {tab_tod_zonewise, 1, 1, "30001", "TZ1 Date1 Energy"},
    {tab_tod_zonewise, 1, 2, "30249", "TZ5 Date11 Energy"},
    {tab_tod_zonewise, 1, 3, "30497", "TZ3 Date21 Cost"},
    {tab_tod_zonewise, 6, 1, "30011", "TZ6 Date1 Energy"},
    {tab_tod_zonewise, 6, 2, "30259", "TZ4 Date11 Cost"},
    {tab_tod_zonewise, 6, 3, "30507", "TZ2 Date22 Energy"},
    {tab_tod_zonewise, 7, 1, "30013", "TZ1 Date1 Cost"},
    {tab_tod_zonewise, 12, 3, "30519", "TZ2 Date22 Cost"},
    {tab_tod_zonewise, 13, 1, "30025", "TZ1 Date2 Energy"},
    {tab_tod_zonewise, 13, 2, "30273", "TZ5 Date12 Energy"},
    {tab_tod_zonewise, 91, 1, "30181", "TZ1 Date8 Cost"},
    {tab_tod_zonewise, 91, 2, "30429", "TZ5 Date18 Cost"},
    {tab_tod_zonewise, 91, 3, "30677", "TZ3 Date29 Energy"},
    {tab_tod_zonewise, 92, 1, "30183", "TZ2 Date8 Cost"},
    {tab_tod_zonewise, 92, 2, "30431", "TZ6 Date18 Cost"},
    {tab_tod_zonewise, 92, 3, "30679", "TZ4 Date29 Energy"},
    {tab_tod_zonewise, 97, 1, "30193", "TZ1 Date9 Energy"},
    {tab_tod_zonewise, 97, 2, "30441", "TZ5 Date19 Energy"},
    {tab_tod_zonewise, 97, 3, "30689", "TZ3 Date29 Cost"},
    {tab_tod_zonewise, 124, 1, "30247", "TZ4 Date11 Energy"},
    {tab_tod_zonewise, 124, 2, "30495", "TZ2 Date21 Cost"},
    {tab_tod_zonewise, 124, 3, "30743", "TZ6 Date31 Cost"},

    // Tab 7: 30083 has no entry; the measurements run across groups 1 and 2 and end at row 120
    // of group 2, where the event records begin.
    {tab_user_assigned_register, 1, 1, "30001", "Volts1"},
    {tab_user_assigned_register, 1, 2, "30329", "Vrms Har. F L1"},
    {tab_user_assigned_register, 1, 3, "30641", "Sag16 min/hr"},
    {tab_user_assigned_register, 41, 1, "30081", "VAh"},
    {tab_user_assigned_register, 41, 2, "30409", "Vrms Har. D L2"},
    {tab_user_assigned_register, 41, 3, "30721", "Swell6 min/hr"},
    {tab_user_assigned_register, 42, 1, "30085", "W Demand Imp."},
    {tab_user_assigned_register, 42, 2, "30411", "Irms Har. D L2"},
    {tab_user_assigned_register, 42, 3, "30723", "Swell6 dd/mm/yy"},
    {tab_user_assigned_register, 97, 1, "30219", "Sys VTHD%"},
    {tab_user_assigned_register, 98, 1, "30221", "Sys ITHD%"},
    {tab_user_assigned_register, 102, 1, "30231", "No of Interrupts"},
    {tab_user_assigned_register, 103, 1, "30233", "Vrms Fund. L1"},
    {tab_user_assigned_register, 103, 2, "30533", "VTHD Har. D L3"},
    {tab_user_assigned_register, 103, 3, "30845", "Overcurrent7 min/hr"},
    {tab_user_assigned_register, 108, 1, "30243", "PF Fund. L1"},
    {tab_user_assigned_register, 109, 1, "30245", "VTHD L1"},
    {tab_user_assigned_register, 110, 1, "30247", "ITHD L1"},
    {tab_user_assigned_register, 111, 1, "30249", "Vrms Har. A L1"},
    {tab_user_assigned_register, 118, 1, "30263", "ITHD Har. A L1"},
    {tab_user_assigned_register, 120, 1, "30267", "Irms Har. B L1"},
    {tab_user_assigned_register, 120, 2, "30567", "ITHD Har. F L3"},
    {tab_user_assigned_register, 120, 3, "30879", "Overcurrent15 dd/mm/yy"},
    {tab_user_assigned_register, 121, 1, "30269", "W Har. B L1"},
    {tab_user_assigned_register, 121, 2, "30581", "Sag1 min/hr"},
    {tab_user_assigned_register, 121, 3, "30881", "Overcurrent16 min/hr"},
    {tab_user_assigned_register, 150, 1, "30327", "ITHD Har. E L1"},
    {tab_user_assigned_register, 150, 2, "30639", "Sag15 dd/mm/yy"},
    {tab_user_assigned_register, 150, 3, "30939", "Overcurrent30 dd/mm/yy"},
};

TEST_F(MeasurementTables, RowsShowTheirRegistersAndLabelsAcrossEveryJoin) {
    for (const GroupCase& c : group_cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + " row " + std::to_string(c.row) + " group " +
                     std::to_string(c.group));
        const ReportList& list = *measurement_list(w, c.tab);
        const int register_column = 4 * (c.group - 1);
        EXPECT_EQ(list.cell(c.row, register_column), c.register_text);
        EXPECT_EQ(list.cell(c.row, register_column + 1), c.label);
        EXPECT_EQ(list.cell(c.row, register_column + 2), "");
    }
}

// Every odd register from first to last but the gaps, in rising order.
struct RegisterRange {
    Tab tab;
    const std::vector<TableEntry>& (*entries)();
    int first;
    int last;
    std::set<int> gaps;
};

TEST_F(MeasurementTables, RegistersRiseInPairsWithTheirGaps) {
    std::set<int> tab7_gaps{30083, 30093, 30095, 30097, 30099, 30129, 30131,
                            30137, 30139, 30155, 30157, 30159, 30161, 30223};
    for (int reg = 30569; reg <= 30579; reg += 2) tab7_gaps.insert(reg);
    const std::vector<RegisterRange> ranges{
        {tab_sag_swell, sag_swell_table, 30581, 30939, {}},
        {tab_tod_summary, tod_summary_table, 30003, 30981, {}},
        {tab_tod_zonewise, tod_zonewise_table, 30001, 30743, {}},
        {tab_user_assigned_register, user_assigned_register_table, 30001, 30939, tab7_gaps},
    };
    for (const RegisterRange& range : ranges) {
        SCOPED_TRACE("tab " + std::to_string(range.tab));
        std::vector<int> expected;
        for (int reg = range.first; reg <= range.last; reg += 2) {
            if (!range.gaps.contains(reg)) expected.push_back(reg);
        }
        std::vector<int> shown;
        for (const TableEntry& entry : range.entries()) shown.push_back(30001 + entry.offset);
        EXPECT_EQ(shown, expected);
    }
}

std::map<std::string, int> label_counts(const std::vector<TableEntry>& entries) {
    std::map<std::string, int> counts;
    for (const TableEntry& entry : entries) ++counts[entry.label];
    return counts;
}

TEST_F(MeasurementTables, LabelsAreUniqueButForTab7sRepeatedEnergies) {
    for (const auto* entries : {&sag_swell_table(), &tod_summary_table(), &tod_zonewise_table()}) {
        EXPECT_EQ(label_counts(*entries).size(), entries->size());
    }
    std::set<std::string> repeated;
    for (const auto& [label, count] : label_counts(user_assigned_register_table())) {
        EXPECT_LE(count, 2) << label;
        if (count > 1) repeated.insert(label);
    }
    EXPECT_EQ(repeated,
              (std::set<std::string>{"Wh Import", "Wh Export", "VArh Import", "VArh Export", "VAh",
                                     "Run Zone Wh Cost", "Run Zone VArh Cost"}));
}

TEST_F(MeasurementTables, Tab4And7SpellTheOvercurrentWordEachTheirOwnWay) {
    for (const TableEntry& entry : sag_swell_table()) {
        EXPECT_EQ(entry.label.find("Overcurrent"), std::string::npos) << entry.label;
    }
    int tab7_overcurrent = 0;
    for (const TableEntry& entry : user_assigned_register_table()) {
        EXPECT_EQ(entry.label.find("OverCurrent"), std::string::npos) << entry.label;
        if (entry.label.starts_with("Overcurrent")) ++tab7_overcurrent;
    }
    EXPECT_EQ(tab7_overcurrent, 60);
}

}  // namespace
}  // namespace tarvik
