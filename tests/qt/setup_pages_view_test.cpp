/*
 * Checks the search-devices page and the small windows the main window owns against their models.
 * Small windows are found by window title among the view's children and start hidden until a model
 * form's visible flag is set. Closing one writes back to the model. Device answers arrive through
 * the scripted socket as host name and MAC lines, and the list's rows, the host box and the
 * horizontal scroll bar are checked after them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeView>
#include <string>

#include "qt/main_window_test.h"
#include "qt/table_reading.h"

namespace tarvik {
namespace {

class SetupPagesView : public testing::MainWindowTest {
  protected:
    // The small window of the main window with this caption.
    QWidget* small_window(const QString& caption) const {
        // Small windows are children of the view that are windows in their own right, so searching
        // all child widgets reaches them; the first match wins, and nullptr means none matched.
        for (QWidget* widget : view.findChildren<QWidget*>()) {
            if (widget->isWindow() && widget->windowTitle() == caption) return widget;
        }
        return nullptr;
    }
};

TEST_F(SetupPagesView, SmallWindowsOpenBesideTheMainWindowAsTheirModelsSay) {
    for (const char* caption :
         {"DEVICE_STATUS", "Password_Authentication", "Password Authentication Info"}) {
        SCOPED_TRACE(caption);
        QWidget* window = small_window(caption);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isVisible());
    }
    model.Form6.form.set_visible(true);
    QWidget* status = small_window("DEVICE_STATUS");
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(status->isModal());
    EXPECT_EQ(status->findChild<QLabel*>()->text(), "NO DEVICE CONNECTED");
    status->close();
    EXPECT_FALSE(model.Form6.form.visible());
}

TEST_F(SetupPagesView, ThePasswordBoxShowsStarsAndTheCloseBoxGivesTheUpdateUp) {
    // The network parameter window is disabled first so the close below can be seen enabling it
    // again.
    model.network_parameter_window.set_enabled(false);
    model.Form3.form.set_visible(true);
    QWidget* window = small_window("Password_Authentication");
    ASSERT_TRUE(window->isVisible());
    QLineEdit* password = nullptr;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->echoMode() == QLineEdit::Password) password = edit;
    }
    ASSERT_NE(password, nullptr);
    model.Form3.form3_password.set_text("1234");
    EXPECT_EQ(password->text(), "1234");
    EXPECT_EQ(password->displayText().toStdString(), "****");

    window->close();
    EXPECT_FALSE(model.Form3.form.visible());
    EXPECT_TRUE(model.network_parameter_window.enabled());
    EXPECT_EQ(password->text(), "");
}

TEST_F(SetupPagesView, ClickingADeviceRowPicksThatMeter) {
    QTreeView* list = testing::shown_page_table(view, tab_search_devices);
    ASSERT_NE(list, nullptr);
    const std::string answer = "METER7\r\n00-11-22-33-44-55\r\n";
    socket.deliver({answer.begin(), answer.end()}, "192.168.1.10");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(testing::cell_text(*list, 0, 1), "METER7");
    emit list->clicked(list->model()->index(0, 0));
    EXPECT_EQ(model.txtHost.text(), "192.168.1.10");
    EXPECT_TRUE(model.update.enabled());
}

// The device list's columns fit the list, so it scrolls only down; an answer whose line does not
// fit brings the scroll bar across, and the row's text stays whole behind it.
TEST_F(SetupPagesView, TheDeviceListScrollsAcrossOnlyWhenItsColumnsDoNotFit) {
    QTreeView* list = testing::shown_page_table(view, tab_search_devices);
    ASSERT_NE(list, nullptr);
    auto answer = [this](const std::string& host_name, const std::string& mac) {
        const std::string text = host_name + "\r\n" + mac + "\r\n";
        socket.deliver({text.begin(), text.end()}, "192.168.1.10");
        // Events are processed twice after each answer so the columns and scroll bar have settled
        // before anything is checked.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    const QAbstractItemView& cells = *list;
    auto columns_width = [list] {
        int width = 0;
        for (int k = 0; k < list->header()->count(); ++k) width += list->columnWidth(k);
        return width;
    };

    answer("METER7", "00-11-22-33-44-55");
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_LE(columns_width(), list->viewport()->width());
    EXPECT_GE(list->columnWidth(2), cells.sizeHintForColumn(2)) << "the MAC address shows whole";

    // A MAC line of about a hundred characters is wider than the list, so the scroll bar appears
    // while column 2 keeps its full size hint.
    answer("METER8", "vendor " + std::string(80, 'x') + " firmware 1.0");
    EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_GE(list->columnWidth(2), cells.sizeHintForColumn(2));

    // Command7 starts a new search, which empties the list and lets the scroll bar go.
    model.Command7.click();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "the search emptied the list";
}

}  // namespace
}  // namespace tarvik
