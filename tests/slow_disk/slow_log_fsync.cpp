// Loaded into the program with LD_PRELOAD by the tests that need a disk slow to flush: every
// fsync of a log file, or of the log folder, takes SLOW_LOG_FSYNC_MS milliseconds longer.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

bool is_in_log_folder(int fd) {
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size() - 1);
    return length > 0 && std::string_view(path.data(), static_cast<std::size_t>(length))
                                 .find("TARVIK_LOG_FILES") != std::string_view::npos;
}

void flush_slowly(int fd) {
    const char* delay = std::getenv("SLOW_LOG_FSYNC_MS");
    if (delay == nullptr || !is_in_log_folder(fd)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
}

template <typename Call>
Call next_definition(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next_definition<int (*)(int)>("fsync");
    flush_slowly(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next_definition<int (*)(int)>("fdatasync");
    flush_slowly(fd);
    return real(fd);
}
