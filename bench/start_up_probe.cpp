// Starts as the program does and writes one byte to standard output once its first window is on
// the screen and painted, then waits to be ended. "empty" shows an empty Qt main window instead
// of the program's, for comparison, and "one-line" one that shows a single line of text. The
// start-up benchmark times it from its launch to that byte.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstring>
#include <memory>

#include "connection/window_events.h"
#include "qt/main_window_view.h"
#include "qt/qt_clock.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
    const bool empty = argc > 1 && std::strcmp(argv[1], "empty") == 0;
    const bool one_line = argc > 1 && std::strcmp(argv[1], "one-line") == 0;
    QApplication app(argc, argv);
    tarvik::qt::QtScheduler scheduler;
    tarvik::qt::QtClock clock;
    tarvik::qt::QtDialogs dialogs;
    tarvik::qt::QtSocket socket;
    std::unique_ptr<tarvik::MainWindow> model;
    std::unique_ptr<QMainWindow> window;
    if (empty || one_line) {
        window = std::make_unique<QMainWindow>();
        if (one_line) window->setCentralWidget(new QLabel("Power Quality Monitor TARVIK"));
    } else {
        model = std::make_unique<tarvik::MainWindow>(tarvik::MainWindowPorts{
            scheduler, clock, dialogs, socket, {28800, 16200}, "/tmp/unused", "/tmp/unused"});
        tarvik::open_main_window(*model);
        window = std::make_unique<tarvik::qt::MainWindowView>(*model);
    }
    window->resize(1920, 1080);
    window->show();
    // Runs once the events of the show, its first paint among them, have been handled.
    QTimer::singleShot(0, [] {
        const char ready = '!';
        if (::write(STDOUT_FILENO, &ready, 1) != 1) QApplication::exit(1);
    });
    return QApplication::exec();
}
