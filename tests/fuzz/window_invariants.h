#pragma once

#include <cstddef>
#include <string>

namespace tarvik {
struct MainWindow;
}

namespace tarvik::testing {
class RecordingDialogs;
}

namespace tarvik::fuzzing {

// Reports a broken invariant and aborts, so that the fuzzer keeps the input that broke it.
[[noreturn]] void invariant_broken(const std::string& what);

// What must hold of the window after every step a user or the meter can take.
class WindowInvariants {
  public:
    // Watches the measurement tables of a loaded window from now on: a cell changes only in the
    // table of the tab shown, no table gains or loses rows, and no cell shows a typed password.
    WindowInvariants(MainWindow& w, const testing::RecordingDialogs& dialogs);

    // The state checks; call between steps.
    void check();

  private:
    void check_measurement_requests() const;
    void check_page_requests() const;
    void check_search_page() const;
    void check_mapping_rows() const;
    void check_password_secrecy();

    // Read only; the mapping rows are looked up through the window's own row accessors.
    MainWindow& w_;
    const testing::RecordingDialogs& dialogs_;
    // The warning boxes shown before this one have been checked.
    std::size_t warnings_checked_ = 0;
};

}  // namespace tarvik::fuzzing
