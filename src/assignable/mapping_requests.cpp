#include "assignable/mapping_requests.h"

#include <optional>
#include <string>
#include <vector>

#include "assignable/assignment_words.h"
#include "assignable/catalogue_address_maps.h"
#include "assignable/mapping_rows.h"
#include "assignable/mapping_texts.h"
#include "assignable/parameter_catalogue.h"
#include "modbus/reply_matching.h"
#include "modbus/request_frames.h"
#include "transport/endpoint_text.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

// As long as the setup page gives a single register read.
constexpr int page_reply_timeout_ms = 1300;

constexpr const char* enter_address_before_read = "Enter IP Address before pressing 'READ' ";
constexpr const char* enter_address_before_write = "Enter IP Address before pressing 'WRITE' ";
constexpr const char* select_parameters_before_write =
    "Select Parameters  before pressing 'WRITE' ";
constexpr const char* assign_in_pairs =
    "Parameters should be assigned in multiple of two i.e. 2,4,6,8....20";
constexpr const char* choose_every_ticked_row =
    "Select a parameter in every ticked row before pressing 'WRITE'";
constexpr const char* tick_rows_without_gap =
    "Tick rows that follow one another: the write fills consecutive registers from the first "
    "ticked row";

// What a WRITE that went out and was never answered adds to its failure.
constexpr const char* write_unconfirmed =
    "\n\nThe assignments were sent, but the meter did not confirm them: the meter may still "
    "apply them. Press READ to see what the meter holds.";

// The address box must hold a valid address before the page asks the meter anything.
bool address_ready(MainWindow& w, const char* enter_address) {
    const std::string& host = w.txtHost.text();
    if (!host.empty() && !parse_dotted_address(host)) {
        w.dialogs.warning(user_assignable_caption, invalid_ipaddress_box);
        return false;
    }
    if (host.empty()) {
        w.dialogs.warning(user_assignable_caption, enter_address);
        return false;
    }
    return true;
}

// A request still awaited is dropped, so that its reply cannot be taken for this one's; the
// socket is connected when it is not, or no longer, open.
void prepare_page_request(MainWindow& w) {
    abandon_outstanding_request(w);
    connection_check(w);
    w.Timer4.set_interval(page_reply_timeout_ms);
    w.Timer4.set_enabled(true);
}

void end_read(MainWindow& w) {
    w.mapping.uar_read_pending = false;
    w.mapping.uar_fill_selectors = false;
}

// READ came to nothing: the page is entered again, which leaves it reset; the next press
// connects anew.
void fail_read(MainWindow& w, const char* text) {
    end_read(w);
    w.Timer4.set_enabled(false);
    w.dialogs.warning(read_write_4x_caption, text);
    drop_connection_of_failed_press(w);
    w.SSTab1.raise_click(0);
}

// WRITE came to nothing: the ticks and choices stay for another WRITE, which connects anew.
void fail_write(MainWindow& w, const std::string& text) {
    w.Timer4.set_enabled(false);
    w.dialogs.warning(user_assignable_caption, text);
    drop_connection_of_failed_press(w);
}

void show_assignments(MainWindow& w, std::span<const std::uint8_t> data) {
    keep_assignment_words(w, data);
    if (!w.mapping.uar_fill_selectors) return;
    for (int k = 0; k < mapping_row_count; ++k) {
        const std::optional<ComboAddress> found =
            get_3x_combo_address(w.mapping.uar_assignments[static_cast<std::size_t>(k)]);
        combo_assignement(w, k, found ? found->index : -1);
    }
}

void show_refusal(MainWindow& w, std::span<const std::uint8_t> frame) {
    w.dialogs.warning("Exception",
                      std::string(modbus::exception_text(modbus::exception_code(frame))));
}

std::vector<int> ticked_rows(MainWindow& w) {
    std::vector<int> rows;
    for (int row = 1; row <= mapping_row_count; ++row) {
        if (row_check_box(w, row).value() != 0) rows.push_back(row);
    }
    return rows;
}

// Why the ticked rows cannot be written, or nullptr when they can.
const char* write_refusal(MainWindow& w, const std::vector<int>& rows) {
    const std::uint8_t byte_count = w.mapping.uar_byte_count;
    if (byte_count == 0 || rows.empty()) return select_parameters_before_write;
    if (byte_count % 4 != 0) return assign_in_pairs;
    for (const int row : rows) {
        if (row_selector(w, row).list_index() == -1) return choose_every_ticked_row;
    }
    if (rows.back() - rows.front() + 1 != static_cast<int>(rows.size())) {
        return tick_rows_without_gap;
    }
    return nullptr;
}

// The offsets of the ticked rows' parameters, two bytes each, most significant first.
std::vector<std::uint8_t> assignment_bytes(MainWindow& w, const std::vector<int>& rows) {
    std::vector<std::uint8_t> data;
    for (const int row : rows) {
        const int offset = get_3x_register_address(row_selector(w, row).list_index())->offset;
        data.push_back(static_cast<std::uint8_t>(offset >> 8));
        data.push_back(static_cast<std::uint8_t>(offset & 0xFF));
    }
    return data;
}

}  // namespace

void read_Click(MainWindow& w) {
    if (!address_ready(w, enter_address_before_read)) return;
    reset_user_assignable_register(w);
    // A visit to tab 2 may have left the device search on.
    w.setup.device_search_mode = false;
    w.mapping.uar_read_pending = true;
    w.polling.mapped_data_mode = true;
    prepare_page_request(w);
    const modbus::ReadRequest frame =
        modbus::read_request(modbus::read_holding_registers, modbus::uar_first_register,
                             modbus::uar_assignment_word_count);
    const OutstandingRequest request{.kind = RequestKind::assignment_read,
                                     .function = modbus::read_holding_registers,
                                     .registers = modbus::uar_assignment_word_count};
    if (!send_request(w, frame, request)) {
        fail_read(w, device_disconnected);
        return;
    }
    w.mapping.uar_fill_selectors = true;
}

void write_Click(MainWindow& w) {
    if (!address_ready(w, enter_address_before_write)) return;
    const std::vector<int> rows = ticked_rows(w);
    if (const char* refusal = write_refusal(w, rows)) {
        w.dialogs.warning(user_assignable_caption, refusal);
        return;
    }
    const auto start = static_cast<std::uint16_t>(modbus::uar_first_register + rows.front() - 1);
    const std::vector<std::uint8_t> frame = modbus::write_request(start, assignment_bytes(w, rows));
    const OutstandingRequest request{.kind = RequestKind::assignment_write,
                                     .function = modbus::write_multiple_registers,
                                     .registers = static_cast<std::uint8_t>(rows.size()),
                                     .write_address = start};
    prepare_page_request(w);
    if (!send_request(w, frame, request)) fail_write(w, device_disconnected);
}

void combo_assignement(MainWindow& w, int x1, int index) {
    if (x1 < 0 || x1 >= mapping_row_count) return;
    ComboBox& selector = row_selector(w, x1 + 1);
    if (index < 0) selector.set_text(select_parameter);
    selector.set_list_index(index);
}

void take_mapping_page_reply(MainWindow& w, const OutstandingRequest& request,
                             std::span<const std::uint8_t> frame, bool exception) {
    if (exception) {
        if (request.kind == RequestKind::assignment_read) end_read(w);
        show_refusal(w, frame);
        return;
    }
    if (request.kind == RequestKind::assignment_read) {
        show_assignments(w, modbus::register_data(frame));
        end_read(w);
    } else {
        // The meter has taken the assignments: the page starts afresh, and tab 7 reads them
        // before it places a value by them.
        forget_assignment_words(w);
        reset_user_assignable_register(w);
        w.mapping.uar_byte_count = 0;
    }
}

void fail_mapping_page_request(MainWindow& w, const OutstandingRequest& request,
                               RequestFailure failure) {
    const char* text =
        failure == RequestFailure::invalid_reply ? invalid_reply : device_disconnected;
    if (request.kind == RequestKind::assignment_write) {
        fail_write(w, request.went_out ? std::string(text) + write_unconfirmed : text);
    } else {
        fail_read(w, text);
    }
}

}  // namespace tarvik
