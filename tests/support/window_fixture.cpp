/*
 * Builds, for each test, a main window wired to the fixture's virtual loop as both scheduler and
 * clock, its recording dialogs, scripted socket and screen size, with log files in a fresh folder.
 * It opens the window before the test body runs.
 */
#include "support/window_fixture.h"

#include <unistd.h>
#include <atomic>

#include "connection/start_up.h"
#include "connection/window_events.h"
#include "support/running_saves.h"

namespace tarvik::testing {

// Members start in declaration order: log_folder first, because the ports name paths under it, and
// w binds only after the window exists.
WindowFixture::WindowFixture()
    : log_folder(make_log_folder()),
      window(std::make_unique<MainWindow>(MainWindowPorts{loop, loop, dialogs, socket, screen,
                                                          log_folder / "TARVIK_LOG_FILES",
                                                          log_folder / "fallback"})),
      w(*window) {
    open_main_window(w);
}

WindowFixture::~WindowFixture() {
    // The window goes first so nothing still uses the files when the folder is removed.
    window.reset();
    std::filesystem::remove_all(log_folder);
}

int WindowFixture::close_window() {
    // Form_Unload may set the flag to keep the window open; it starts at 0.
    int cancel = 0;
    Form_Unload(w, cancel);
    return cancel;
}

void WindowFixture::wait_for_saves() {
    finish_running_saves(w);
}

std::filesystem::path WindowFixture::make_log_folder() {
    // The process id keeps apart the folders of test programs running at once, and the atomic
    // counter keeps apart the fixtures within one program.
    static std::atomic<int> counter{0};
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("tarvik-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace tarvik::testing
