/*
 * Decides whether a failed request left a trace the user could see. A FailureEvidence is taken of
 * the window and the recorded dialogs before the request. shown_since then compares the window
 * against it on the page that owns the request, which page_of or page_of_tab picks. failure_words
 * gives the text a status line uses for each kind of failure.
 */
#include "fuzz/failure_evidence.h"

#include <array>

#include "support/recording_dialogs.h"
#include "window/main_window.h"

namespace tarvik::fuzzing {

namespace {

// Upper-case hex, always two digits: 0x0A gives "0A", 0x83 gives "83".
std::string two_hex_digits(std::uint8_t code) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {digits[code >> 4], digits[code & 0xF]};
}

// The words a status line uses for the failure, whatever it says around them.
std::string failure_words(const Failure& failure) {
    switch (failure.kind) {
        case Failure::Kind::not_sent:
        // A failed send and a missing answer share their words, so a status line alone cannot tell
        // them apart.
        case Failure::Kind::no_reply:
            return "DEVICE DISCONNECTED";
        case Failure::Kind::invalid_reply:
            return "INVALID REPLY";
        case Failure::Kind::exception:
            return "Exception : " + two_hex_digits(failure.exception_code);
    }
    return "";
}

}  // namespace

std::string Failure::description() const {
    switch (kind) {
        case Kind::not_sent:
            return "a send that failed";
        case Kind::no_reply:
            return "a request left unanswered";
        case Kind::invalid_reply:
            return "an invalid reply";
        case Kind::exception:
            return "exception code " + two_hex_digits(exception_code);
    }
    return "";
}

Page page_of(RequestKind kind) {
    // Mapping requests are sorted out before the switch; every kind not listed falls to the
    // measurement page.
    if (is_mapping_page_request(kind)) return Page::mapping;
    switch (kind) {
        case RequestKind::setup_read:
        case RequestKind::setup_write:
            return Page::setup;
        case RequestKind::password_state_read:
        case RequestKind::password_write:
        case RequestKind::network_block_read:
        case RequestKind::network_block_write:
            return Page::search;
        default:
            return Page::measurement;
    }
}

Page page_of_tab(int tab) {
    switch (tab) {
        case tab_read_write_4x:
            return Page::setup;
        case tab_search_devices:
            return Page::search;
        case tab_user_assignable_mapping:
            return Page::mapping;
        default:
            return Page::measurement;
    }
}

// The transaction line counts as always visible, as shown_since checks it on the setup page.
FailureEvidence::FailureEvidence(const MainWindow& w, const testing::RecordingDialogs& dialogs)
    : warnings_(dialogs.shown.size()),
      measurement_status_{w.ipaddress_check_for_3x.visible(), w.ipaddress_check_for_3x.text()},
      transaction_{true, w.transaction.text()},
      error_in_scan_{w.error_in_scan.visible(), w.error_in_scan.text()},
      authentication_failed_shown_(w.Form4.form.visible()),
      no_device_shown_(w.Form6.form.visible()) {}

bool FailureEvidence::shown_since(const MainWindow& w, const testing::RecordingDialogs& dialogs,
                                  Page page, const Failure& failure) const {
    // Any message box added since the snapshot counts, whatever page or failure it was for.
    if (dialogs.shown.size() > warnings_) return true;
    const std::string words = failure_words(failure);
    const auto tells = [&words](const StatusLine& before, const TextBox& box, bool visible) {
        const std::string& text = box.text();
        if (!visible || text.empty()) return false;
        // A line counts if it became visible or its text changed since the snapshot; an unchanged
        // line counts only if it holds the failure's words. A hidden or empty line never counts.
        const bool written = !before.visible || before.text != text;
        return written || text.find(words) != std::string::npos;
    };
    switch (page) {
        case Page::measurement:
            return tells(measurement_status_, w.ipaddress_check_for_3x,
                         w.ipaddress_check_for_3x.visible());
        case Page::setup:
            return tells(transaction_, w.transaction, true);
        case Page::search: {
            // "Authentication failed" answers a refused password; "NO DEVICE CONNECTED" a search
            // that could not go out or got no answer.
            const bool refused =
                w.Form4.form.visible() &&
                (!authentication_failed_shown_ || failure.kind == Failure::Kind::exception);
            const bool no_device = w.Form6.form.visible() &&
                                   (!no_device_shown_ || failure.kind == Failure::Kind::not_sent ||
                                    failure.kind == Failure::Kind::no_reply);
            return refused || no_device ||
                   tells(error_in_scan_, w.error_in_scan, w.error_in_scan.visible());
        }
        case Page::mapping:
            // The mapping page is judged by message boxes alone, which were checked above.
            return false;
    }
    return false;
}

}  // namespace tarvik::fuzzing
