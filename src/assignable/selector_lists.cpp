#include "assignable/selector_lists.h"

#include "window/main_window.h"

namespace tarvik {

void load_user_assignable_register(MainWindow&) {}
void load_user_assignable_register1(MainWindow&) {}
void load_user_assignable_register2(MainWindow&) {}
void load_user_assignable_register3(MainWindow&) {}

}  // namespace tarvik
