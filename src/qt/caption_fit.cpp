/*
 * Widens Qt labels and buttons whose caption is cut off. Each overload measures the width its
 * caption needs and passes it to widen. widen only ever grows a widget and leaves it alone when
 * the width already fits. For a centred caption it also moves the left edge by half the growth.
 */
#include "qt/caption_fit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace tarvik::qt {

namespace {

void widen(QWidget* widget, int needed_width, bool centred) {
    const QRect place = widget->geometry();
    const int missing = needed_width - place.width();
    if (missing <= 0) return;
    // The left edge is clamped at 0. With width 80, needed width 100 and left 50, missing is 20,
    // so the widget moves to 40 and becomes 100 wide.
    const int left = centred ? std::max(0, place.left() - missing / 2) : place.left();
    widget->setGeometry(left, place.top(), needed_width, place.height());
}

}  // namespace

void fit_caption(QLabel* label) {
    if (label->text().isEmpty()) return;
    widen(label, label->sizeHint().width(), (label->alignment() & Qt::AlignHCenter) != 0);
}

void fit_caption(QAbstractButton* button) {
    if (button->text().isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Check boxes and any other button use the check box contents rectangle; radio and push
    // buttons override it below.
    QStyle::SubElement caption_room = QStyle::SE_CheckBoxContents;
    bool centred = false;
    if (qobject_cast<QRadioButton*>(button)) caption_room = QStyle::SE_RadioButtonContents;
    if (const auto* push = qobject_cast<QPushButton*>(button)) {
        caption_room = QStyle::SE_PushButtonContents;
        centred = true;
        // The auto-default flag goes into the option so the style measures the same contents
        // rectangle it uses when painting this button.
        if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    // Everything outside room is the button's frame and indicator. The needed width is therefore
    // the caption plus that frame: width 100, room 80 and caption 95 give 115.
    const int room = button->style()->subElementRect(caption_room, &option, button).width();
    // TextShowMnemonic keeps the '&' marker out of the measured width.
    const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    widen(button, caption + button->width() - room, centred);
}

}  // namespace tarvik::qt
