#pragma once

class QWidget;

namespace tarvik {
struct TestListenerWindow;
}

namespace tarvik::qt {

// The test listener window "Form2" over its model, a window of its own; it shows and hides as
// its model says. Nothing in the program opens it.
QWidget* show_test_listener_window(TestListenerWindow& form, QWidget* owner = nullptr);

}  // namespace tarvik::qt
