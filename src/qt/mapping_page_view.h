#pragma once

class QWidget;

namespace tarvik {
struct MainWindow;
}

namespace tarvik::qt {

// The widgets of tab 3 "User Assignable Mapping" on its page, made when the page is first shown;
// positions on a page count from `top_shift` pixels above it.
void show_mapping_page(MainWindow& w, QWidget* page, int top_shift);

}  // namespace tarvik::qt
