/*
 * Sets up a Qt event loop and a started main window for end-to-end tests. The first call to
 * qt_application builds one QCoreApplication for the whole process, and every later call returns
 * that same object. run_events_until drives that loop in 10 ms slices until a condition holds.
 * Each fixture gets its own temporary log folder and builds the window over its own scheduler,
 * clock, dialogs and socket. On teardown it destroys the window before deleting the folder.
 */
#include "qt_window_fixture.h"

#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>

#include "connection/window_events.h"

namespace tarvik::testing {

namespace {

std::filesystem::path make_log_folder() {
    // The pid keeps parallel test processes apart, and the counter keeps fixtures in one process
    // apart: "tarvik-e2e-4242-0", then "-1".
    static std::atomic<int> counter{0};
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("tarvik-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

QCoreApplication& qt_application() {
    // These are static because QCoreApplication keeps references to argc and argv for as long as
    // it lives.
    static int argc = 1;
    static char name[] = "e2e_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

bool run_events_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The deadline is checked only between slices, so `done` runs at least once and a wait can
        // overrun by up to one slice.
        if (std::chrono::steady_clock::now() > deadline) return false;
        QEventLoop loop;
        // Each slice runs due events and timers for at most 10 ms, then quits so that `done` is
        // checked again.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QtWindowFixture::QtWindowFixture()
    : log_folder(make_log_folder()),
      window(std::make_unique<MainWindow>(MainWindowPorts{scheduler,
                                                          clock,
                                                          dialogs,
                                                          socket,
                                                          {19200, 16200},
                                                          log_folder / "TARVIK_LOG_FILES",
                                                          log_folder / "fallback"})),
      w(*window) {
    open_main_window(w);
}

QtWindowFixture::~QtWindowFixture() {
    // The window goes first so that nothing it owns still uses the log folder when the folder is
    // removed.
    window.reset();
    std::filesystem::remove_all(log_folder);
}

}  // namespace tarvik::testing
