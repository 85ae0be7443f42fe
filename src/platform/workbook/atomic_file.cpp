#include "platform/workbook/atomic_file.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvik::workbook {

namespace {

std::string last_system_error() {
    return std::error_code(errno, std::generic_category()).message();
}

// The rename must not reach the disk before the data it points to.
bool flush_to_disk(const std::filesystem::path& file) {
#if __has_include(<unistd.h>)
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
#else
    (void)file;
    return true;
#endif
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) fail("the path names no file");
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        fail(std::string("the folder ") + folder.string() + " does not exist");
    }
    std::string temporary_name = ".";
    temporary_name += target_.filename().string();
    temporary_name += ".saving";
    temporary_ = folder / temporary_name;
    errno = 0;
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_)
        fail(std::string("cannot create a file in ") + folder.string() + ": " +
             last_system_error());
}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    stream_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void AtomicFile::commit() {
    stream_.close();
    if (!stream_) fail("writing failed: " + last_system_error());
    if (!flush_to_disk(temporary_)) fail("flushing to disk failed: " + last_system_error());
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) fail(error.message());
    committed_ = true;
}

void AtomicFile::fail(const std::string& reason) const {
    throw SaveError(std::string("cannot save ") + target_.string() + ": " + reason);
}

}  // namespace tarvik::workbook
