/*
 * Checks, after each step of a fuzzed run, that the window's state stays coherent: a measurement
 * table changes only while its tab is shown, an outstanding request belongs to the tab shown and
 * has a watchdog, the log's row and workbook handles agree, the device list and password windows
 * stay with the search tab, mapping selectors follow their ticks, and no typed password appears in
 * a visible text. The constructor hooks each measurement table so a bad cell write is caught the
 * moment it happens, while check() reads the rest of the state in one pass between steps. Every
 * break goes through invariant_broken, which ends the process.
 */
#include "fuzz/window_invariants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "fuzz/page_user.h"
#include "support/recording_dialogs.h"
#include "window/main_window.h"

namespace tarvik::fuzzing {

namespace {

// Which tab shows each measurement table and owns each polling flag, as the window is designed.
struct MeasurementPage {
    // Pointer to a table member of MainWindow, so one loop over this array reaches the same table
    // in whatever window it is applied to.
    ReportList MainWindow::*list;
    int tab;
    // Pointer to this page's flag in the polling state; check() requires the flag to be down
    // unless this page's tab is the one shown.
    bool PollingState::*polling;
};

// The five measurement tables, each paired with its tab and its polling flag; both the constructor
// and check() walk this array, so a table added here is watched by both.
const std::array<MeasurementPage, 5> measurement_pages{{
    {&MainWindow::ListView1, tab_read_only_3x, &PollingState::polling_3x},
    {&MainWindow::ListView3, tab_sag_swell, &PollingState::polling_sag},
    {&MainWindow::ListView4, tab_tod_summary, &PollingState::polling_tod_summary},
    {&MainWindow::ListView5, tab_tod_zonewise, &PollingState::polling_tod_zonewise},
    {&MainWindow::ListView6, tab_user_assigned_register, &PollingState::polling_uar},
}};

// The last row of a worksheet.
constexpr double last_log_row = 65536;
// check_search_page aborts once the device list holds more rows than this.
constexpr std::size_t max_listed_devices = 255;

// True for the five tabs in measurement_pages, e.g. tab_sag_swell; check_measurement_requests
// aborts if a measurement request is outstanding while any other tab is shown.
bool is_measurement_page(int tab) {
    return std::any_of(measurement_pages.begin(), measurement_pages.end(),
                       [tab](const MeasurementPage& page) { return page.tab == tab; });
}

// The tab whose page sends requests of this kind; none for the measurement requests.
std::optional<int> page_of(RequestKind kind) {
    // Setup reads and writes belong to the read/write tab, password and network block requests to
    // the search tab, assignment requests to the mapping tab. Poll blocks, mapped values,
    // assignment words and none reach the default and give nullopt, so check_page_requests passes
    // them and check_measurement_requests judges them instead.
    switch (kind) {
        case RequestKind::setup_read:
        case RequestKind::setup_write:
            return tab_read_write_4x;
        case RequestKind::password_state_read:
        case RequestKind::password_write:
        case RequestKind::network_block_read:
        case RequestKind::network_block_write:
            return tab_search_devices;
        case RequestKind::assignment_read:
        case RequestKind::assignment_write:
            return tab_user_assignable_mapping;
        default:
            return std::nullopt;
    }
}

// Whole-text match: used where a box or cell holding exactly a typed password is the failure.
bool is_typed_password(const std::string& text) {
    return std::ranges::find(typed_passwords, text) != typed_passwords.end();
}

// Substring match, for status texts and warnings where a password could sit inside a longer
// message.
bool holds_typed_password(const std::string& text) {
    return std::ranges::any_of(typed_passwords, [&text](const char* password) {
        return text.find(password) != std::string::npos;
    });
}

// An index of -1 stands for no selection; with three items, 0 to 2 pass and 3 fails.
bool selection_in_range(const ComboBox& selector) {
    return selector.list_index() >= -1 && selector.list_index() < selector.item_count();
}

// Aborts with `what` as the reason when `holds` is false; a passing check has no effect.
void expect(bool holds, const char* what) {
    if (!holds) invariant_broken(what);
}

}  // namespace

void invariant_broken(const std::string& what) {
    // Printed before the abort, since the abort alone would not tell which invariant broke.
    std::fprintf(stderr, "broken invariant: %s\n", what.c_str());
    std::abort();
}

WindowInvariants::WindowInvariants(MainWindow& w, const testing::RecordingDialogs& dialogs)
    : w_(w), dialogs_(dialogs) {
    // The hooks capture the window and its table by reference, not this object, so they refer to
    // the window for as long as they stay installed.
    for (const MeasurementPage& page : measurement_pages) {
        ReportList& list = w.*page.list;
        // The password test comes before the tab test, so a password written into the shown tab's
        // own table is still reported.
        list.on_cell_update = [&w, &list, tab = page.tab](int row, int sub_item) {
            // The log's measurement rows are these cells.
            if (is_typed_password(list.cell(row, sub_item))) {
                invariant_broken("a typed password shows in tab " + std::to_string(tab) +
                                 "'s table");
            }
            // Writing into the table of the tab shown is the expected case; any other tab aborts
            // with both tab numbers.
            if (w.SSTab1.tab() == tab) return;
            invariant_broken("cell (" + std::to_string(row) + ", " + std::to_string(sub_item) +
                             ") of tab " + std::to_string(tab) + "'s table written while tab " +
                             std::to_string(w.SSTab1.tab()) + " is shown");
        };
        // The tables keep their rows once loaded: adding rows or emptying a table aborts whichever
        // tab is shown.
        list.on_rows_insert = [tab = page.tab](int, int) {
            invariant_broken("rows added to tab " + std::to_string(tab) + "'s table");
        };
        list.on_rows_clear = [tab = page.tab] {
            invariant_broken("tab " + std::to_string(tab) + "'s table emptied");
        };
    }
}

// The checks read the window as it stands now and do not depend on one another; their order only
// decides which break is reported when several hold at once.
void WindowInvariants::check() {
    const MainWindow& w = w_;
    const int shown = w.SSTab1.tab();

    const double row = w.log.log_row;
    // log_row is a double, so it must also be whole: 12.5, -1 and 65537 each abort, while 0 and
    // 65536 pass.
    expect(row >= 0 && row <= last_log_row && row == std::floor(row),
           "the log row is not a whole number from 0 to 65536");
    // Both handles are set or both are null; one without the other aborts.
    expect((w.log.log_workbook == nullptr) == (w.log.log_worksheet == nullptr),
           "a log workbook without its worksheet, or a worksheet without its workbook");

    for (const MeasurementPage& page : measurement_pages) {
        // Only the shown tab's flag may be up; a flag left raised after a tab switch aborts.
        expect(!(w.polling.*page.polling) || page.tab == shown,
               "the polling flag of a tab not shown is up");
    }

    check_measurement_requests();
    check_page_requests();
    check_search_page();
    check_mapping_rows();
    check_password_secrecy();
}

void WindowInvariants::check_measurement_requests() const {
    const MainWindow& w = w_;
    const int shown = w.SSTab1.tab();
    const OutstandingRequest& request = w.transport.outstanding;
    const bool awaiting = request.kind != RequestKind::none;
    // With kind none nothing is awaited, so data_recieve must be clear then.
    expect(awaiting || !w.transport.data_recieve, "data_recieve is set with nothing outstanding");
    expect(!awaiting || w.sockMain.protocol() == SocketProtocol::tcp,
           "a Modbus request is outstanding on the discovery socket");
    // A refused close stops every timer, the clock and the watchdog too, and leaves the request
    // outstanding as it is.
    const bool timers_stopped_by_close = !w.Timer7.enabled();
    // Timer4 must run while a request is awaited, unless Timer7 is down as well, which marks the
    // refused close described above.
    if (awaiting && !w.Timer4.enabled() && !timers_stopped_by_close) {
        invariant_broken("a request (RequestKind " +
                         std::to_string(static_cast<int>(request.kind)) +
                         ") is outstanding with no watchdog");
    }
    // These three kinds are sent only for measurement tabs; a poll block must also belong to the
    // very tab shown, checked just below.
    if (request.kind == RequestKind::poll_block || request.kind == RequestKind::mapped_values ||
        request.kind == RequestKind::assignment_words) {
        expect(is_measurement_page(shown),
               "a measurement request is outstanding on a tab that polls nothing");
    }
    if (request.kind == RequestKind::poll_block) {
        expect(request.tab == shown, "the poll block outstanding belongs to a tab not shown");
    }
}

void WindowInvariants::check_page_requests() const {
    const MainWindow& w = w_;
    const OutstandingRequest& request = w.transport.outstanding;
    // nullopt for measurement kinds and for none, so the first expect passes for them.
    const std::optional<int> page = page_of(request.kind);
    expect(!page || *page == w.SSTab1.tab(), "a page's request is outstanding on another tab");
    // The password write must be awaited on the connection whose generation UPDATE recorded; a
    // reconnect between them changes connection_generation and aborts.
    expect(request.kind != RequestKind::password_write ||
               w.transport.connection_generation == w.setup.update_connection,
           "the password is awaited on a connection UPDATE did not open");
    expect(!w.setup.network_update_pending || w.SSTab1.tab() == tab_search_devices,
           "an update is pending away from tab 2");
}

void WindowInvariants::check_search_page() const {
    const MainWindow& w = w_;
    const bool on_search_page = w.SSTab1.tab() == tab_search_devices;
    // Row count is checked against 255 on every tab, but against found_device_count only while the
    // search tab is shown.
    const std::size_t rows = w.ListView2.row_count();
    expect(rows <= max_listed_devices, "the device list holds more than 255 rows");
    expect(!on_search_page || rows == w.setup.found_device_count,
           "the device count differs from the rows of the device list");
    expect(!w.setup.device_search_mode || on_search_page,
           "the device search lists answers away from tab 2");

    // At most one of the two password forms may be visible, and either one only on the search tab.
    const bool password_window = w.Form3.form.visible();
    const bool authentication_info = w.Form4.form.visible();
    expect(!(password_window && authentication_info), "both password windows are open");
    expect(!(password_window || authentication_info) || on_search_page,
           "a password window is open away from tab 2");
    // Once its window is hidden the password box must be empty, so a closed window keeps no
    // password.
    expect(password_window || w.Form3.form3_password.text().empty(),
           "the password box keeps a password after its window closed");
}

void WindowInvariants::check_mapping_rows() const {
    MainWindow& w = w_;
    expect(selection_in_range(w.Combo1), "Combo1's list index is out of its list");
    int ticked = 0;
    // The mapping rows are numbered from 1 to mapping_row_count inclusive.
    for (int row = 1; row <= mapping_row_count; ++row) {
        const ComboBox& selector = row_selector(w, row);
        expect(selection_in_range(selector), "a row selector's list index is out of its list");
        const bool tick = row_check_box(w, row).value() != 0;
        // A selector is enabled exactly when its row's check box value is nonzero.
        expect(selector.enabled() == tick, "a row's selector is enabled other than by its tick");
        if (tick) ++ticked;
    }
    // Two bytes per ticked row: three ticked rows need a byte count of 6, none need 0.
    expect(w.mapping.uar_byte_count == 2 * ticked,
           "WRITE's byte count does not follow the ticked rows");
}

void WindowInvariants::check_password_secrecy() {
    const MainWindow& w = w_;
    // Exact match only: the value box may hold other text, but never a whole typed password.
    expect(!is_typed_password(w.enter_4x_value.text()), "a typed password shows in the value box");
    // The status boxes, and the address and port the log's scan headers repeat.
    for (const TextBox* box :
         {&w.transaction, &w.error_in_scan, &w.ipaddress_check_for_3x, &w.txtHost, &w.txtPort}) {
        expect(!holds_typed_password(box->text()), "a typed password shows in a status text");
    }
    // Resumes at the first warning not yet scanned, so each recorded warning is checked once over
    // the run; this is why the method is not const.
    for (; warnings_checked_ < dialogs_.shown.size(); ++warnings_checked_) {
        expect(!holds_typed_password(dialogs_.shown[warnings_checked_].text),
               "a typed password shows in a warning box");
    }
}

}  // namespace tarvik::fuzzing
