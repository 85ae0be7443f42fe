/*
 * Builds one Qt widget per platform control model and keeps the two bound together. Each show_
 * function creates the widget under `parent` and installs a refresh closure as the model's
 * on_view_update hook, so changes to the model are pushed to the widget. It clears that hook when
 * the widget is destroyed, connects the widget's user signals back to the model's setters, and
 * calls refresh once so the widget opens in the model's state. The combo box and the report list
 * also install hooks for their items, rows and cells, and clear all of them on destruction. Text
 * boxes also pass each typed key through the model's key handler.
 */
#include "qt/control_views.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_button.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/option_button.h"
#include "platform/report_list.h"
#include "platform/text_box.h"
#include "qt/caption_fit.h"
#include "qt/control_style.h"
#include "qt/last_column_fill.h"
#include "qt/report_cell_delegate.h"
#include "qt/report_list_model.h"
#include "qt/selector_models.h"

namespace tarvik::qt {

namespace {

// QLineEdit's own limit, which stands for none.
constexpr int unlimited_length = 32767;

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// The ASCII character a key types, control characters such as Enter, Esc and Ctrl-letters
// included; 0 for keys that move the focus or the cursor or delete, which stay Qt's.
int typed_ascii(const QKeyEvent& key) {
    // Backspace is recognised by its key code rather than its text, so the model's handler sees it
    // as 8 like any other typed character. Tab and Backtab give 0, so Qt keeps moving the focus.
    constexpr int backspace = 8;
    constexpr int delete_character = 127;
    if (key.key() == Qt::Key_Backspace) return backspace;
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return 0;
    const QString text = key.text();
    // Empty or multi-character text (arrows, Delete's neighbours, composed input) gives 0, as does
    // any character at or above 127. Only ASCII below Delete therefore reaches the model.
    if (text.size() != 1 || text[0].unicode() >= delete_character) return 0;
    return text[0].unicode();
}

// Passes each typed character through the model's key handler, which may change or cancel it.
class KeyFilter : public QObject {
  public:
    // The filter is a child of the line edit and is deleted with it. The model it refers to must
    // outlive the edit.
    KeyFilter(TextBox& model, QLineEdit* edit) : QObject(edit), model_(model), edit_(edit) {}

  protected:
    // Returning true swallows the key. A model result of 0 cancels it, an unchanged result lets Qt
    // insert it, and any other result is inserted here in its place. For example, 'a' (97)
    // answered with 'A' (65) puts 'A' at the cursor. Because the original key is swallowed, the
    // new text is written to the model directly.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int ascii = typed_ascii(*static_cast<QKeyEvent*>(event));
        // Keys that move the focus or the cursor never reach the model's handler.
        if (ascii == 0) return false;
        const int result = model_.key_press(ascii);
        if (result == 0) return true;
        if (result == ascii) return false;
        edit_->insert(QString(QChar(result)));
        model_.set_text(edit_->text().toStdString());
        return true;
    }

  private:
    TextBox& model_;
    QLineEdit* edit_;
};

// The application's style, but for the character a password box shows in place of each one
// typed, which is the model's rather than the style's bullet.
class PasswordCharacterStyle : public QProxyStyle {
  public:
    // Proxies the style the application uses now. Parenting to `owner` deletes the proxy with that
    // widget.
    PasswordCharacterStyle(char shown, QObject* owner)
        : QProxyStyle(QApplication::style()->name()), shown_(shown) {
        setParent(owner);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // Every other hint is answered by the proxied style.
        if (hint == SH_LineEdit_PasswordCharacter) return shown_;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

  private:
    char shown_;
};

}  // namespace

QLabel* show_label(Label& model, QWidget* parent, int top_shift) {
    auto* label = new QLabel(parent);
    // Captions hold what users and meters typed, such as a log's location: never markup.
    label->setTextFormat(Qt::PlainText);
    // The alignment is centred horizontally only for Alignment::centre; every other value is left.
    // Both are centred vertically. fit_caption runs after setText so it measures the new caption.
    auto refresh = [&model, label, top_shift] {
        apply_control(model, label, top_shift);
        label->setText(qtext(model.caption()));
        label->setAlignment(
            (model.alignment() == Alignment::centre ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter);
        fit_caption(label);
    };
    // Assigning replaces any earlier hook, so if a model is shown twice, only its last widget
    // follows it.
    model.on_view_update = refresh;
    unhook_on_destroy(model, label);
    refresh();
    return label;
}

QLineEdit* show_text_box(TextBox& model, QWidget* parent, int top_shift) {
    auto* edit = new QLineEdit(parent);
    auto refresh = [&model, edit, top_shift] {
        apply_control(model, edit, top_shift);
        edit->setReadOnly(model.locked());
        // A nonzero password character turns on password echo; 0 shows the text as typed.
        edit->setEchoMode(model.password_char() != 0 ? QLineEdit::Password : QLineEdit::Normal);
        // The style is swapped only when its character differs from the model's. This keeps
        // repeated refreshes from stacking a new proxy style each time.
        if (model.password_char() != 0 &&
            edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit) !=
                model.password_char()) {
            edit->setStyle(new PasswordCharacterStyle(model.password_char(), edit));
        }
        // A max_length of 0 or below means no limit and maps to Qt's own ceiling.
        edit->setMaxLength(model.max_length() > 0 ? model.max_length() : unlimited_length);
        const QString text = qtext(model.text());
        // QLineEdit::setText moves the cursor to the end and clears undo. It is skipped when the
        // text already matches, which is the case when a refresh follows the user's own edit.
        if (edit->text() != text) edit->setText(text);
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, edit);
    edit->installEventFilter(new KeyFilter(model, edit));
    // textEdited fires only for user edits, not for setText in refresh, so writes from the model
    // do not loop back into it.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&model](const QString& text) { model.set_text(text.toStdString()); });
    refresh();
    return edit;
}

QPushButton* show_command_button(CommandButton& model, QWidget* parent, int top_shift) {
    auto* button = new QPushButton(parent);
    // Enter presses the button that has the focus, as on the platform the window comes from.
    button->setAutoDefault(true);
    auto refresh = [&model, button, top_shift] {
        apply_control(model, button, top_shift);
        button->setText(qtext(model.caption()));
        fit_caption(button);
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, button);
    // Enter on a focused button also arrives here as clicked, through auto-default.
    QObject::connect(button, &QPushButton::clicked, button, [&model] { model.click(); });
    refresh();
    return button;
}

QRadioButton* show_option_button(OptionButton& model, QWidget* parent, int top_shift) {
    auto* radio = new QRadioButton(parent);
    auto refresh = [&model, radio, top_shift] {
        apply_control(model, radio, top_shift);
        radio->setText(qtext(model.caption()));
        radio->setChecked(model.value());
        fit_caption(radio);
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, radio);
    // A click only ever sets the value true. The button is cleared only by a refresh from the
    // model.
    QObject::connect(radio, &QRadioButton::clicked, radio, [&model] { model.set_value(true); });
    refresh();
    return radio;
}

QCheckBox* show_check_box(CheckBox& model, QWidget* parent, int top_shift) {
    auto* check = new QCheckBox(parent);
    auto refresh = [&model, check, top_shift] {
        apply_control(model, check, top_shift);
        check->setText(qtext(model.caption()));
        // Any nonzero value shows as checked.
        check->setChecked(model.value() != 0);
        fit_caption(check);
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, check);
    // Qt does not emit clicked for setChecked, so the refresh does not echo back into the model.
    QObject::connect(check, &QCheckBox::clicked, check,
                     [&model](bool checked) { model.set_value(checked ? 1 : 0); });
    refresh();
    return check;
}

QComboBox* show_combo_box(ComboBox& model, QWidget* parent, int top_shift) {
    auto* combo = new QComboBox(parent);
    // NoInsert keeps Enter from adding the typed text to the list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* list = new SelectorListBinding(combo);
    auto show_selection = [&model, combo] {
        // Signals are blocked so that setting the index and the text does not report a change back
        // to the model.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(model.list_index());
        // The edit text is set after the index because choosing an item replaces the edit text.
        // The model's text wins.
        combo->setEditText(qtext(model.text()));
    };
    // refresh leaves the item list alone; only relist rebuilds it, from the model's
    // on_list_update.
    auto refresh = [&model, combo, top_shift, show_selection] {
        apply_control(model, combo, top_shift);
        show_selection();
    };
    auto relist = [&model, combo, list, show_selection] {
        const QSignalBlocker blocker(combo);
        list->show(model);
        show_selection();
    };
    model.on_view_update = refresh;
    model.on_list_update = relist;
    // Two hooks point at this widget, so both are cleared here rather than through
    // unhook_on_destroy.
    QObject::connect(combo, &QObject::destroyed, [&model] {
        model.on_view_update = nullptr;
        model.on_list_update = nullptr;
    });
    // activated is emitted only for a choice the user makes.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [&model](int index) { model.set_list_index(index); });
    // The list is filled before refresh sets the index, so the index has an item to point at.
    relist();
    refresh();
    return combo;
}

QGroupBox* show_frame(Frame& model, QWidget* parent, int top_shift) {
    auto* group = new QGroupBox(parent);
    auto refresh = [&model, group, top_shift] {
        apply_control(model, group, top_shift);
        group->setTitle(qtext(model.caption()));
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, group);
    refresh();
    return group;
}

QTreeView* show_report_list(ReportList& model, QWidget* parent, int top_shift) {
    auto* tree = new QTreeView(parent);
    auto* items = new ReportListModel(model, tree);
    tree->setModel(items);
    tree->setItemDelegate(new ReportCellDelegate(tree));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Stretch stays off because fill_with_last_column sizes the last column itself.
    tree->header()->setStretchLastSection(false);
    auto show_column_widths = [&model, tree] {
        // Column widths come from the model in twips and are converted to pixels, one column per
        // model column.
        for (int k = 0; k < static_cast<int>(model.columns().size()); ++k) {
            tree->setColumnWidth(k, to_pixels(model.columns()[static_cast<std::size_t>(k)].width));
        }
    };
    // The view hook only applies geometry, visibility, state, font and colours. Row and cell
    // changes go through the item hooks below.
    model.on_view_update = [&model, tree, top_shift] { apply_control(model, tree, top_shift); };
    // The item model is told first, so the header has the new column count before the widths are
    // set.
    model.on_columns_update = [items, show_column_widths] {
        items->columns_changed();
        show_column_widths();
    };
    model.on_rows_insert = [items](int first_row, int count) {
        items->rows_inserted(first_row, count);
    };
    model.on_rows_clear = [items] { items->rows_cleared(); };
    model.on_cell_update = [items](int row, int sub_item) { items->cell_changed(row, sub_item); };
    QObject::connect(tree, &QTreeView::clicked, tree,
                     [&model](const QModelIndex& index) { model.item_click(index.row() + 1); });
    // All five hooks point at this tree and are cleared together.
    QObject::connect(tree, &QObject::destroyed, [&model] {
        model.on_view_update = nullptr;
        model.on_columns_update = nullptr;
        model.on_rows_insert = nullptr;
        model.on_rows_clear = nullptr;
        model.on_cell_update = nullptr;
    });
    // fill_with_last_column connects to the tree's item model, so it must come after setModel.
    apply_control(model, tree, top_shift);
    show_column_widths();
    fill_with_last_column(tree);
    return tree;
}

}  // namespace tarvik::qt
