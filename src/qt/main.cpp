#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <exception>
#include <iostream>

#include "connection/window_events.h"
#include "qt/control_style.h"
#include "qt/main_window_view.h"
#include "qt/qt_clock.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "window/main_window.h"

namespace {

tarvik::ScreenSize screen_size() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.width() * tarvik::qt::twips_per_pixel,
            screen.height() * tarvik::qt::twips_per_pixel};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarvik::qt::QtScheduler scheduler;
    tarvik::qt::QtClock clock;
    tarvik::qt::QtDialogs dialogs;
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
        QMessageBox::critical(nullptr, "Power Quality Monitor TARVIK",
                              QString::fromStdString(message));
        return 1;
    }
    tarvik::qt::MainWindowView view(window);
    dialogs.set_parent(&view);
    view.showMaximized();
    return QApplication::exec();
}
