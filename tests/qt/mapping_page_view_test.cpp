/*
 * Checks the user-assignable mapping page. It holds one group box with twenty check boxes, twenty
 * parameter selectors and READ and WRITE buttons, and a tick and a choice must reach the model.
 * The fixture shows the window and switches to that tab before taking the page, since a page's
 * widgets are made when it is first shown, and each test then searches the page's single group
 * box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "qt/main_window_test.h"

namespace tarvik {
namespace {

class MappingPageViewTest : public testing::MainWindowTest {
  protected:
    MappingPageViewTest() {
        view.show();
        view.tabs()->setCurrentIndex(tab_user_assignable_mapping);
        page = view.tabs()->widget(tab_user_assignable_mapping);
    }

    QWidget* page = nullptr;
};

TEST_F(MappingPageViewTest, ShowsTwentyRowsAndTheTwoButtonsInOneFrame) {
    const auto* frame = page->findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    const auto checks = frame->findChildren<QCheckBox*>();
    const auto selectors = frame->findChildren<QComboBox*>();
    ASSERT_EQ(checks.size(), 20);
    ASSERT_EQ(selectors.size(), 20);
    QStringList captions;
    for (const QLabel* label : frame->findChildren<QLabel*>()) captions << label->text();
    EXPECT_TRUE(captions.contains("Register 1- 0x2200"));
    EXPECT_TRUE(captions.contains("Register19- 0x2224"));
    QStringList buttons;
    for (const QPushButton* button : frame->findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"READ", "WRITE"}));

    // Each selector lists 450 entries. Item 28 shows that the first two lists differ in case (Sum
    // against sum), and the last item of the twentieth selector is the 0x03AA entry.
    EXPECT_EQ(selectors[0]->count(), 450);
    EXPECT_EQ(selectors[0]->itemText(28), "VA Sum - 0x0038");
    EXPECT_EQ(selectors[1]->itemText(28), "VA sum - 0x0038");
    EXPECT_EQ(selectors[19]->itemText(449), "Overcurrent30 dd/mm/yy - 0x03AA");
    for (const QComboBox* selector : selectors) {
        EXPECT_FALSE(selector->isEnabled());
        EXPECT_EQ(selector->currentText(), "Select Parameter");
    }
}

TEST_F(MappingPageViewTest, TickingARowEnablesItsSelectorAndAChoiceReachesTheModel) {
    const auto* frame = page->findChild<QGroupBox*>();
    QCheckBox* check = frame->findChildren<QCheckBox*>()[0];
    QComboBox* selector = frame->findChildren<QComboBox*>()[0];

    // The first check box drives the model's Check1 and the first selector its Combo2, as the
    // expectations below pin down.
    check->click();
    EXPECT_EQ(model.Check1.value(), 1);
    EXPECT_TRUE(selector->isEnabled());

    emit selector->activated(3);
    EXPECT_EQ(model.Combo2.list_index(), 3);
    EXPECT_EQ(selector->currentText(), "Current 1 - 0x0006");
}

}  // namespace
}  // namespace tarvik
