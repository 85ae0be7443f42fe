/*
 * Advances the block poll of the selected measurement tab by one step per call. auto_polling walks
 * the steps of the tab's PollBlockTable in order. A blocks step sends the block that
 * poll_block_index names if the index lies in that step's run. Flash and toggle steps drive the
 * activity lamp Label3. A wrap step restarts the scan at block 1. Only the first send tried in a
 * call counts, so one call sends at most one block. The lamp's state is kept in
 * polling.activity_lamp_on, which activity_lamp_off also resets.
 */
#include "connection/auto_polling.h"

#include "connection/poll_block_tables.h"
#include "connection/request_failures.h"
#include "tables/measurement_tabs.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr Rgb lamp_orange{255, 128, 0};
constexpr Rgb lamp_white{255, 255, 255};

// The lamp may light only while it is off and the last send did not fail. So toggle_lamp turns a
// lit lamp off, and turns an unlit one on unless a send failed.
bool lamp_may_light(const MainWindow& w) {
    return !w.polling.activity_lamp_on && !w.transport.send_failed;
}

void set_lamp(MainWindow& w, bool on) {
    w.Label3.set_back_color(on ? lamp_orange : lamp_white);
    w.polling.activity_lamp_on = on;
}

void toggle_lamp(MainWindow& w) {
    set_lamp(w, lamp_may_light(w));
}

// Lights and clears the lamp within the same call, so a flash step leaves the lamp white and
// activity_lamp_on false.
void flash_lamp(MainWindow& w) {
    if (!lamp_may_light(w)) return;
    set_lamp(w, true);
    set_lamp(w, false);
}

// Sends the current block when it lies in the step's run; true when a send was tried.
bool send_block_of_run(MainWindow& w, const PollBlockTable& table, const PollStep& step) {
    const int index = w.polling.poll_block_index;
    if (index < step.first_block || index > step.last_block) return false;
    const PollBlock& block = table.block(index);
    w.polling.list_value_column = static_cast<std::uint8_t>(block.value_column);
    w.polling.list_row = static_cast<std::uint8_t>(block.first_row);
    w.polling.starting_address = static_cast<std::int16_t>(block.start_offset);
    w.transport.length = static_cast<std::uint8_t>(block.registers);
    // A failed send still returns true, so the later runs of the same call send nothing.
    if (!send_query(w, static_cast<std::uint16_t>(w.polling.starting_address),
                    w.transport.length)) {
        recover_from_send_failure(w, RequestKind::poll_block);
    }
    return true;
}

}  // namespace

void auto_polling(MainWindow& w) {
    const int tab = w.SSTab1.tab();
    const PollBlockTable* table = poll_block_table(tab);
    if (table == nullptr) return;
    *polling_flag(w, tab) = true;
    // Poll blocks read input registers, whatever a page left this flag at (it is set at start-up).
    w.transport.holding_register_request = false;
    bool tried = false;
    for (const PollStep& step : table->steps) {
        switch (step.kind) {
            case PollStepKind::blocks:
                if (!tried) tried = send_block_of_run(w, *table, step);
                break;
            case PollStepKind::flash:
                flash_lamp(w);
                break;
            case PollStepKind::toggle:
                toggle_lamp(w);
                break;
            case PollStepKind::wrap:
                // Wraps only when no run held the index, so nothing was sent this call. The index
                // goes back to 1 and data_recieve is cleared, so the next call sends block 1.
                if (!tried && w.polling.poll_block_index == table->wrap_index()) {
                    w.polling.poll_block_index = 1;
                    w.transport.data_recieve = false;
                }
                break;
        }
    }
}

bool scan_ends_next(const MainWindow& w) {
    const PollBlockTable* table = poll_block_table(w.SSTab1.tab());
    return table != nullptr && w.polling.poll_block_index == table->wrap_index();
}

void activity_lamp_off(MainWindow& w) {
    set_lamp(w, false);
}

}  // namespace tarvik
