#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <string>

#include "qt/qt_clock.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "qt_window_fixture.h"
#include "support/recording_dialogs.h"
#include "window/main_window.h"

namespace tarvik::testing {

// Runs `body` in a private network namespace (see run_in_private_network), under the Qt
// application of the process made for it, and expects it to return `expected`; skips the test
// where no namespace can be made.
void expect_in_private_network(const std::function<std::string()>& body,
                               const std::string& expected);

// A window on Qt's event loop and real sockets, for a body run in a private network namespace,
// with the meter's port in the connection bar; message boxes are recorded.
class WindowInNamespace {
  public:
    explicit WindowInNamespace(int meter_port);
    ~WindowInNamespace();
    WindowInNamespace(const WindowInNamespace&) = delete;
    WindowInNamespace& operator=(const WindowInNamespace&) = delete;

  private:
    std::filesystem::path log_folder_;
    QCoreApplication& application_ = qt_application();
    qt::QtScheduler scheduler_;
    qt::QtClock clock_;
    qt::QtSocket socket_;

  public:
    RecordingDialogs dialogs;
    MainWindow w;
};

}  // namespace tarvik::testing
