// The floor the program's start-up is held to: a maximized Qt window showing one label, built
// the same way as the program. start_up_race races them.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Power Quality Monitor TARVIK Ver 1.00");
    window.setCentralWidget(new QLabel("Power Quality Monitor TARVIK"));
    // Without a window manager to maximize it, a window takes the screen's size itself, as the
    // program's does.
    window.resize(window.screen()->size());
    window.showMaximized();
    return QApplication::exec();
}
