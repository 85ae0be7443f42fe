/*
 * Maps design-time control models, measured in twips, onto Qt widgets: geometry, visibility,
 * enabled state, font and colours. Every font is made in sans_family with the model's size and
 * weight. Helpers also chain the tab order and defer building a page until it is first shown.
 */
#include "qt/control_style.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <utility>

namespace tarvik::qt {

namespace {

const char* const sans_family = "Liberation Sans";

// Parented to the page, so it is deleted with the page. It runs its build function once, on the
// page's first Show event.
class BuildOnFirstShow : public QObject {
  public:
    BuildOnFirstShow(QWidget* page, std::function<void()> build)
        : QObject(page), build_(std::move(build)) {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && build_) {
            // The filter is removed and build_ is emptied before the call, so a Show event raised
            // while building cannot run it again.
            watched->removeEventFilter(this);
            std::exchange(build_, nullptr)();
        }
        // Returns false so the Show event still reaches the page.
        return false;
    }

  private:
    std::function<void()> build_;
};

}  // namespace

int to_pixels(double twips) {
    return static_cast<int>(std::lround(twips / twips_per_pixel));
}

// The top shift is subtracted after conversion, with the top edge clamped at 0.
QRect to_pixels(const TwipsRect& rect, int top_shift) {
    return {to_pixels(rect.left), std::max(0, to_pixels(rect.top) - top_shift),
            to_pixels(rect.width), to_pixels(rect.height)};
}

void set_reading_order(const std::vector<QWidget*>& widgets) {
    // Each widget follows the one before it, so tab order follows the vector from first to last.
    for (std::size_t k = 1; k < widgets.size(); ++k) {
        QWidget::setTabOrder(widgets[k - 1], widgets[k]);
    }
}

void build_on_first_show(QWidget* page, std::function<void()> build) {
    new BuildOnFirstShow(page, std::move(build));
}

QFont to_qfont(const Font& font) {
    QFont qfont(sans_family);
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    return qfont;
}

QFont default_window_font() {
    return to_qfont({"MS Sans Serif", 9.75, false});
}

void apply_control(const Control& model, QWidget* widget, int top_shift) {
    widget->setGeometry(to_pixels(model.rect(), top_shift));
    widget->setVisible(model.visible());
    widget->setEnabled(model.enabled());
    if (model.font()) widget->setFont(to_qfont(*model.font()));
    // The palette is copied, changed for each colour the model sets, and set back once.
    QPalette palette = widget->palette();
    if (const auto& back = model.back_color()) {
        // Window, Base and Button cover plain, input and button backgrounds alike.
        const QColor color(back->red, back->green, back->blue);
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::Button, color);
        // Without auto-fill, many widgets would not paint the Window background colour.
        widget->setAutoFillBackground(true);
    }
    if (const auto& fore = model.fore_color()) {
        const QColor color(fore->red, fore->green, fore->blue);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
    }
    widget->setPalette(palette);
}

}  // namespace tarvik::qt
