#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

// The real program run on an X server of the test's own and driven by the X input helper, as a
// user at its window would.
namespace tarvik::testing {

// The X input helper's exit status when this machine can make no X input.
inline constexpr int x_input_unavailable = 2;

// A private X server, for the real program's window; no display when Xvfb cannot run here.
class XServer {
  public:
    explicit XServer(const std::filesystem::path& log);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    std::optional<ChildProcess> server_;
    std::string display_;
};

// Where the real program draws its controls: the window model places them.
class WindowLayout {
  public:
    WindowLayout();

    // The centre of a control of the connection bar.
    std::string centre(const Control& control) const;
    // A point on the first tab's caption.
    std::string first_tab() const;
    // The button of an option button in a frame of a tab page.
    std::string option_button(const Control& option, const Control& frame) const;
    const MainWindow& model() const { return model_; }

  private:
    VirtualLoop loop_;
    RecordingDialogs dialogs_;
    ScriptedSocket socket_;
    MainWindow model_{{loop_, loop_, dialogs_, socket_, {19200, 16200}, "", ""}};
};

// What "Location:" holds when CONNECT is pressed: the name CONNECT generates, nothing (the user
// emptied it) or the log folder alone. With the last two, closing the window asks for a name.
enum class Box { generated_name, emptied, log_folder_only };

// The X input helper's command line that sets "Location:" as `box` says, types 127.0.0.1 and the
// meter's port, goes to tab 1 (answering its reminder) and presses CONNECT.
std::vector<std::string> connect_on_tab_1(const WindowLayout& layout, int port, Box box,
                                          const std::filesystem::path& log_folder);

// The program's home folder, its log folder inside it and what the program's environment needs
// to use them and show its window on `display`.
struct ProgramHome {
    explicit ProgramHome(const std::filesystem::path& home);

    std::map<std::string, std::string> environment(const std::string& display) const;
    // The workbooks in `place`.
    static std::vector<std::filesystem::path> logs_in(const std::filesystem::path& place);

    std::filesystem::path home;
    std::filesystem::path log_folder;
    std::filesystem::path fallback_folder;
};

}  // namespace tarvik::testing
