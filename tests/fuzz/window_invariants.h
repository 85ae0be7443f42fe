#pragma once

#include <string>

namespace tarvik {
struct MainWindow;
}

namespace tarvik::fuzzing {

// Reports a broken invariant and aborts, so that the fuzzer keeps the input that broke it.
[[noreturn]] void invariant_broken(const std::string& what);

// What must hold of the window after every step a user or the meter can take.
class WindowInvariants {
  public:
    // Watches the measurement tables of a loaded window from now on: a cell changes only in the
    // table of the tab shown, and no table gains or loses rows.
    explicit WindowInvariants(MainWindow& w);

    // The state checks; call between steps.
    void check() const;

  private:
    const MainWindow& w_;
};

}  // namespace tarvik::fuzzing
