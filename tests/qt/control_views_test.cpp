/*
 * Tests the Qt views that show the platform models: a combo box for a selector, a label, a line
 * edit for a text box and a tree view for a report list. Each test either changes the model and
 * checks that the widget follows, or drives the widget and checks the model. Selectors of one
 * shared list share one Qt model. A selector with overrides shows that model through a proxy.
 */
#include "qt/control_views.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <memory>
#include <vector>

#include "platform/combo_box.h"
#include "platform/label.h"
#include "platform/report_list.h"
#include "platform/text_box.h"
#include "qt/qt_test_application.h"
#include "qt/table_reading.h"

namespace tarvik {
namespace {

SharedSelectorTexts texts(SelectorTexts list) {
    return std::make_shared<const SelectorTexts>(std::move(list));
}

// Reads every entry the widget holds, in order.
QStringList shown_items(const QComboBox& combo) {
    QStringList items;
    for (int k = 0; k < combo.count(); ++k) items << combo.itemText(k);
    return items;
}

// The models outlive the page, as the window's models outlive its widgets.
class SelectorViewTest : public ::testing::Test {
  protected:
    QApplication& application = testing::qt_widget_application();
    ComboBox first;
    ComboBox second;
    ComboBox third;
    QWidget page;
};

TEST_F(SelectorViewTest, ShowsAFilledListAndNewTextsOfTheSameCount) {
    QComboBox* combo = qt::show_combo_box(first, &page);
    first.set_items(texts({"Volts 1 - 0x0000", "Volts 2 - 0x0002"}));
    EXPECT_EQ(shown_items(*combo), (QStringList{"Volts 1 - 0x0000", "Volts 2 - 0x0002"}));
    // Same count, new texts: the widget must change even though no entries are added or removed.
    first.set_items(texts({"Sag1 min/hr", "Sag1 dd/mm/yy"}));
    EXPECT_EQ(shown_items(*combo), (QStringList{"Sag1 min/hr", "Sag1 dd/mm/yy"}));
}

TEST_F(SelectorViewTest, SelectionAndTextFollowTheModelAndTheUserReachesIt) {
    first.set_text("   SELECT PARAMETER");
    first.set_items(texts({"a", "b", "c"}));
    // The view is made after the model was filled, so it must pick up the current text with
    // nothing selected.
    QComboBox* combo = qt::show_combo_box(first, &page);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "   SELECT PARAMETER");

    int clicks = 0;
    first.on_click = [&] { ++clicks; };
    first.set_list_index(1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "b");
    first.set_list_index(-1);
    EXPECT_EQ(combo->currentIndex(), -1);
    first.set_text("Select Parameter");
    // Free text shows in the line edit of the editable combo box.
    EXPECT_EQ(combo->lineEdit()->text(), "Select Parameter");

    // Picks entry 2 as a user would. The model takes the index and the text and runs on_click;
    // this is the third click, after the choice of 1 and the clear to -1.
    emit combo->activated(2);
    EXPECT_EQ(first.list_index(), 2);
    EXPECT_EQ(first.text(), "c");
    EXPECT_EQ(clicks, 3);
}

TEST_F(SelectorViewTest, SelectorsOfOneListShareOneModelAndAnOverrideStaysInItsOwnBox) {
    const SharedSelectorTexts shared = texts({"VA Avg - 0x0036", "VA sum - 0x0038", "VAr Avg"});
    QComboBox* row1 = qt::show_combo_box(first, &page);
    QComboBox* row2 = qt::show_combo_box(second, &page);
    QComboBox* row3 = qt::show_combo_box(third, &page);
    first.set_items(shared, {{1, "VA Sum - 0x0038"}});
    second.set_items(shared);
    third.set_items(shared);

    EXPECT_EQ(shown_items(*row1), (QStringList{"VA Avg - 0x0036", "VA Sum - 0x0038", "VAr Avg"}));
    EXPECT_EQ(shown_items(*row2), (QStringList{"VA Avg - 0x0036", "VA sum - 0x0038", "VAr Avg"}));
    EXPECT_EQ(shown_items(*row3), shown_items(*row2));
    // The second and third rows show the shared list through one model; the first, with its
    // override, wraps that same model in a proxy.
    EXPECT_EQ(row2->model(), row3->model());
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(row1->model());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->sourceModel(), row2->model());

    first.set_list_index(1);
    EXPECT_EQ(row1->currentText(), "VA Sum - 0x0038");
    second.set_list_index(1);
    EXPECT_EQ(row2->currentText(), "VA sum - 0x0038");
}

TEST_F(SelectorViewTest, ASelectorMovedToItsOwnListLeavesTheOthersAsTheyWere) {
    const SharedSelectorTexts shared = texts({"x", "y"});
    QComboBox* row1 = qt::show_combo_box(first, &page);
    QComboBox* row2 = qt::show_combo_box(second, &page);
    first.set_items(shared, {{0, "own"}});
    second.set_items(shared);
    // Refilling the first selector from its own list must not disturb the shared model the second
    // one still shows.
    first.set_items(texts({"p", "q"}));
    EXPECT_EQ(shown_items(*row1), (QStringList{"p", "q"}));
    EXPECT_EQ(shown_items(*row2), (QStringList{"x", "y"}));
}

// What the program writes into a caption (a meter's host name, a status) shows as it stands.
TEST(LabelView, ShowsMarkupAsText) {
    testing::qt_widget_application();
    Label model;
    QWidget window;
    QLabel* label = qt::show_label(model, &window);
    model.set_caption("<b>METER</b>7 & co");
    EXPECT_EQ(label->text(), "<b>METER</b>7 & co");
    // Plain text, so the markup and the ampersand show exactly as written.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// A shown table of three columns with two rows.
class TextBoxViewTest : public ::testing::Test {
  protected:
    // Presses the key in the shown box; true when the box let Qt have it.
    bool press(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The event carries both the key code and the text it would type, as a real key press
        // does.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(edit_, &event);
        return event.isAccepted();
    }

    QApplication& application = testing::qt_widget_application();
    TextBox model_;
    std::unique_ptr<QWidget> parent_ = std::make_unique<QWidget>();
    // Declared after the model and the parent, so both exist when the view is made.
    QLineEdit* edit_ = qt::show_text_box(model_, parent_.get());
};

TEST_F(TextBoxViewTest, EveryKeyThatTypesACharacterReachesTheModelsKeyHandler) {
    std::vector<int> seen;
    model_.on_key_press = [&seen](int& key_ascii) {
        seen.push_back(key_ascii);
        // Cancels every key, so nothing typed reaches the line edit.
        key_ascii = 0;
    };
    press(Qt::Key_Return, "\r");
    press(Qt::Key_Escape, "\x1b");
    press(Qt::Key_A, "\x01", Qt::ControlModifier);
    press(Qt::Key_Backspace, "\b");
    press(Qt::Key_5, "5");
    press(Qt::Key_X, "x");
    // Return, Escape, Ctrl+A and Backspace reach the handler as the control codes 13, 27, 1 and 8,
    // just as typed characters do.
    EXPECT_EQ(seen, (std::vector<int>{13, 27, 1, 8, '5', 'x'}));
    EXPECT_EQ(edit_->text(), "") << "every key was cancelled";
}

TEST_F(TextBoxViewTest, KeysThatMoveTheFocusOrTheCursorStayQts) {
    int seen = 0;
    model_.on_key_press = [&seen](int&) { ++seen; };
    for (const int key : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete}) {
        // Tab and Delete carry a control character yet still stay with Qt; Left and Home carry no
        // text at all.
        press(key, key == Qt::Key_Tab ? "\t" : key == Qt::Key_Delete ? "\x7f" : "");
    }
    EXPECT_EQ(seen, 0);
}

class ReportListViewTest : public ::testing::Test {
  protected:
    ReportListViewTest() {
        // Column 2 is headed Parameter and the others Value; a width of 1500 shows as 100 pixels.
        for (int k = 1; k <= 3; ++k) list.add_column(k, k == 2 ? "Parameter" : "Value", 1500);
        list.add_rows(1, {{"30001", "Volts1", ""}, {"30003", "Volts2", ""}});
        tree = qt::show_report_list(list, &page);
    }

    QStringList row_texts(int row) const {
        QStringList texts;
        for (int k = 0; k < tree->model()->columnCount(); ++k) {
            // Tree rows count from 0, so tree row 1 is list row 2.
            texts << testing::cell_text(*tree, row, k);
        }
        return texts;
    }
    int rows_shown() const { return tree->model()->rowCount(); }

    QApplication& application = testing::qt_widget_application();
    ReportList list;
    QWidget page;
    QTreeView* tree = nullptr;
};

TEST_F(ReportListViewTest, ShowsColumnsAndRowsBuiltBeforeIt) {
    EXPECT_EQ(tree->model()->columnCount(), 3);
    EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal).toString(), "Parameter");
    EXPECT_EQ(tree->columnWidth(0), 100);
    EXPECT_EQ(rows_shown(), 2);
    EXPECT_EQ(row_texts(1), (QStringList{"30003", "Volts2", ""}));
}

TEST_F(ReportListViewTest, RowsAddedInBulkArriveInOneInsertionBesideTheRowsShown) {
    int insertions = 0;
    QObject::connect(tree->model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    // Inserting at list row 2 puts the new rows at tree rows 1 and 2, between the two rows built
    // first.
    list.add_rows(2, {{"30005", "Volts3"}, {"30007", "Current1"}});
    EXPECT_EQ(insertions, 1);
    ASSERT_EQ(rows_shown(), 4);
    EXPECT_EQ(row_texts(0), (QStringList{"30001", "Volts1", ""}));
    EXPECT_EQ(row_texts(1), (QStringList{"30005", "Volts3", ""}));
    EXPECT_EQ(row_texts(2), (QStringList{"30007", "Current1", ""}));
    EXPECT_EQ(row_texts(3), (QStringList{"30003", "Volts2", ""}));
}

TEST_F(ReportListViewTest, ACellWriteChangesThatCellAlone) {
    int changes = 0;
    QObject::connect(tree->model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // List row 2, sub-item 2 is tree row 1, column 2.
    list.set_cell(2, 2, "230.5");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(row_texts(1), (QStringList{"30003", "Volts2", "230.5"}));
    EXPECT_EQ(row_texts(0), (QStringList{"30001", "Volts1", ""}));
}

TEST_F(ReportListViewTest, ClearingEmptiesTheTreeAndNewRowsShowAgain) {
    list.clear_rows();
    EXPECT_EQ(rows_shown(), 0);
    // After the clear, position 1 is where the first row goes again.
    list.add_row(1, "10.0.0.7");
    ASSERT_EQ(rows_shown(), 1);
    EXPECT_EQ(testing::cell_text(*tree, 0, 0), "10.0.0.7");
}

}  // namespace
}  // namespace tarvik
