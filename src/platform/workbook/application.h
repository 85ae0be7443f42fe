#pragma once

#include <memory>
#include <vector>

#include "platform/workbook/workbook.h"

namespace tarvik::workbook {

// Stands in for the spreadsheet application that the log drove by automation.
class Application {
  public:
    // Like an application started by automation, it starts hidden.
    void set_visible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }

    // A new workbook with three worksheets; it lives until quit().
    Workbook& add_workbook();
    int workbook_count() const { return static_cast<int>(workbooks_.size()); }

    // Drops every workbook, saved or not; references to them are no longer valid.
    void quit() { workbooks_.clear(); }

  private:
    bool visible_ = false;
    std::vector<std::unique_ptr<Workbook>> workbooks_;
};

}  // namespace tarvik::workbook
