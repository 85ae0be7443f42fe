#include "qt/mapping_page_view.h"

#include <QEvent>
#include <QGroupBox>
#include <functional>
#include <utility>

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "qt/control_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

namespace {

// Builds a page's widgets when the page is first shown. Twenty editable selectors cost more to
// make than every table of the window, and the window opens on another tab: start-up does not
// wait for them. The widgets show the model as it is by then.
class BuildOnFirstShow : public QObject {
  public:
    BuildOnFirstShow(QWidget* page, std::function<void()> build)
        : QObject(page), build_(std::move(build)) {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && build_) {
            watched->removeEventFilter(this);
            std::exchange(build_, nullptr)();
        }
        return false;
    }

  private:
    std::function<void()> build_;
};

void build_mapping_page(MainWindow& w, QWidget* page, int top_shift) {
    QWidget* frame = show_frame(w.Frame3, page, top_shift);
    for (int row = 1; row <= mapping_row_count; ++row) {
        show_check_box(row_check_box(w, row), frame);
        show_label(row_caption(w, row), frame);
        show_combo_box(row_selector(w, row), frame);
    }
    show_command_button(w.read, frame);
    show_command_button(w.write, frame);
}

}  // namespace

void show_mapping_page(MainWindow& w, QWidget* page, int top_shift) {
    new BuildOnFirstShow(page, [&w, page, top_shift] { build_mapping_page(w, page, top_shift); });
}

}  // namespace tarvik::qt
