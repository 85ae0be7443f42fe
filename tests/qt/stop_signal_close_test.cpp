#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "connection/window_events.h"
#include "qt/main_window_view.h"
#include "qt/qt_test_application.h"
#include "qt/stop_signals.h"
#include "support/recording_dialogs.h"
#include "support/running_saves.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::read_xls;
using testing::XlsRow;

// Monitoring on tab 1 in a shown window, its log kept on disk.
class StopSignalClose : public ::testing::Test {
  protected:
    StopSignalClose() {
        model.SSTab1.set_tab(tab_read_only_3x);
        model.txtHost.set_text("127.0.0.1");
        model.cmdConnect.click();
        loop.advance(1000);
        testing::finish_running_saves(model);
        view.show();
    }
    ~StopSignalClose() override { std::filesystem::remove_all(folder); }

    static MainWindow& opened(MainWindow& window) {
        open_main_window(window);
        return window;
    }

    QApplication& application = testing::qt_widget_application();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarvik-stop-signal-" + std::to_string(::getpid()));
    testing::VirtualLoop loop;
    testing::RecordingDialogs dialogs;
    testing::ScriptedSocket socket;
    MainWindow model{{loop, loop, dialogs, socket, {19200, 16200}, folder, folder / "fallback"}};
    qt::MainWindowView view{opened(model)};
};

// A user closing the window with the "Location:" box emptied is asked for a name first; a stop
// signal cannot wait for one.
TEST_F(StopSignalClose, EndsAndSavesTheLogWhereItIsKeptWhenTheCloseIsRefused) {
    // The log's path is taken from the Location box before it is emptied. Emptying the box makes
    // the close refused, yet the log must still end up at the kept path.
    const std::filesystem::path kept = model.excel_address.text();
    ASSERT_TRUE(std::filesystem::exists(kept));
    model.excel_address.set_text("");

    qt::close_on_stop_signal(view, model);

    EXPECT_TRUE(view.isVisible()) << "the close itself was refused";
    EXPECT_EQ(model.log.log_workbook, nullptr);
    EXPECT_EQ(read_xls(kept).row(0, 6), (XlsRow{"Connection Termination Timing"}));
}

}  // namespace
}  // namespace tarvik
