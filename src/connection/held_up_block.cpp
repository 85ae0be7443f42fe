#include "connection/held_up_block.h"

#include <cstdint>

#include "connection/poll_block_tables.h"
#include "window/main_window.h"

namespace tarvik {

bool fail_held_up_block(MainWindow& w) {
    const PollBlockTable* table = poll_block_table(w.SSTab1.tab());
    const bool polling_blocks =
        w.polling.normal_data_mode && w.polling.connection_status && w.polling.monitoring_active;
    if (table == nullptr || !polling_blocks) return false;
    std::int16_t& index = w.polling.poll_block_index;
    // The idle tick that ends a scan sends nothing: the next block due is the next scan's first,
    // which then begins with its header and that block's rows.
    if (index == table->wrap_index()) index = 1;
    if (index < 1 || index > table->block_count()) return false;
    const PollBlock& block = table->block(index);
    w.polling.list_row = static_cast<std::uint8_t>(block.first_row);
    w.polling.list_value_column = static_cast<std::uint8_t>(block.value_column);
    w.transport.length = static_cast<std::uint8_t>(block.registers);
    ++index;
    return true;
}

}  // namespace tarvik
