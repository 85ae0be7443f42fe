#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "log/log_read_back.h"
#include "support/modbus_replies.h"
#include "support/window_fixture.h"

namespace tarvik::testing {

// A started window on tab 1 with the meter's address typed, whose log the test fills as a user
// and a meter would: CONNECT, DISCONNECT, tab clicks, and a scripted meter that answers each poll
// at once, slowly, with an exception or not at all. The meter's input registers hold their own
// register numbers, so a value logged reads the register it was asked for ("Volts1" 30001).
class LogFixture : public WindowFixture {
  protected:
    static constexpr const char* meter_address = "127.0.0.1";
    // Start offsets of the first and the last block of tab 1 and of tab 4.
    static constexpr int tab1_first_block = 0;
    static constexpr int tab1_last_block = 550;
    static constexpr int tab4_first_block = 580;
    static constexpr int tab4_last_block = 900;
    // A tab 1 scan is its five header rows and a row for each of its 271 parameters.
    static constexpr int tab1_scan_rows = 5 + 271;
    static constexpr std::int64_t hour_ms = 3'600'000;

    // How the meter meets the requests it is asked.
    enum class Pace { at_once, slowly, never };

    LogFixture();

    void select_tab(int tab);
    // The user types the meter's address again: monitoring stops and its log stays open until
    // the next CONNECT.
    void retype_address();
    // Presses the button, which reads CONNECT, or DISCONNECT; DISCONNECT lets the save that
    // closes the log finish.
    void connect();
    void disconnect();
    // DISCONNECT, then the saved log as xlrd reads it.
    XlsBook disconnect_and_read();

    // The meter answers every request as soon as it goes out, for `ms`.
    void run_meter(std::int64_t ms);
    // The meter takes 12 s over each answer, just inside the reply watchdog: an hour passes in a
    // few hundred rows.
    void run_slow_meter(std::int64_t ms);
    // The meter answers nothing for `ms`; what is asked meanwhile stays unanswered.
    void run_silent_meter(std::int64_t ms);
    // The meter answers at `pace` until the poll of the block at `offset` goes out, and leaves
    // that one unanswered. Returns it.
    Frame run_meter_until_asked(int offset, Pace pace = Pace::at_once);
    // The meter answers at once until the next poll goes out; returns it unanswered.
    Frame run_meter_until_polled();
    // Whole scans of tab 1 from its next first block on; returns the first block asked for after
    // them, unanswered.
    Frame run_scans(int scans);
    // The meter answers `request` as it holds its registers, or with `reply`.
    void answer(const Frame& request);
    void answer(const Frame& request, const Frame& reply);
    // The request sent last, which the test answers itself.
    Frame take_last_request();

    std::filesystem::path location() const { return w.excel_address.text(); }
    std::filesystem::path generated(const std::string& name) const {
        return log_folder / "TARVIK_LOG_FILES" / name;
    }
    // Warnings shown by the log itself.
    std::vector<std::string> log_messages() const;
    bool told(const std::string& part) const;

  private:
    struct DelayedReply {
        Frame reply;
        std::int64_t due_ms;
        // A reply cannot come over a connection that was closed since it was asked for.
        int closes_when_asked;
    };

    void play(std::int64_t ms, Pace pace);
    // Lets `ms` pass, the saves started meanwhile finished.
    void step(std::int64_t ms);
    Frame run_meter_until(const std::function<bool(const Frame&)>& awaited, Pace pace);
    // Takes the requests sent since the meter last looked, answering, delaying or ignoring them.
    void take_requests(Pace pace);
    void take_request(const Frame& request, Pace pace);
    void deliver_due_replies();

    std::size_t seen_ = 0;
    std::vector<DelayedReply> delayed_;
};

// The labels of tab 1's first and second block, in the order they are logged.
const std::vector<std::string>& first_block_labels();
const std::vector<std::string>& second_block_labels();

// Where the block a poll asks for starts.
int start_offset(const Frame& poll);

// A poll reply as the meter answers `request`, its first value `value` in place of its register
// number: tells one log's rows from another's.
Frame reply_with_first_value(const Frame& request, float value);

}  // namespace tarvik::testing
