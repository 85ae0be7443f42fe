#pragma once

#include <string>

namespace tarvik {

struct MainWindow;

// The button reads "DISCONNECT": monitoring was started by CONNECT and not stopped since.
bool monitoring_engaged(const MainWindow& w);

// The status line of the measurement tabs (it sits on tab 1's page): shown with `text`.
void show_measurement_status(MainWindow& w, const std::string& text);

}  // namespace tarvik
