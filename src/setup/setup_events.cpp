#include "setup/setup_events.h"

#include "setup/search_page.h"
#include "setup/setup_page.h"
#include "window/main_window.h"

namespace tarvik {

void bind_setup_events(MainWindow& w) {
    design_setup_page(w);
    design_search_page(w);
    w.read_select.on_click = [&w] { read_select_Click(w); };
    w.Form6.Command1.on_click = [&w] { Form6_Command1_Click(w); };
}

}  // namespace tarvik
