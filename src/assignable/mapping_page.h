#pragma once

namespace tarvik {

struct MainWindow;

// Entering tab 3 "User Assignable Mapping": the socket is made ready for the page's requests.
void enter_mapping_page(MainWindow& w);

// Binds the handlers of tab 3's controls, once, when the window is built.
void bind_mapping_events(MainWindow& w);

}  // namespace tarvik
