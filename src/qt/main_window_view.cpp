/*
 * Builds the main window from the MainWindow model. A grey surface holds the connection bar and
 * the tab widget, small windows are added, and the window takes the model's size. Each tab page
 * starts empty, and its controls are made by build_on_first_show when the page is first shown. The
 * current tab flows both ways between the tab widget and SSTab1. Closing asks the model through
 * Form_Unload, which may refuse.
 */
#include "qt/main_window_view.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <functional>
#include <utility>

#include "connection/start_up.h"
#include "qt/control_style.h"
#include "qt/control_views.h"
#include "qt/mapping_page_view.h"
#include "qt/setup_pages_view.h"
#include "qt/small_windows_view.h"
#include "window/main_window.h"

namespace tarvik::qt {

MainWindowView::MainWindowView(MainWindow& model) : model_(model) {
    setWindowTitle(QString::fromStdString(model.caption));
    setFont(default_window_font());
    auto* surface = new QWidget(this);
    QPalette palette = surface->palette();
    // Auto-fill makes the surface paint this grey behind every control.
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    surface->setPalette(palette);
    surface->setAutoFillBackground(true);
    setCentralWidget(surface);
    build_connection_bar(surface);
    build_tabs(surface);
    show_small_windows(model, this);
    // The model keeps its window size in twips.
    resize(to_pixels(model.window_rect.width), to_pixels(model.window_rect.height));
}

void MainWindowView::build_connection_bar(QWidget* surface) {
    MainWindow& w = model_;
    show_label(w.Label1, surface);
    QWidget* host = show_text_box(w.txtHost, surface);
    show_label(w.Label2, surface);
    QWidget* port = show_text_box(w.txtPort, surface);
    QWidget* connect = show_command_button(w.cmdConnect, surface);
    show_label(w.Label3, surface);
    show_label(w.excel_label, surface);
    QWidget* location = show_text_box(w.excel_address, surface);
    // Only the input widgets are ordered; the labels take no focus.
    set_reading_order({host, port, connect, location});
    show_label(w.Label36, surface);
    show_label(w.lbldate, surface);
    show_label(w.Label37, surface);
    show_label(w.lbltime, surface);
    show_option_button(w.normal_data, surface);
    show_option_button(w.mapped_data, surface);
}

void MainWindowView::build_tabs(QWidget* surface) {
    MainWindow& w = model_;
    tabs_ = new QTabWidget(surface);
    for (const std::string& caption : w.SSTab1.captions()) {
        // Pages start without a parent; addTab reparents them to the tab widget.
        tabs_->addTab(new QWidget, QString::fromStdString(caption));
    }
    // Set before currentChanged is connected, so this first selection is not written back to the
    // model.
    tabs_->setCurrentIndex(w.SSTab1.tab());
    auto refresh = [this] {
        apply_control(model_.SSTab1, tabs_, 0);
        // The tab moves only when the model's tab differs from the one shown.
        if (tabs_->currentIndex() != model_.SSTab1.tab())
            tabs_->setCurrentIndex(model_.SSTab1.tab());
    };
    w.SSTab1.on_view_update = refresh;
    unhook_on_destroy(w.SSTab1, tabs_);
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_,
                     [this](int index) { model_.SSTab1.set_tab(index); });
    refresh();

    // The shift is measured once, here, from the tab bar's size hint, and every page uses the same
    // value.
    const int shift = page_top_shift();
    // Each page gets a closure that builds its widgets later, on its first showing.
    const auto build = [this, shift](int tab, std::function<void(QWidget*)> show) {
        QWidget* shown_page = page(tab);
        build_on_first_show(shown_page, [shown_page, show] { show(shown_page); });
    };
    build(tab_read_write_4x, [&w, shift](QWidget* p) { show_setup_page(w, p, shift); });
    build(tab_read_only_3x, [&w, shift](QWidget* p) {
        QWidget* table = show_report_list(w.ListView1, p, shift);
        QWidget* status = show_text_box(w.ipaddress_check_for_3x, p, shift);
        // Keeps the status box above the table where they overlap.
        status->raise();
        set_reading_order({table, status});
    });
    build(tab_search_devices, [&w, shift](QWidget* p) { show_search_page(w, p, shift); });
    build(tab_user_assignable_mapping, [&w, shift](QWidget* p) { show_mapping_page(w, p, shift); });
    // These four tabs each hold only a report list.
    for (const auto& [tab, list] : {std::pair{tab_sag_swell, &w.ListView3},
                                    {tab_tod_summary, &w.ListView4},
                                    {tab_tod_zonewise, &w.ListView5},
                                    {tab_user_assigned_register, &w.ListView6}}) {
        build(tab, [list, shift](QWidget* p) { show_report_list(*list, p, shift); });
    }
}

// Tab numbers are page indexes in the tab widget.
QWidget* MainWindowView::page(int tab) const {
    return tabs_->widget(tab);
}

// Positions on a page count from the tab control's top edge, above the row of tabs.
int MainWindowView::page_top_shift() const {
    return tabs_->tabBar()->sizeHint().height();
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    // A nonzero cancel from Form_Unload keeps the window open. Ignoring the event leaves it shown.
    Form_Unload(model_, cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace tarvik::qt
