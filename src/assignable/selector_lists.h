#pragma once

namespace tarvik {

struct MainWindow;

// Fill the twenty selectors of tab 3 with the assignable parameter catalogue at start-up:
// rows 1 to 5, 6 to 10, 11 to 15 and 16 to 20.
void load_user_assignable_register(MainWindow& w);
void load_user_assignable_register1(MainWindow& w);
void load_user_assignable_register2(MainWindow& w);
void load_user_assignable_register3(MainWindow& w);

}  // namespace tarvik
