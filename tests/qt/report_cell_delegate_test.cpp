#include "qt/report_cell_delegate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QItemSelectionModel>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qt/control_style.h"
#include "qt/main_window_test.h"
#include "qt/qt_test_application.h"
#include "qt/table_reading.h"

namespace tarvik {
namespace {

// The view painted by the standard delegate and by the report lists' own.
struct Paintings {
    QImage standard;
    QImage report;
};

// Empty when both show the same pixels; otherwise how many differ and where.
std::string difference(const Paintings& paintings) {
    const QImage& a = paintings.standard;
    const QImage& b = paintings.report;
    if (a.size() != b.size()) return "the paintings differ in size";
    QRect differing;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++count;
            differing |= QRect(x, y, 1, 1);
        }
    }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ within x " + std::to_string(differing.left()) +
           " to " + std::to_string(differing.right()) + ", y " + std::to_string(differing.top()) +
           " to " + std::to_string(differing.bottom());
}

// Each painting once the view has settled: laid out, its columns fitted, its scroll bars shown
// or hidden, which takes the event loop a few rounds.
QImage settled_painting(QTreeView& table) {
    QImage painting = table.grab().toImage();
    for (int round = 0; round < 10; ++round) {
        QApplication::processEvents();
        QImage next = table.grab().toImage();
        if (next == painting) break;
        painting = next;
    }
    return painting;
}

Paintings paint_both_ways(QTreeView& table) {
    QAbstractItemDelegate* own = table.itemDelegate();
    QStyledItemDelegate standard;
    qt::ReportCellDelegate report;
    table.setItemDelegate(&standard);
    Paintings paintings{settled_painting(table), {}};
    table.setItemDelegate(&report);
    paintings.report = settled_painting(table);
    table.setItemDelegate(own);
    return paintings;
}

// A table's cells in the tables' font, in columns as wide as given.
class ReportCellDelegateTest : public ::testing::Test {
  protected:
    ReportCellDelegateTest() {
        table.setModel(&cells);
        table.setRootIsDecorated(false);
        table.setUniformRowHeights(true);
        table.setFont(qt::to_qfont({"MS Sans Serif", 9.75, true}));
        table.resize(420, 200);
    }

    void fill(const std::vector<QStringList>& rows, const std::vector<int>& widths) {
        cells.clear();
        for (const QStringList& row : rows) {
            QList<QStandardItem*> items;
            for (const QString& text : row) items << new QStandardItem(text);
            cells.appendRow(items);
        }
        for (int k = 0; k < static_cast<int>(widths.size()); ++k) {
            table.setColumnWidth(k, widths[static_cast<std::size_t>(k)]);
        }
    }

    QApplication& application = testing::qt_widget_application();
    QStandardItemModel cells;
    QTreeView table;
};

TEST_F(ReportCellDelegateTest, PaintsEveryCellAsTheStandardDelegate) {
    // Texts that fit, that are cut to an ellipsis, that are empty, spaced or all digits, in
    // columns from roomy down to narrower than the margins, in rows one line tall and two.
    fill({{"30001", "Volts1", "230.5", "x"},
          {"Register\n30013", "Ovrflw No(VArh Imp)", "VArh Imp Ovrflw", "Ovrflw No(VArh Imp)"},
          {"", "  leading and trailing  ", "-1.234568E+38", "W"},
          {"1", "Phase Angle1", "0", "Sag16 dd/mm/yy"},
          // A meter's host name may hold anything: tabs, control and non-Latin characters.
          {"TARVIK\tSIM", QString::fromUtf8("M\u00e9ter\u2026\u0001"), "a\rb", "\u20ac"},
          {"two\nlines", QString::fromUtf8("\u0645\u0642\u064a\u0627\u0633"),
           "-1.234568E+38\u009c0", ""}},
         {60, 110, 70, 6});
    // Cells that show more than a left-aligned text.
    cells.item(0, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells.item(3, 1)->setTextAlignment(Qt::AlignCenter);
    cells.item(0, 1)->setBackground(QColor(255, 255, 0));
    cells.item(2, 1)->setCheckState(Qt::Checked);
    cells.item(4, 0)->setData(QColor(255, 0, 0), Qt::DecorationRole);

    // Each view changes the one before it further.
    const std::vector<std::pair<const char*, std::function<void()>>> views{
        {"as built", [] {}},
        {"disabled", [&] { table.setEnabled(false); }},
        {"wrapping words",
         [&] {
             table.setUniformRowHeights(false);
             table.setWordWrap(true);
         }},
        {"right to left", [&] { table.setLayoutDirection(Qt::RightToLeft); }}};
    for (const auto& [view, make] : views) {
        SCOPED_TRACE(view);
        make();
        EXPECT_EQ(difference(paint_both_ways(table)), "");
    }
}

TEST_F(ReportCellDelegateTest, PaintsASelectedRowAndTheFocusedCellAsTheStandardDelegate) {
    fill({{"30001", "Volts1", "230.5"}, {"30003", "Volts2", "231.0"}, {"30005", "Volts3", ""}},
         {60, 110, 70});
    table.show();
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    table.setFocus();
    // As after the user moved the focus by the keyboard, which is when the focus is drawn.
    table.setAttribute(Qt::WA_KeyboardFocusChange);
    table.selectionModel()->select(cells.index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.selectionModel()->setCurrentIndex(cells.index(2, 1), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(difference(paint_both_ways(table)), "");
}

// Styles may give an inactive window's text a colour of its own: here it differs from the
// active one, so that each shows.
TEST_F(ReportCellDelegateTest, PaintsTheTextOfAnActiveAndOfAnInactiveWindowAsTheStandardDelegate) {
    fill({{"30001", "Volts1", "230.5"}, {"30003", "Volts2", "231.0"}}, {60, 110, 70});
    QPalette palette = table.palette();
    palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 160));
    palette.setColor(QPalette::Inactive, QPalette::Text, QColor(160, 0, 0));
    table.setPalette(palette);
    table.show();
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    const Paintings active = paint_both_ways(table);
    EXPECT_EQ(difference(active), "");

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(table.isActiveWindow());
    const Paintings inactive = paint_both_ways(table);
    EXPECT_EQ(difference(inactive), "");
    EXPECT_NE(active.standard, inactive.standard) << "the text changes colour";
}

using ReportListsTest = testing::MainWindowTest;

TEST_F(ReportListsTest, EveryTableOfTheWindowLooksAsTheStandardDelegatePaintsIt) {
    model.ListView1.set_cell(1, 2, "230.5");
    model.ListView6.set_cell(2, 2, "-1.234568E+38");
    for (const int tab : {1, 2, 4, 5, 6, 7}) {
        SCOPED_TRACE(tab);
        QTreeView* table = testing::shown_page_table(view, tab);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(difference(paint_both_ways(*table)), "");
    }
}

}  // namespace
}  // namespace tarvik
