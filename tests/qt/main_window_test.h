#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "connection/window_events.h"
#include "qt/main_window_view.h"
#include "qt/qt_test_application.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

namespace tarvik::testing {

// The opened main window and its real Qt view, on virtual time and a scripted socket, on a
// screen of the size given; nothing is shown until a test shows it.
class MainWindowTest : public ::testing::Test {
  protected:
    explicit MainWindowTest(ScreenSize screen = {19200, 16200})
        : model{{loop, loop, dialogs, socket, screen, "/tmp/unused-log-folder",
                 "/tmp/unused-log-folder"}} {}

    static MainWindow& opened(MainWindow& window) {
        open_main_window(window);
        return window;
    }

    QApplication& application = qt_widget_application();
    VirtualLoop loop;
    RecordingDialogs dialogs;
    ScriptedSocket socket;
    MainWindow model;
    qt::MainWindowView view{opened(model)};
};

}  // namespace tarvik::testing
