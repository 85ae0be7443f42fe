#include "qt/mapping_page_view.h"

#include "qt/control_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

void show_mapping_page(MainWindow&, QWidget*, int) {}

}  // namespace tarvik::qt
