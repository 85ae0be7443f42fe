#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "log/log_read_back.h"
#include "support/window_fixture.h"

namespace tarvik::testing {

// A started window whose log the test drives as the transport does: it selects the tab, sets the
// current cell (list_row, list_value_column) and length, writes value cells and calls the log.
// Tab switching and address edits are the transport's to test, so their handlers are unbound.
class LogFixture : public WindowFixture {
  protected:
    LogFixture();

    // What CONNECT does for the log: a generated name in the "Location:" box unless one was
    // written since the last close, a workbook when one is needed, the start block.
    void connect();
    // What DISCONNECT does for the log.
    void disconnect();
    // DISCONNECT, then the saved log as xlrd reads it.
    XlsBook disconnect_and_read();

    // Logs `text` as the value of entry `entry` (from 0) of the selected tab's table.
    void log_value(int entry, const std::string& text);
    // Logs entries first to last of the selected tab's table, each with a value of its own.
    void log_values(int first, int last);
    void log_scan() { log_values(0, entry_count() - 1); }
    // A failed poll of `registers` registers from entry `first`.
    void log_failure(int first, int registers, bool send_failed = false);
    // Rests the current cell on entry `entry` without logging it.
    void set_current_entry(int entry);
    // Lets `ms` pass and waits for the saves of the log's file started meanwhile.
    void pass_and_save(int ms);

    int entry_count() const;
    std::filesystem::path location() const { return w.excel_address.text(); }
    // Warnings shown by the log itself.
    std::vector<std::string> log_messages() const;

    static std::string value_of(int entry) { return std::to_string(entry) + ".5"; }
};

}  // namespace tarvik::testing
