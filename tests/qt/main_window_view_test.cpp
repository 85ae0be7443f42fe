/*
 * Checks the real Qt main window view against its model: the title, the eight tab captions, the
 * measurement pages' tables, and that edits travel both ways between widgets and model fields.
 * Each test gets a fresh fixture whose view is built on an already opened model. Tables are
 * fetched through shown_page_table, which shows the window and switches tab first, because a
 * page's widgets are made only when it is first shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "qt/main_window_test.h"
#include "qt/table_reading.h"

namespace tarvik {
namespace {

using MainWindowViewTest = testing::MainWindowTest;

TEST_F(MainWindowViewTest, ShowsTheTitleTheEightTabsAndTab1sTable) {
    EXPECT_EQ(view.windowTitle(), "Power Quality Monitor TARVIK Ver 1.00");
    QStringList captions;
    for (int i = 0; i < view.tabs()->count(); ++i) captions << view.tabs()->tabText(i);
    EXPECT_EQ(captions,
              (QStringList{"Read/Write (4x)", "Read Only (3x)", "Search Devices",
                           "User Assignable Mapping", "Sag/Swell/Overcurrent", "TOD Summary Data",
                           "TOD Zonewise Data", "User Assigned Register"}));
    // The view opens on the last tab, index 7, before any test switches it.
    EXPECT_EQ(view.tabs()->currentIndex(), 7);
    const QTreeView* table = testing::shown_page_table(view, 1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 91);
    EXPECT_EQ(table->model()->columnCount(), 11);
    EXPECT_EQ(testing::cell_text(*table, 0, 1), "Volts1");
}

TEST_F(MainWindowViewTest, MeasurementPagesShowTheirTables) {
    struct Page {
        int tab;
        int rows;
        QString first_label;
    };
    for (const Page& page : {Page{4, 60, "Sag1 min/hr"}, Page{5, 164, "Today's TZ1 KWh Imp"},
                             Page{6, 124, "TZ1 Date1 Energy"}, Page{7, 150, "Volts1"}}) {
        SCOPED_TRACE(page.tab);
        const QTreeView* table = testing::shown_page_table(view, page.tab);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model()->rowCount(), page.rows);
        EXPECT_EQ(table->model()->columnCount(), 11);
        EXPECT_EQ(testing::cell_text(*table, 0, 1), page.first_label);
    }
}

TEST_F(MainWindowViewTest, TypingAndClickingReachTheModelAndModelWritesReachTheWidgets) {
    auto* host = view.findChildren<QLineEdit*>().first();
    host->setText("");
    host->insert("127.0.0.1");
    // Emits textEdited as typing would; the model's txtHost must then hold the text.
    emit host->textEdited(host->text());
    EXPECT_EQ(model.txtHost.text(), "127.0.0.1");

    view.tabs()->setCurrentIndex(1);
    EXPECT_EQ(model.SSTab1.tab(), 1);

    const QTreeView* table = testing::shown_page_table(view, 1);
    // set_cell counts rows from 1 and the Qt model from 0, so model row 1 is view row 0, while
    // column 2 stays column 2.
    model.ListView1.set_cell(1, 2, "230.5");
    EXPECT_EQ(testing::cell_text(*table, 0, 2), "230.5");

    model.cmdConnect.set_caption("DISCONNECT");
    bool found = false;
    // The connect button is found by its caption among all push buttons, not by name.
    for (auto* button : view.findChildren<QPushButton*>()) found |= button->text() == "DISCONNECT";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tarvik
