#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/control.h"

namespace tarvik::qt {

inline constexpr double twips_per_pixel = 15.0;

int to_pixels(double twips);
QRect to_pixels(const TwipsRect& rect, int top_shift);

// The window's fonts on this system: the Windows sans fonts map to a metric-compatible one.
QFont to_qfont(const Font& font);
QFont default_window_font();

// Geometry, visibility, enabled state, font and colours of the model, applied to the widget.
void apply_control(const Control& model, QWidget* widget, int top_shift);

// Tab moves through the widgets in this order, which is the order a user reads them in: top to
// bottom, left to right as laid out. All are in one window.
void set_reading_order(const std::vector<QWidget*>& widgets);

// Builds a page's widgets when the page is first shown: the window opens on one tab, and start-up
// does not wait for the widgets of the others. The widgets show the models as they are by then.
void build_on_first_show(QWidget* page, std::function<void()> build);

// Unhooks the model from the widget when the widget goes, so later writes reach no dead widget.
template <typename Model>
void unhook_on_destroy(Model& model, QWidget* widget) {
    QObject::connect(widget, &QObject::destroyed, [&model] { model.on_view_update = nullptr; });
}

}  // namespace tarvik::qt
