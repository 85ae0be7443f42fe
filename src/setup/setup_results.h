#pragma once

#include <optional>

namespace tarvik {

struct MainWindow;

// What every reply to a holding-register request of these pages ends with: "Successful
// transaction" in the setup page's status box, or the exception shown where it came from; and
// the search restart that a written network parameter block waits for.
void holding_register_result(MainWindow& w, std::optional<int> exception_code);

// A setup request could not be sent: the message box, the connection dropped, and the page
// shown entered afresh.
void recover_from_setup_send_failure(MainWindow& w);

}  // namespace tarvik
