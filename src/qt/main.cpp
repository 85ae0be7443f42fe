#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <csignal>
#include <exception>
#include <iostream>

#include "connection/start_up.h"
#include "connection/window_events.h"
#include "qt/control_style.h"
#include "qt/font_configuration_preload.h"
#include "qt/main_window_view.h"
#include "qt/qt_clock.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "qt/stop_signals.h"
#include "window/main_window.h"

namespace {

tarvik::ScreenSize screen_size() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.width() * tarvik::qt::twips_per_pixel,
            screen.height() * tarvik::qt::twips_per_pixel};
}

// Message boxes, until a signal ends the program: nobody may be there to close a box then, so
// what the window would say goes to standard error instead.
class ProgramDialogs : public tarvik::Dialogs {
  public:
    void set_parent(QWidget* parent) { boxes_.set_parent(parent); }
    void write_to_standard_error() { to_standard_error_ = true; }

    void warning(const std::string& caption, const std::string& text) override {
        if (to_standard_error_) {
            std::cerr << caption << ": " << text << '\n';
        } else {
            boxes_.warning(caption, text);
        }
    }

  private:
    tarvik::qt::QtDialogs boxes_;
    bool to_standard_error_ = false;
};

// Runs the program; `stopped_by` is the signal that ended it, or 0.
int run(int argc, char** argv, int& stopped_by) {
    const tarvik::qt::FontConfigurationPreload fonts;
    QApplication app(argc, argv);
    tarvik::qt::QtScheduler scheduler;
    tarvik::qt::QtClock clock;
    ProgramDialogs dialogs;
    tarvik::qt::QtSocket socket;
    const std::filesystem::path log_folder =
        std::filesystem::path(QDir::homePath().toStdString()) / "TARVIK_LOG_FILES";
    const std::filesystem::path fallback_log_folder =
        std::filesystem::path(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
        "tarvik" / "TARVIK_LOG_FILES";
    tarvik::MainWindow window(
        {scheduler, clock, dialogs, socket, screen_size(), log_folder, fallback_log_folder});
    try {
        tarvik::open_main_window(window);
    } catch (const std::exception& error) {
        const std::string message = std::string("The window could not be built: ") + error.what();
        std::cerr << message << '\n';
        tarvik::qt::plain_message_box(QMessageBox::Critical, "Power Quality Monitor TARVIK",
                                      QString::fromStdString(message))
            ->exec();
        return 1;
    }
    tarvik::qt::MainWindowView view(window);
    dialogs.set_parent(&view);
    const tarvik::qt::StopSignals stop_signals([&](int signal) {
        stopped_by = signal;
        dialogs.write_to_standard_error();
        tarvik::end_on_stop_signal(window);
        // Not quit(): that closes the windows first, and a close refused for want of a log name
        // would keep the program running.
        QApplication::exit();
    });
    view.showMaximized();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // A terminal or pipe that has gone away only makes writes to it fail: it must not end the
    // program, nor a save under way.
    std::signal(SIGPIPE, SIG_IGN);
    int stopped_by = 0;
    const int status = run(argc, argv, stopped_by);
    if (stopped_by != 0) {
        // Ended by the signal, as far as whoever sent it can tell.
        std::signal(stopped_by, SIG_DFL);
        std::raise(stopped_by);
    }
    return status;
}
