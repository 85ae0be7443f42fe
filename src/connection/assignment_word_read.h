#pragma once

namespace tarvik {

struct MainWindow;

// Starts Timer5 at its 50 ms pace: the next tick that finds nothing outstanding reads the words.
void start_assignment_word_read(MainWindow& w);

// Any outcome of the assignment-word read ends it: while monitoring runs the poll tick goes on
// whether or not the words came (with no assignments when they did not); on tab 7, whose mapped
// values need them, a read that failed is asked again a second later while the tab's mapped tick
// runs, before CONNECT as after. After DISCONNECT a failed read is not asked again.
void end_assignment_word_read(MainWindow& w, bool words_read);

// Tab 7 is left: a failed read's retry, which only its mapped values need, is not made.
void stop_assignment_word_retry(MainWindow& w);

}  // namespace tarvik
