#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "qt/qt_dialogs.h"
#include "qt/qt_test_application.h"

namespace tarvik {
namespace {

// A box asked for inside a reply or timer handler opens once the handler has returned, so the
// handler never waits in a nested event loop and is never entered again meanwhile.
TEST(QtDialogs, ABoxOpensAfterTheHandlerReturnsAndBlocksNoEventLoop) {
    QApplication& application = testing::qt_widget_application();
    QWidget owner;
    owner.show();
    qt::QtDialogs dialogs;
    dialogs.set_parent(&owner);

    dialogs.warning("Network Parameters", "enter value in range of (0 to 255) only");
    dialogs.warning("Network Parameters", "enter value in range of (0 to 255) only");
    EXPECT_TRUE(owner.findChildren<QMessageBox*>().isEmpty());

    application.processEvents();
    const auto boxes = owner.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0]->windowTitle(), "Network Parameters");
    EXPECT_EQ(boxes[0]->text(), "enter value in range of (0 to 255) only");
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);
}

// A typed location is text, not markup: the whole warning shows as it stands.
TEST(QtDialogs, AWarningShowsItsTextAsItStands) {
    QApplication& application = testing::qt_widget_application();
    QWidget owner;
    owner.show();
    qt::QtDialogs dialogs;
    dialogs.set_parent(&owner);
    const QString text =
        "The log could not be saved as /home/u/<b>BOLD</b><i>it</i>.xls (No such file or "
        "directory). It was saved as /home/u/TARVIK_LOG_FILES/12.14.2026_10.00.00.xls.";

    dialogs.warning("Read Only (3x) Register", text.toStdString());
    application.processEvents();

    const auto* box = owner.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), text);
}

// What the window says as it closes (a log it could not save, say) is shown, and once the box
// is closed the program ends as closing the window alone would.
TEST(QtDialogs, ABoxAfterTheWindowClosedIsShownAndThenLetsTheProgramEnd) {
    QApplication& application = testing::qt_widget_application();
    QWidget owner;
    owner.show();
    application.processEvents();
    qt::QtDialogs dialogs;
    dialogs.set_parent(&owner);
    owner.close();

    dialogs.warning("Read Only (3x) Register", "The log could not be saved");
    QMessageBox* shown = nullptr;
    QTimer::singleShot(50, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                shown = box;
            }
        }
        if (shown != nullptr) shown->accept();
    });
    constexpr int still_running = 7;
    QTimer::singleShot(2000, [&] { QApplication::exit(still_running); });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_NE(shown, nullptr);
}

}  // namespace
}  // namespace tarvik
