#pragma once

#include <QMainWindow>

class QTabWidget;

namespace tarvik {
struct MainWindow;
}

namespace tarvik::qt {

// The real window: one widget per control of the main window model, placed as designed.
class MainWindowView : public QMainWindow {
  public:
    explicit MainWindowView(MainWindow& model);

    QTabWidget* tabs() const { return tabs_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_connection_bar(QWidget* surface);
    void build_tabs(QWidget* surface);
    QWidget* page(int tab) const;
    int page_top_shift() const;

    MainWindow& model_;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace tarvik::qt
