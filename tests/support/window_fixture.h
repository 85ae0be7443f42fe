#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

namespace tarvik::testing {

// A started main window on virtual time, a scripted socket and a temporary log folder.
class WindowFixture : public ::testing::Test {
  protected:
    WindowFixture();
    ~WindowFixture() override;

    // What closing the window does; returns the cancel flag Form_Unload leaves (1: stays open).
    int close_window();
    // Lets the saves of log files started so far finish, the one that closes a log among them.
    void wait_for_saves();

    static constexpr ScreenSize screen{19200, 16200};

    std::filesystem::path log_folder;
    VirtualLoop loop;
    RecordingDialogs dialogs;
    ScriptedSocket socket;
    std::unique_ptr<MainWindow> window;
    MainWindow& w;

  private:
    static std::filesystem::path make_log_folder();
};

}  // namespace tarvik::testing
