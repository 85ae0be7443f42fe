/*
 * Creates workbooks that the application owns through unique pointers until quit().
 */
#include "platform/workbook/application.h"

namespace tarvik::workbook {

Workbook& Application::add_workbook() {
    workbooks_.push_back(std::make_unique<Workbook>());
    return *workbooks_.back();
}

}  // namespace tarvik::workbook
