#include "qt/control_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_button.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/option_button.h"
#include "platform/report_list.h"
#include "platform/text_box.h"
#include "qt/control_style.h"

namespace tarvik::qt {

namespace {

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// Passes each typed character through the model's key handler, which may change or cancel it.
class KeyFilter : public QObject {
  public:
    KeyFilter(TextBox& model, QLineEdit* edit) : QObject(edit), model_(model), edit_(edit) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        int ascii = 0;
        if (key->key() == Qt::Key_Backspace) {
            ascii = 8;
        } else if (key->text().size() == 1 && key->text()[0].unicode() < 128 &&
                   key->text()[0].isPrint()) {
            ascii = key->text()[0].unicode();
        } else {
            return false;
        }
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

}  // namespace

QLabel* show_label(Label& model, QWidget* parent, int top_shift) {
    auto* label = new QLabel(parent);
    auto refresh = [&model, label, top_shift] {
        apply_control(model, label, top_shift);
        label->setText(qtext(model.caption()));
        label->setAlignment(
            (model.alignment() == Alignment::centre ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter);
    };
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
        const QString text = qtext(model.text());
        if (edit->text() != text) edit->setText(text);
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, edit);
    edit->installEventFilter(new KeyFilter(model, edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&model](const QString& text) { model.set_text(text.toStdString()); });
    refresh();
    return edit;
}

QPushButton* show_command_button(CommandButton& model, QWidget* parent, int top_shift) {
    auto* button = new QPushButton(parent);
    auto refresh = [&model, button, top_shift] {
        apply_control(model, button, top_shift);
        button->setText(qtext(model.caption()));
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, button);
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
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, radio);
    QObject::connect(radio, &QRadioButton::clicked, radio, [&model] { model.set_value(true); });
    refresh();
    return radio;
}

QCheckBox* show_check_box(CheckBox& model, QWidget* parent, int top_shift) {
    auto* check = new QCheckBox(parent);
    auto refresh = [&model, check, top_shift] {
        apply_control(model, check, top_shift);
        check->setText(qtext(model.caption()));
        check->setChecked(model.value() != 0);
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, check);
    QObject::connect(check, &QCheckBox::clicked, check,
                     [&model](bool checked) { model.set_value(checked ? 1 : 0); });
    refresh();
    return check;
}

QComboBox* show_combo_box(ComboBox& model, QWidget* parent, int top_shift) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto refresh = [&model, combo, top_shift] {
        apply_control(model, combo, top_shift);
        const QSignalBlocker blocker(combo);
        if (combo->count() != static_cast<int>(model.items().size())) {
            combo->clear();
            for (const std::string& item : model.items()) combo->addItem(qtext(item));
        }
        combo->setCurrentIndex(model.list_index());
        combo->setEditText(qtext(model.text()));
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, combo);
    QObject::connect(combo, &QComboBox::activated, combo,
                     [&model](int index) { model.set_list_index(index); });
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

QTreeWidget* show_report_list(ReportList& model, QWidget* parent, int top_shift) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(false);
    tree->header()->setStretchLastSection(false);
    auto relayout = [&model, tree] {
        tree->setColumnCount(static_cast<int>(model.columns().size()));
        QStringList headers;
        for (const ColumnHeader& column : model.columns()) headers << qtext(column.text);
        tree->setHeaderLabels(headers);
        for (int k = 0; k < static_cast<int>(model.columns().size()); ++k) {
            tree->setColumnWidth(k, to_pixels(model.columns()[static_cast<std::size_t>(k)].width));
        }
        tree->clear();
        const int columns = std::max(1, static_cast<int>(model.columns().size()));
        for (int row = 1; row <= static_cast<int>(model.row_count()); ++row) {
            auto* item = new QTreeWidgetItem(tree);
            for (int k = 0; k < columns; ++k) item->setText(k, qtext(model.cell(row, k)));
        }
    };
    auto refresh = [&model, tree, top_shift] { apply_control(model, tree, top_shift); };
    model.on_view_update = refresh;
    model.on_layout_update = relayout;
    model.on_cell_update = [&model, tree](int row, int sub_item) {
        if (QTreeWidgetItem* item = tree->topLevelItem(row - 1)) {
            item->setText(sub_item, qtext(model.cell(row, sub_item)));
        }
    };
    QObject::connect(tree, &QObject::destroyed, [&model] {
        model.on_view_update = nullptr;
        model.on_layout_update = nullptr;
        model.on_cell_update = nullptr;
    });
    refresh();
    relayout();
    return tree;
}

}  // namespace tarvik::qt
