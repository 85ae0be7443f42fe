#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "qt/qt_clock.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "support/recording_dialogs.h"
#include "window/main_window.h"

namespace tarvik::testing {

// The process's Qt application: an event loop, no widgets.
QCoreApplication& qt_application();

// Runs Qt's event loop until `done` holds or `timeout` passes; true when it held.
bool run_events_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// A started main window on Qt's event loop, the Qt socket and the system clock, with a
// temporary log folder; message boxes are recorded.
class QtWindowFixture : public ::testing::Test {
  protected:
    QtWindowFixture();
    ~QtWindowFixture() override;

    QCoreApplication& application = qt_application();
    std::filesystem::path log_folder;
    qt::QtScheduler scheduler;
    qt::QtClock clock;
    qt::QtSocket socket;
    RecordingDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    MainWindow& w;
};

}  // namespace tarvik::testing
