/*
 * Checks the report lists of the four measurement tabs in a freshly opened window. Each list must
 * show eleven headed columns, forming three groups of register, label, value and a spacer, the
 * last group without a spacer. The cells must hold every expected register in entry order, with
 * register and label always filled together. Fixed cases pin the register and label at chosen rows
 * and groups, many where one block of labels gives way to the next. Further tests check that
 * labels are unique, how two lists spell Overcurrent, and how two lists label the registers they
 * share.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/window_fixture.h"
#include "tables/measurement_tabs.h"
#include "tables/shown_tables.h"

namespace tarvik {
namespace {

using MeasurementTables = testing::WindowFixture;
using testing::label_beside;
using testing::labels_in_entry_order;
using testing::register_cells_in_entry_order;
using testing::registers_with_gaps;

// One expected layout per tab. rows is the list's row count, and each of the three groups runs
// down that many rows.
struct TableShape {
    Tab tab;
    int rows;
    // Every odd register from first to last but the gaps, in entry order.
    int first_register;
    int last_register;
    // Registers inside the range that have no entry; empty for tabs without gaps.
    std::set<int> gaps;
    // The share of the list's width that the eleven columns take, to the places it is known.
    double width_share;
    // An absolute tolerance for EXPECT_NEAR, half a unit in the last known digit: 0.98642 ±
    // 0.000005.
    double width_share_tolerance;
};

// Rows times three must hold the registers: tab 5 runs 30003 to 30981, which is 490 odd registers
// in 164 × 3 = 492 places. That leaves the last two places of group 3 empty, as the group cases
// below expect.
const std::vector<TableShape> shapes{
    {tab_sag_swell, 60, 30581, 30939, {}, 0.988, 0.0005},
    {tab_tod_summary, 164, 30003, 30981, {}, 0.98642, 0.000005},
    {tab_tod_zonewise, 124, 30001, 30743, {}, 0.98523, 0.000005},
    {tab_user_assigned_register, 150, 30001, 30939, testing::tab7_register_gaps(), 0.9836, 0.00005},
};

TEST_F(MeasurementTables, EveryRegisterStandsInItsPlaceUnderElevenHeadedColumns) {
    // Each group is register, parameter and value, then a blank-headed spacer; the third group has
    // no spacer, so 4 + 4 + 3 = 11.
    const std::vector<std::string> headers{"Register", "Parameter", "Value", " ",
                                           "Register", "Parameter", "Value", " ",
                                           "Register", "Parameter", "Value"};
    for (const TableShape& shape : shapes) {
        SCOPED_TRACE("tab " + std::to_string(shape.tab));
        // measurement_list gives a pointer, which is used here without a check.
        const ReportList& list = *measurement_list(w, shape.tab);
        ASSERT_EQ(list.row_count(), static_cast<std::size_t>(shape.rows));

        std::vector<std::string> shown_headers;
        double total_width = 0;
        for (const ColumnHeader& column : list.columns()) {
            shown_headers.push_back(column.text);
            total_width += column.width;
        }
        EXPECT_EQ(shown_headers, headers);
        // The summed column widths are compared as a share of the list rectangle's width.
        EXPECT_NEAR(total_width / list.rect().width, shape.width_share,
                    shape.width_share_tolerance);

        EXPECT_EQ(
            register_cells_in_entry_order(list),
            registers_with_gaps(shape.first_register, shape.last_register, shape.gaps, shape.rows));
        // Rows are 1-based here and columns 0-based; group g starts at column 4g.
        for (int row = 1; row <= shape.rows; ++row) {
            for (int group = 0; group < 3; ++group) {
                // A group's register column and label column are either both filled or both empty.
                const bool has_entry = !list.cell(row, 4 * group).empty();
                EXPECT_EQ(list.cell(row, 4 * group + 1).empty(), !has_entry)
                    << "row " << row << " group " << group + 1;
            }
            // Columns 2, 6 and 10 are values and 3 and 7 are spacers; the fixture has delivered no
            // meter data, so all of them are empty.
            for (int sub_item : {2, 3, 6, 7, 10}) EXPECT_EQ(list.cell(row, sub_item), "");
        }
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

// Groups here are 1-based, unlike the 0-based loop in the previous test.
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

// Each case sits at a first or last row or where one block of labels meets the next inside a
// column, where a misplaced entry shows first.
TEST_F(MeasurementTables, RowsShowTheirRegistersAndLabelsAcrossEveryJoin) {
    for (const GroupCase& c : group_cases) {
        // The trace names the tab, row and group of any failing expectation.
        SCOPED_TRACE("tab " + std::to_string(c.tab) + " row " + std::to_string(c.row) + " group " +
                     std::to_string(c.group));
        const ReportList& list = *measurement_list(w, c.tab);
        // Group 3 gives register column 8, label 9 and value 10, which must be empty.
        const int register_column = 4 * (c.group - 1);
        EXPECT_EQ(list.cell(c.row, register_column), c.register_text);
        EXPECT_EQ(list.cell(c.row, register_column + 1), c.label);
        EXPECT_EQ(list.cell(c.row, register_column + 2), "");
    }
}

// Counts each label. The map's size equals the label count exactly when no label repeats.
std::map<std::string, int> label_counts(const std::vector<std::string>& labels) {
    std::map<std::string, int> counts;
    for (const std::string& label : labels) ++counts[label];
    return counts;
}

TEST_F(MeasurementTables, LabelsAreUniqueButForTab7sRepeatedEnergies) {
    // Labels in these three lists must all differ.
    for (Tab tab : {tab_sag_swell, tab_tod_summary, tab_tod_zonewise}) {
        const std::vector<std::string> labels = labels_in_entry_order(*measurement_list(w, tab));
        EXPECT_EQ(label_counts(labels).size(), labels.size()) << "tab " << tab;
    }
    std::set<std::string> repeated;
    for (const auto& [label, count] :
         label_counts(labels_in_entry_order(*measurement_list(w, tab_user_assigned_register)))) {
        // In the fourth list a label may appear at most twice, and the labels that appear twice
        // must be exactly these seven.
        EXPECT_LE(count, 2) << label;
        if (count > 1) repeated.insert(label);
    }
    EXPECT_EQ(repeated,
              (std::set<std::string>{"Wh Import", "Wh Export", "VArh Import", "VArh Export", "VAh",
                                     "Run Zone Wh Cost", "Run Zone VArh Cost"}));
}

TEST_F(MeasurementTables, Tab4And7SpellTheOvercurrentWordEachTheirOwnWay) {
    // ListView3 must never use the lower-case spelling.
    for (const std::string& label : labels_in_entry_order(w.ListView3)) {
        EXPECT_EQ(label.find("Overcurrent"), std::string::npos) << label;
    }
    int tab7_overcurrent = 0;
    for (const std::string& label : labels_in_entry_order(w.ListView6)) {
        EXPECT_EQ(label.find("OverCurrent"), std::string::npos) << label;
        if (label.starts_with("Overcurrent")) ++tab7_overcurrent;
    }
    // 60 is 30 events × 2, a min/hr row and a dd/mm/yy row each, as in the cases up to
    // "Overcurrent30 dd/mm/yy".
    EXPECT_EQ(tab7_overcurrent, 60);
}

// Tabs 1 and 7 show the same measurements up to 30567; each names a few its own way.
struct SharedMeasurement {
    std::string register_text;
    std::string tab1_label;
    std::string tab7_label;
};

TEST_F(MeasurementTables, Tabs1And7NameTheirSharedMeasurementsEachTheirOwnWay) {
    // Each register is checked in both lists. Where the wording differs, the pair records each
    // list's own label, e.g. "VTHD% L1" against "VTHD L1".
    const std::vector<SharedMeasurement> measurements{
        {"30001", "Volts1", "Volts1"},
        {"30057", "VA Sum", "VA Sum"},
        {"30081", "VAh", "VAh"},
        {"30083", "-", "absent"},
        {"30085", "W Demand Imp.", "W Demand Imp."},
        {"30127", "VAh", "VAh"},
        {"30217", "I3 THD%", "I3 THD%"},
        {"30219", "Sys Vtg THD%", "Sys VTHD%"},
        {"30221", "Sys Curr. THD%", "Sys ITHD%"},
        {"30223", "absent", "absent"},
        {"30225", "I Neutral", "I Neutral"},
        {"30231", "No of Interrupts", "No of Interrupts"},
        {"30233", "Vrms Fund. L1", "Vrms Fund. L1"},
        {"30243", "PF Fund. L1", "PF Fund. L1"},
        {"30245", "VTHD% L1", "VTHD L1"},
        {"30247", "ITHD% L1", "ITHD L1"},
        {"30249", "Vrms Har. A L1", "Vrms Har. A L1"},
        {"30259", "PF Har. A L1", "PF Har. A L1"},
        {"30261", "VTHD A L1", "VTHD Har. A L1"},
        {"30263", "ITHD A L1", "ITHD Har. A L1"},
        {"30345", "Vrms Fund. L2", "Vrms Fund. L2"},
        {"30357", "VTHD% L2", "VTHD L2"},
        {"30385", "VA Har. B L2", "VA Har. B L2"},
        {"30391", "ITHD B L2", "ITHD Har. B L2"},
        {"30421", "VTHD D L2", "VTHD Har. D L2"},
        {"30469", "VTHD% L3", "VTHD L3"},
        {"30565", "VTHD F L3", "VTHD Har. F L3"},
        {"30567", "ITHD F L3", "ITHD Har. F L3"},
        {"30569", "absent", "absent"},
    };
    for (const SharedMeasurement& m : measurements) {
        // The register text in the message names the register whose label failed.
        EXPECT_EQ(label_beside(w.ListView1, m.register_text), m.tab1_label) << m.register_text;
        EXPECT_EQ(label_beside(w.ListView6, m.register_text), m.tab7_label) << m.register_text;
    }
}

}  // namespace
}  // namespace tarvik
