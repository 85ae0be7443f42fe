#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

#include "qt/main_window_test.h"
#include "qt/table_reading.h"

namespace tarvik {
namespace {

class SetupPagesView : public testing::MainWindowTest {
  protected:
    // The small window of the main window with this caption.
    QWidget* small_window(const QString& caption) const {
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

}  // namespace
}  // namespace tarvik
