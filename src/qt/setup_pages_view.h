#pragma once

class QWidget;

namespace tarvik {
struct MainWindow;
}

namespace tarvik::qt {

// The widgets of tab 0 "Read/Write (4x)" and tab 2 "Search Devices" on their pages; positions
// on a page count from `top_shift` pixels above it.
void show_setup_page(MainWindow& w, QWidget* page, int top_shift);
void show_search_page(MainWindow& w, QWidget* page, int top_shift);

}  // namespace tarvik::qt
