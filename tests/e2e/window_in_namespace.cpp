/*
 * Lets a test run a body in a private network namespace and compare what it returns. It also
 * builds the window such a body drives, on Qt's scheduler, clock and socket, with recorded dialogs
 * and a log folder named by process id.
 */
#include "window_in_namespace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "connection/window_events.h"
#include "support/private_network.h"

namespace tarvik::testing {

void expect_in_private_network(const std::function<std::string()>& body,
                               const std::string& expected) {
    const auto run = run_in_private_network([&body] {
        // The Qt application is made inside the namespaced run, before the body builds any window.
        qt_application();
        return body();
    });
    if (run.refused) GTEST_SKIP() << "no private network namespace here: " << *run.refused;
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(run.output, expected);
}

WindowInNamespace::WindowInNamespace(int meter_port)
    : log_folder_(std::filesystem::temp_directory_path() /
                  ("tarvik-namespace-" + std::to_string(::getpid()))),
      w({scheduler_, clock_, dialogs, socket_, {19200, 16200}, log_folder_, log_folder_}) {
    open_main_window(w);
    w.txtPort.set_text(std::to_string(meter_port));
}

WindowInNamespace::~WindowInNamespace() {
    std::filesystem::remove_all(log_folder_);
}

}  // namespace tarvik::testing
