#pragma once

#include <QApplication>

namespace tarvik::testing {

// The process's one Qt application for widget tests, made on first use and kept to the end.
inline QApplication& qt_widget_application() {
    static int argc = 1;
    static char name[] = "view-test";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace tarvik::testing
