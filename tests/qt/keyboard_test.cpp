/*
 * Checks how far the keyboard reaches in the main window and its small windows: the order Tab
 * visits widgets on each page, and whether Return or keypad Enter presses a focused button.
 * tab_round moves the focus on from a starting widget and names each widget it lands on through
 * shown_as, so an expected order reads as the user sees it. The fixture shows the window, makes it
 * active and puts known texts in the host and log boxes, which after_bar expects at the head of
 * every round.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "assignable/mapping_rows.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "qt/main_window_test.h"
#include "qt/qt_listening_socket.h"
#include "qt/test_listener_view.h"
#include "window/test_listener_window.h"

namespace tarvik {
namespace {

// What a user sees of the widget that has the keyboard.
std::string shown_as(const QWidget* widget) {
    // Null means nothing in the window has the focus.
    if (widget == nullptr) return "(none)";
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // Access-key ampersands are dropped so captions compare as they are shown.
        return button->text().remove('&').toStdString();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return "[" + combo->currentText().toStdString() + "]";
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // An editable combo box's line edit takes the focus; it is named as its combo box.
        if (const auto* combo = qobject_cast<const QComboBox*>(edit->parentWidget())) {
            return shown_as(combo);
        }
        return "<" + edit->text().toStdString() + ">";
    }
    if (qobject_cast<const QPlainTextEdit*>(widget)) return "log";
    if (qobject_cast<const QTabBar*>(widget)) return "tabs";
    if (qobject_cast<const QTreeView*>(widget)) return "list";
    return widget->metaObject()->className();
}

// The widgets Tab visits from `first` on, until it comes back to `first` (at most 80).
std::vector<std::string> tab_round(QWidget* first) {
    // The focus is set with the Tab reason, as it would be for a user arriving by Tab.
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> visited{shown_as(first->window()->focusWidget())};
    // The cap of 80 presses ends a round that never comes back to its start, so a broken order
    // fails instead of hanging.
    for (int presses = 0; presses < 80; ++presses) {
        QTest::keyClick(first->window()->focusWidget(), Qt::Key_Tab);
        QWidget* now = first->window()->focusWidget();
        // The start is listed once, at the head of the round, and not again at the end.
        if (now == first) break;
        visited.push_back(shown_as(now));
    }
    return visited;
}

QPushButton* button_in(const QWidget& window, const QString& caption) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text().remove('&') == caption) return button;
    }
    return nullptr;
}

class Keyboard : public testing::MainWindowTest {
  protected:
    Keyboard() {
        view.show();
        QApplication::setActiveWindow(&view);
        model.txtHost.set_text("127.0.0.1");
        model.excel_address.set_text("log.xls");
    }

    void shown_page(int tab) { view.tabs()->setCurrentIndex(tab); }
    // The first line edit found in the window is taken as the host box, where every round starts.
    QWidget* host_box() const { return view.findChildren<QLineEdit*>().first(); }
    // The main window or one of its small windows, by its caption.
    QWidget* window_titled(const QString& caption) {
        if (view.windowTitle() == caption) return &view;
        for (QWidget* widget : view.findChildren<QWidget*>()) {
            if (widget->isWindow() && widget->windowTitle() == caption) return widget;
        }
        return nullptr;
    }

    // The connection bar and the row of tabs, which Tab visits before every page, then the page.
    static std::vector<std::string> after_bar(const std::vector<std::string>& page) {
        // The host box, the port box, the connect button and the log file box, then the row of
        // tabs.
        std::vector<std::string> visited{"<127.0.0.1>", "<502>", "CONNECT", "<log.xls>", "tabs"};
        visited.insert(visited.end(), page.begin(), page.end());
        return visited;
    }
};

// The two options are one stop, the chosen one; the arrow keys move between them.
TEST_F(Keyboard, TabReadsTheSetupPageFromTopToBottom) {
    shown_page(tab_read_write_4x);
    // Known texts in the value box and the transaction box let each stop be told apart.
    model.enter_4x_value.set_text("230");
    model.transaction.set_text("status");
    EXPECT_EQ(tab_round(host_box()),
              after_bar({"Read 4x data", "[Select Parameter]", "<230>", "SEND", "<status>"}));
}

TEST_F(Keyboard, TabReadsTheMeasurementPagesTable) {
    for (const int tab : {tab_read_only_3x, tab_sag_swell, tab_tod_summary, tab_tod_zonewise,
                          tab_user_assigned_register}) {
        SCOPED_TRACE(tab);
        shown_page(tab);
        // These pages hold only their table, so a round is the bar followed by the list.
        EXPECT_EQ(tab_round(host_box()), after_bar({"list"}));
    }
}

TEST_F(Keyboard, TabReadsTheSearchPageRowByRow) {
    shown_page(tab_search_devices);
    // The host box must read as after_bar expects.
    model.txtHost.set_text("127.0.0.1");
    int octet = 0;
    for (TextBox* box :
         {&model.ip_address_byte_1, &model.ip_address_byte_2, &model.ip_address_byte_3,
          &model.ip_address_byte_4, &model.subnet_mask_byte_1, &model.subnet_mask_byte_2,
          &model.subnet_mask_byte_3, &model.subnet_mask_byte_4, &model.default_gateway_byte_1,
          &model.default_gateway_byte_2, &model.default_gateway_byte_3,
          &model.default_gateway_byte_4}) {
        // Numbers the octets 1 to 12 in reading order, so the expected list shows the order Tab
        // takes.
        box->set_text(std::to_string(++octet));
    }
    model.server_port.set_text("502");
    model.hostname.set_text("METER7");
    // UPDATE is enabled so it can take the focus and close the round.
    model.update.set_enabled(true);
    EXPECT_EQ(tab_round(host_box()), after_bar({"list",
                                                "SEARCH DEVICES",
                                                "IP Address :",
                                                "<1>",
                                                "<2>",
                                                "<3>",
                                                "<4>",
                                                "Subnet mask :",
                                                "<5>",
                                                "<6>",
                                                "<7>",
                                                "<8>",
                                                "Default gateway :",
                                                "<9>",
                                                "<10>",
                                                "<11>",
                                                "<12>",
                                                "Server port :",
                                                "<502>",
                                                "Hostname :",
                                                "<METER7>",
                                                "UPDATE"}));
}

// The rows are numbered down the left column, then down the right one; READ and WRITE close it.
TEST_F(Keyboard, TabReadsTheMappingPageRowByRowDownEachColumn) {
    shown_page(tab_user_assignable_mapping);
    std::vector<std::string> expected;
    for (int row = 1; row <= 20; ++row) {
        row_check_box(model, row).set_caption("row " + std::to_string(row));
        // Each selector is enabled so Tab stops on it, and its own text tells the rows apart.
        row_selector(model, row).set_enabled(true);
        row_selector(model, row).set_text("parameter " + std::to_string(row));
        expected.push_back("row " + std::to_string(row));
        expected.push_back("[parameter " + std::to_string(row) + "]");
    }
    expected.push_back("READ");
    expected.push_back("WRITE");
    EXPECT_EQ(tab_round(host_box()), after_bar(expected));
}

TEST_F(Keyboard, TabReadsTheSmallWindowsFromTopToBottom) {
    model.Form3.form3_hostname.set_text("METER7");
    model.Form3.form3_ip_address.set_text("192.168.1.10");
    model.Form3.form3_password.set_text("12");
    model.Form3.form.set_visible(true);
    // The round starts at the first line edit of the password window.
    QWidget* first = window_titled("Password_Authentication")->findChildren<QLineEdit*>().first();
    EXPECT_EQ(tab_round(first),
              (std::vector<std::string>{"<METER7>", "<192.168.1.10>", "<12>", "OK"}));

    qt::QtListeningSocket listening_socket;
    TestListenerWindow listener{listening_socket};
    const std::unique_ptr<QWidget> listener_window{qt::show_test_listener_window(listener)};
    listener_window->show();
    // The round starts at the listener window's line edit, which shows 12345.
    EXPECT_EQ(tab_round(listener_window->findChild<QLineEdit*>()),
              (std::vector<std::string>{"<12345>", "Listen", "log", "<txtSend>", "Send"}));
}

TEST_F(Keyboard, ReturnOrEnterPressesTheButtonThatHasTheFocus) {
    model.Form3.form.set_visible(true);
    model.Form4.form.set_visible(true);
    model.Form6.form.set_visible(true);
    const QString main_window = view.windowTitle();
    struct Case {
        QString window;
        int tab;
        CommandButton* model;
    };
    // Each case names the window, the tab to show in the main window (or -1 for a small window),
    // and the button model whose caption finds the widget.
    for (const Case& pressed : {
             Case{main_window, tab_read_only_3x, &model.cmdConnect},
             Case{main_window, tab_read_write_4x, &model.SEND},
             Case{main_window, tab_search_devices, &model.Command7},
             Case{main_window, tab_search_devices, &model.update},
             Case{main_window, tab_user_assignable_mapping, &model.read},
             Case{main_window, tab_user_assignable_mapping, &model.write},
             Case{"Password_Authentication", -1, &model.Form3.form3_password_ok},
             Case{"Password Authentication Info", -1, &model.Form4.Command1},
             Case{"DEVICE_STATUS", -1, &model.Form6.Command1},
         }) {
        const QString caption = QString::fromStdString(pressed.model->caption()).remove('&');
        SCOPED_TRACE((pressed.window + " / " + caption).toStdString());
        if (pressed.tab >= 0) shown_page(pressed.tab);
        int presses = 0;
        // The button is enabled so the focused widget can be pressed; each of the two keys should
        // count one press.
        pressed.model->set_enabled(true);
        pressed.model->on_click = [&presses] { ++presses; };
        QPushButton* button = button_in(*window_titled(pressed.window), caption);
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        // Keypad Enter comes with the keypad modifier, as it does from a real keypad.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(presses, 2);
    }
}

TEST_F(Keyboard, ReturnOnTheStatusWindowsOkClosesIt) {
    model.Form6.form.set_visible(true);
    QPushButton* ok = button_in(*window_titled("DEVICE_STATUS"), "OK");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    // Pressing OK hides the status form, which the model then reports as not visible.
    EXPECT_FALSE(model.Form6.form.visible());
}

}  // namespace
}  // namespace tarvik
