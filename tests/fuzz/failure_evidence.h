#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "window/transport_state.h"

namespace tarvik {
struct MainWindow;
}

namespace tarvik::testing {
class RecordingDialogs;
}

namespace tarvik::fuzzing {

// How a request came to nothing.
struct Failure {
    enum class Kind { not_sent, no_reply, invalid_reply, exception };
    Kind kind = Kind::no_reply;
    std::uint8_t exception_code = 0;

    std::string description() const;
};

// The page that asks for a request, and so reports its failure.
enum class Page { measurement, setup, search, mapping };

Page page_of(RequestKind kind);
// The page shown on a tab; the measurement tabs share their status line.
Page page_of_tab(int tab);

// What the user could see of failures at one moment: the status lines of the pages, the small
// windows that report failures on tab 2 and the message boxes shown so far.
class FailureEvidence {
  public:
    FailureEvidence(const MainWindow& w, const testing::RecordingDialogs& dialogs);

    // Whether `failure` has left a trace on `page` since this moment: a message box, the page's
    // status line shown with a text written since or one that names the failure, or on tab 2
    // the window that reports it.
    bool shown_since(const MainWindow& w, const testing::RecordingDialogs& dialogs, Page page,
                     const Failure& failure) const;

  private:
    struct StatusLine {
        bool visible = false;
        std::string text;
    };

    std::size_t warnings_ = 0;
    StatusLine measurement_status_;
    StatusLine transaction_;
    StatusLine error_in_scan_;
    bool authentication_failed_shown_ = false;
    bool no_device_shown_ = false;
};

}  // namespace tarvik::fuzzing
