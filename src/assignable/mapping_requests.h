#pragma once

#include <cstdint>
#include <span>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// READ: once the address box holds a valid address, the page is reset and the meter's twenty
// assignment words are read; their reply shows each word's parameter in its row's selector.
void read_Click(MainWindow& w);

// WRITE: the parameters of the ticked rows go to the meter's assignment registers in one
// function 16 frame, from the register of the first ticked row. The rows must be ticked in
// pairs, without a gap and each with a parameter chosen. The page is reset once the meter has
// echoed the write; a refusal or no answer is shown and leaves the rows as they are.
void write_Click(MainWindow& w);

// Shows catalogue entry `index` in the selector of row x1 + 1 (x1 from 0 to 19); -1 leaves the
// selector without a choice. Any other row is ignored.
void combo_assignement(MainWindow& w, int x1, int index);

// The normal or exception reply to READ or WRITE of the mapping page; the wait for it has ended.
void take_mapping_page_reply(MainWindow& w, const OutstandingRequest& request,
                             std::span<const std::uint8_t> frame, bool exception);

// READ or WRITE got no reply in time, a reply that does not answer it, or lost its connection.
// A WRITE that went out is not said to have failed: the meter may still apply it.
void fail_mapping_page_request(MainWindow& w, const OutstandingRequest& request,
                               RequestFailure failure);

}  // namespace tarvik
