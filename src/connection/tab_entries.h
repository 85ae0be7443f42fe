#pragma once

namespace tarvik {

struct MainWindow;

// Entering tab 1, 4, 5, 6 or 7.
void enter_measurement_tab(MainWindow& w, int tab);

// Entering tab 0 "Read/Write (4x)", tab 2 "Search Devices" and tab 3 "User Assignable Mapping".
void enter_setup_page(MainWindow& w);
void enter_search_page(MainWindow& w);
void enter_mapping_page(MainWindow& w);

}  // namespace tarvik
