#include "fuzz/window_invariants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "window/main_window.h"

namespace tarvik::fuzzing {

namespace {

// Which tab shows each measurement table and owns each polling flag, as the window is designed.
struct MeasurementPage {
    ReportList MainWindow::*list;
    int tab;
    bool PollingState::*polling;
};

const std::array<MeasurementPage, 5> measurement_pages{{
    {&MainWindow::ListView1, tab_read_only_3x, &PollingState::polling_3x},
    {&MainWindow::ListView3, tab_sag_swell, &PollingState::polling_sag},
    {&MainWindow::ListView4, tab_tod_summary, &PollingState::polling_tod_summary},
    {&MainWindow::ListView5, tab_tod_zonewise, &PollingState::polling_tod_zonewise},
    {&MainWindow::ListView6, tab_user_assigned_register, &PollingState::polling_uar},
}};

// The last row of a worksheet.
constexpr double last_log_row = 65536;

bool is_measurement_page(int tab) {
    return std::any_of(measurement_pages.begin(), measurement_pages.end(),
                       [tab](const MeasurementPage& page) { return page.tab == tab; });
}

void expect(bool holds, const char* what) {
    if (!holds) invariant_broken(what);
}

}  // namespace

void invariant_broken(const std::string& what) {
    std::fprintf(stderr, "broken invariant: %s\n", what.c_str());
    std::abort();
}

WindowInvariants::WindowInvariants(MainWindow& w) : w_(w) {
    for (const MeasurementPage& page : measurement_pages) {
        ReportList& list = w.*page.list;
        list.on_cell_update = [&w, tab = page.tab](int row, int sub_item) {
            if (w.SSTab1.tab() == tab) return;
            invariant_broken("cell (" + std::to_string(row) + ", " + std::to_string(sub_item) +
                             ") of tab " + std::to_string(tab) + "'s table written while tab " +
                             std::to_string(w.SSTab1.tab()) + " is shown");
        };
        list.on_rows_insert = [tab = page.tab](int, int) {
            invariant_broken("rows added to tab " + std::to_string(tab) + "'s table");
        };
        list.on_rows_clear = [tab = page.tab] {
            invariant_broken("tab " + std::to_string(tab) + "'s table emptied");
        };
    }
}

void WindowInvariants::check() const {
    const MainWindow& w = w_;
    const int shown = w.SSTab1.tab();

    const double row = w.log.log_row;
    expect(row >= 0 && row <= last_log_row && row == std::floor(row),
           "the log row is not a whole number from 0 to 65536");
    expect((w.log.log_workbook == nullptr) == (w.log.log_worksheet == nullptr),
           "a log workbook without its worksheet, or a worksheet without its workbook");

    for (const MeasurementPage& page : measurement_pages) {
        expect(!(w.polling.*page.polling) || page.tab == shown,
               "the polling flag of a tab not shown is up");
    }

    const OutstandingRequest& request = w.transport.outstanding;
    const bool awaiting = request.kind != RequestKind::none;
    expect(awaiting || !w.transport.data_recieve, "data_recieve is set with nothing outstanding");
    expect(!awaiting || w.sockMain.protocol() == SocketProtocol::tcp,
           "a Modbus request is outstanding on the discovery socket");
    if (request.kind == RequestKind::poll_block || request.kind == RequestKind::mapped_values ||
        request.kind == RequestKind::assignment_words) {
        expect(is_measurement_page(shown),
               "a measurement request is outstanding on a tab that polls nothing");
        // A refused close stops every timer, the clock and the watchdog too, and leaves the
        // request outstanding as it is.
        const bool timers_stopped_by_close = !w.Timer7.enabled();
        expect(w.Timer4.enabled() || timers_stopped_by_close,
               "a measurement request is outstanding with no watchdog");
    }
    if (request.kind == RequestKind::poll_block) {
        expect(request.tab == shown, "the poll block outstanding belongs to a tab not shown");
    }
}

}  // namespace tarvik::fuzzing
