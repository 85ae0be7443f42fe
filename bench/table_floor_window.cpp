// The second floor for the program's start-up: a maximized Qt window showing only the table the
// program opens on, tab 7's, at its size, in its font, columns and texts, made the plainest Qt
// way (a tree view over a standard item model, painted by the standard delegate). What it takes
// beyond floor_window is what showing that table takes. start_up_race races it with the program.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>

#include "connection/window_events.h"
#include "platform/report_list.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

namespace {

constexpr double twips_per_pixel = 15.0;

int pixels(double twips) {
    return static_cast<int>(twips / twips_per_pixel + 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    tarvik::testing::VirtualLoop loop;
    tarvik::testing::RecordingDialogs dialogs;
    tarvik::testing::ScriptedSocket socket;
    tarvik::MainWindow model({loop,
                              loop,
                              dialogs,
                              socket,
                              {screen.width() * twips_per_pixel, screen.height() * twips_per_pixel},
                              "/tmp/unused",
                              "/tmp/unused"});
    tarvik::open_main_window(model);
    const tarvik::ReportList& list = model.ListView6;

    const int rows = static_cast<int>(list.row_count());
    const int columns = static_cast<int>(list.columns().size());
    QStandardItemModel cells(rows, columns);
    QStringList headings;
    for (const auto& column : list.columns()) headings << QString::fromStdString(column.text);
    cells.setHorizontalHeaderLabels(headings);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            cells.setItem(row, column,
                          new QStandardItem(QString::fromStdString(list.cell(row + 1, column))));
        }
    }

    QMainWindow window;
    auto* surface = new QWidget;
    window.setCentralWidget(surface);
    auto* table = new QTreeView(surface);
    QFont font("Liberation Sans");
    font.setPointSizeF(list.font()->points);
    font.setBold(list.font()->bold);
    table->setFont(font);
    table->setModel(&cells);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    for (int column = 0; column < columns; ++column) {
        table->setColumnWidth(column,
                              pixels(list.columns()[static_cast<std::size_t>(column)].width));
    }
    const tarvik::TwipsRect place = list.rect();
    table->setGeometry(pixels(place.left), pixels(place.top), pixels(place.width),
                       pixels(place.height));
    window.resize(screen);
    window.showMaximized();
    return QApplication::exec();
}
