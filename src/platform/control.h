#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarvik {

// Positions and sizes are in twips (1/1440 inch), as the window was designed; the view divides
// by 15 for pixels.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Font {
    std::string name;
    double points = 0;
    bool bold = false;
};

// What every control shares: geometry, visibility, enabled state, colours and font. Property
// writes notify the view so the widget follows the model.
class Control {
  public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    bool visible() const { return visible_; }
    void set_visible(bool visible) { update(visible_, visible); }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { update(enabled_, enabled); }

    const TwipsRect& rect() const { return rect_; }
    void set_rect(const TwipsRect& rect);
    void set_width(double width);
    void set_height(double height);

    const std::optional<Rgb>& back_color() const { return back_color_; }
    void set_back_color(Rgb color);
    const std::optional<Rgb>& fore_color() const { return fore_color_; }
    void set_fore_color(Rgb color);
    const std::optional<Font>& font() const { return font_; }
    void set_font(Font font);

    // The view's hook: called after any property of the control changed.
    std::function<void()> on_view_update;

  protected:
    void notify_view() const {
        if (on_view_update) on_view_update();
    }
    template <typename T>
    void update(T& field, const T& value) {
        if (field == value) return;
        field = value;
        notify_view();
    }

  private:
    bool visible_ = true;
    bool enabled_ = true;
    TwipsRect rect_;
    std::optional<Rgb> back_color_;
    std::optional<Rgb> fore_color_;
    std::optional<Font> font_;
};

}  // namespace tarvik
