#pragma once

namespace tarvik {

struct MainWindow;

// Gives the update up: nothing more of it is awaited, and its windows close.
void forget_network_update(MainWindow& w);

}  // namespace tarvik
