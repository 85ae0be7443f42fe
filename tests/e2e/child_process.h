#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::testing {

// A program run by a test, with variables added to the test's environment and its standard
// output and standard error written to `output`. Killed, if still running, when dropped.
class ChildProcess {
  public:
    // Throws std::runtime_error when it cannot be started.
    ChildProcess(std::vector<std::string> arguments,
                 const std::map<std::string, std::string>& added,
                 const std::filesystem::path& output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(int signal) const;
    // The exit status as a shell shows it (128 + the signal that ended it); nullopt while it
    // still runs at the deadline.
    std::optional<int> wait(std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
};

// What a file holds.
std::string file_text(const std::filesystem::path& file);

}  // namespace tarvik::testing
