/*
 * Checks, on two screen sizes, that every caption in the main window and in the test listener
 * window fits its widget. cut_captions asks the Qt style for the rectangle each kind of widget
 * draws its caption in. It then measures the text with the widget's font and reports any caption
 * wider than that rectangle, or whose ink lies above or below the widget. Tab bars are judged
 * against their size hint instead. The fixture shows every page and small window first, so each
 * one has been laid out before it is measured.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <cmath>
#include <memory>
#include <string>

#include "qt/main_window_test.h"
#include "qt/qt_listening_socket.h"
#include "qt/test_listener_view.h"
#include "window/test_listener_window.h"

namespace tarvik {
namespace {

// Names a widget by its window title and class, so a failure line points at it.
QString where(const QWidget& widget) {
    return widget.window()->windowTitle() + " / " + widget.metaObject()->className();
}

// Width of a caption as the style draws it, the access key's "&" not counted.
int caption_width(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// Every caption the widget shows that its place does not hold whole, each as a readable line.
// A caption is drawn in its room, centred on the room's middle line; ink outside the widget is
// clipped, and a caption wider than its room runs over the widget's frame or out of it.
QStringList cut_captions(const QWidget& widget) {
    QStringList cut;
    auto check = [&](const QString& text, const QRect& room) {
        if (text.isEmpty()) return;
        const QFontMetrics metrics = widget.fontMetrics();
        const int width = caption_width(widget, text);
        // Centres the line in the room, then adds the ascent to get the baseline. For example, a
        // room starting at 4 and 20 high, with a line height of 16 and an ascent of 12, gives 4 +
        // 2 + 12 = 18.
        const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        // The tight box is measured from the baseline, so moving it down by the baseline gives the
        // ink's rows within the widget.
        const QRect ink = metrics.tightBoundingRect(text).translated(0, baseline);
        if (width > room.width() || ink.top() < 0 || ink.bottom() >= widget.height()) {
            cut << QString("%1 \"%2\": needs %3 across, has %4; ink from %5 to %6 of %7 down")
                       .arg(where(widget), text)
                       .arg(width)
                       .arg(room.width())
                       .arg(ink.top())
                       .arg(ink.bottom())
                       .arg(widget.height());
        }
    };
    const QStyle& style = *widget.style();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const int margin = label->margin();
        // The label's own margin is taken off every side of its contents rectangle.
        check(label->text(), label->contentsRect().adjusted(margin, margin, -margin, -margin));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            contents = QStyle::SE_PushButtonContents;
            // The option is told the button is auto-default so that the style's contents rectangle
            // matches how this button is drawn.
            if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        check(button->text(), style.subElementRect(contents, &option, button));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The option carries the group box's title and alignment, so the style places the label
        // rectangle where the title is painted.
        option.textAlignment = group->alignment();
        check(group->title(),
              style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group));
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        // A tab bar is judged as a whole: if it is narrower than the width it asks for, that
        // counts as cut.
        if (tabs->width() < tabs->sizeHint().width()) {
            cut << QString("%1: the tabs need %2, have %3")
                       .arg(where(widget))
                       .arg(tabs->sizeHint().width())
                       .arg(tabs->width());
        }
    } else if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
        const int margin = style.pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int k = 0; k < header->count(); ++k) {
            const QString text = header->model()->headerData(k, Qt::Horizontal).toString();
            // Each section's room is its width less the header margin on both sides, and the full
            // height of the header.
            check(text, {0, 0, header->sectionSize(k) - 2 * margin, header->height()});
        }
    }
    return cut;
}

// The cut captions in the window, one a line; empty when there are none.
std::string cut_captions_in(const QWidget& window) {
    QStringList cut;
    // findChildren walks every descendant, so captions inside nested pages and group boxes are
    // checked too.
    for (const QWidget* widget : window.findChildren<QWidget*>()) cut << cut_captions(*widget);
    return cut.join('\n').toStdString();
}

// The window as a user finds it on a screen of this size, every page built and every small
// window open.
class CaptionsOnAScreen : public testing::MainWindowTest,
                          public ::testing::WithParamInterface<ScreenSize> {
  protected:
    CaptionsOnAScreen() : MainWindowTest(GetParam()) {
        view.show();
        // Showing each tab in turn lays every page out at least once.
        for (int tab = 0; tab < view.tabs()->count(); ++tab) view.tabs()->setCurrentIndex(tab);
        // Runs the virtual loop for a second so work queued on it is done before the small windows
        // open.
        loop.advance(1000);
        model.Form6.form.set_visible(true);
        model.Form3.form.set_visible(true);
        model.Form4.form.set_visible(true);
        listener_window->show();
        // Handles pending events so the newly shown windows are laid out before they are measured.
        QApplication::processEvents();
    }

    qt::QtListeningSocket listening_socket;
    TestListenerWindow listener{listening_socket};
    std::unique_ptr<QWidget> listener_window{qt::show_test_listener_window(listener)};
};

TEST_P(CaptionsOnAScreen, EveryCaptionShowsWhole) {
    EXPECT_EQ(cut_captions_in(view), "");
    EXPECT_EQ(cut_captions_in(*listener_window), "");
}

TEST_P(CaptionsOnAScreen, TheCaptionsTheProgramWritesShowWhole) {
    // A caption set while the program runs must fit as well; here it is the longer text the
    // connect button takes.
    model.cmdConnect.set_caption("DISCONNECT");
    EXPECT_EQ(cut_captions_in(view), "");
}

// Sizes are given in twips, 15 to a pixel, so these are 1920x1080 and 1366x768; the naming lambda
// turns them back into pixels for the test names.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, CaptionsOnAScreen,
                         ::testing::Values(ScreenSize{1920 * 15.0, 1080 * 15.0},
                                           ScreenSize{1366 * 15.0, 768 * 15.0}),
                         [](const ::testing::TestParamInfo<ScreenSize>& screen) {
                             return std::to_string(std::lround(screen.param.width_twips / 15)) +
                                    "x" +
                                    std::to_string(std::lround(screen.param.height_twips / 15));
                         });

}  // namespace
}  // namespace tarvik
