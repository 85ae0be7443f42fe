/*
 * Paints report-list cells, sending any cell that is not a plain one-line, left-aligned text to
 * QStyledItemDelegate::paint. For a plain cell it lays the text out once with QTextLayout, works
 * out the text rectangle from the focus-frame margins and the cell's alignment, picks the palette
 * group from the enabled and active states, and draws the text clipped to the cell. A text too
 * wide for its rectangle is elided with the cell's elide mode and laid out a second time.
 */
#include "qt/report_cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tarvik::qt {

namespace {

// True only when nothing but the text needs drawing: no selection, focus, editing or hover state,
// no wrapping, check box or icon, no background brush, and left alignment after mirroring for the
// layout direction.
bool plain_text_cell(const QStyleOptionViewItem& cell) {
    const QStyle::State drawn_states = QStyle::State_Selected | QStyle::State_HasFocus |
                                       QStyle::State_Editing | QStyle::State_MouseOver;
    const QStyleOptionViewItem::ViewItemFeatures laid_out_otherwise =
        QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator |
        QStyleOptionViewItem::HasDecoration;
    // visualAlignment turns leading and trailing alignment into left or right for the cell's
    // direction, and only the horizontal bits are kept for the test.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(cell.direction, cell.displayAlignment) &
        (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
    // A line separator makes several lines; U+009C separates the variants of an elided text.
    return !(cell.state & drawn_states) && !(cell.features & laid_out_otherwise) &&
           cell.backgroundBrush.style() == Qt::NoBrush && horizontal == Qt::AlignLeft &&
           !cell.text.contains(QChar::LineSeparator) && !cell.text.contains(QChar(0x9c));
}

}  // namespace

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    // initStyleOption fills in the text, font, alignment and features from the model, and
    // plain_text_cell judges the cell by those.
    initStyleOption(&cell, index);
    if (!plain_text_cell(cell)) {
        // The original option is handed on, since the base paint fills in its own copy.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A plain cell with no text has nothing to draw at all.
    if (cell.text.isEmpty()) return;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();

    QTextOption text_option;
    // ManualWrap keeps the text on one line; a line separator would have sent the cell to the
    // standard delegate.
    text_option.setWrapMode(QTextOption::ManualWrap);
    text_option.setTextDirection(cell.direction);
    text_option.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(text_option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(cell.rect.width());
    layout.endLayout();

    // The text's place in the cell: its own size within the cell, aligned, less the margins.
    const int size_margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, widget) + 1;
    const int text_margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The natural width is rounded up and both margins added: a 40.3 pixel text with 2 pixel
    // margins takes 41 + 4 = 45 pixels.
    const QSize text_size(static_cast<int>(std::ceil(line.naturalTextWidth())) + 2 * size_margin,
                          static_cast<int>(std::ceil(line.height())));
    // boundedTo keeps the rectangle inside the cell before it is aligned and then inset by the
    // margins on both sides.
    const QRect text_rect = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                                text_size.boundedTo(cell.rect.size()), cell.rect)
                                .adjusted(text_margin, 0, -text_margin, 0);
    // Only the vertical position is taken from this: a 16 pixel line in a 24 pixel vertically
    // centred cell starts 4 pixels down.
    const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                        layout.boundingRect().size().toSize(), text_rect)
                        .top();

    // Disabled wins; an enabled cell in an inactive window uses the Inactive group, otherwise
    // Normal.
    QPalette::ColorGroup group =
        cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    painter->save();
    // The clip keeps text wider than the cell from spilling into its neighbours.
    painter->setClipRect(cell.rect);
    painter->setPen(cell.palette.color(group, QPalette::Text));
    const QPointF position(text_rect.x(), top);
    // Left-aligned, a line that fits is drawn the same whatever its width.
    if (line.naturalTextWidth() <= text_rect.width()) {
        layout.draw(painter, position);
    } else {
        // Elided to the text rectangle's width rather than the cell's, so the margins stay clear.
        QTextLayout elided(
            QFontMetrics(cell.font).elidedText(cell.text, cell.textElideMode, text_rect.width()),
            cell.font);
        elided.setTextOption(text_option);
        elided.beginLayout();
        elided.createLine().setLineWidth(text_rect.width());
        elided.endLayout();
        elided.draw(painter, position);
    }
    painter->restore();
}

}  // namespace tarvik::qt
