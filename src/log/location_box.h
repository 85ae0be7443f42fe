#pragma once

namespace tarvik {

struct MainWindow;

// Change handler of the "Location:" box: from now on CONNECT keeps the name it holds.
void excel_address_Change(MainWindow& w);

}  // namespace tarvik
