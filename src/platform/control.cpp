/*
 * The geometry, colour and font setters store the value and notify the view every time, with no
 * equality check, unlike the setters built on update.
 */
#include "platform/control.h"

#include <utility>

namespace tarvik {

void Control::set_rect(const TwipsRect& rect) {
    rect_ = rect;
    notify_view();
}

void Control::set_width(double width) {
    rect_.width = width;
    notify_view();
}

void Control::set_height(double height) {
    rect_.height = height;
    notify_view();
}

void Control::set_back_color(Rgb color) {
    back_color_ = color;
    notify_view();
}

void Control::set_fore_color(Rgb color) {
    fore_color_ = color;
    notify_view();
}

void Control::set_font(Font font) {
    font_ = std::move(font);
    notify_view();
}

}  // namespace tarvik
