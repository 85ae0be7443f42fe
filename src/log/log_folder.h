#pragma once

#include <string>

namespace tarvik {

struct MainWindow;

// The log folder as the "Location:" box shows it: the folder and its closing separator.
std::string log_folder_text(const MainWindow& w);

}  // namespace tarvik
