#include "platform/workbook/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tarvik::workbook {

namespace {

// A removal holds the folder for a few file operations; a lock held far longer is another
// program's, which must not hold a save up for good.
constexpr auto longest_wait = std::chrono::seconds(1);
constexpr auto wait_step = std::chrono::milliseconds(5);

bool lock_shared(int descriptor) {
    const auto deadline = std::chrono::steady_clock::now() + longest_wait;
    for (;;) {
        if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(wait_step);
    }
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, Use use)
    : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (descriptor_ < 0) return;
    held_ = use == Use::saving ? lock_shared(descriptor_)
                               : ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace tarvik::workbook
