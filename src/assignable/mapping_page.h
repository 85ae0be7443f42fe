#pragma once

namespace tarvik {

struct MainWindow;

// Entering tab 3 "User Assignable Mapping": every row unticked and empty, and the socket made
// ready for the page's requests.
void enter_mapping_page(MainWindow& w);

// Gives tab 3's controls their design state and binds their handlers, once, when the window is
// built (before start-up fills the selectors).
void bind_mapping_events(MainWindow& w);

}  // namespace tarvik
