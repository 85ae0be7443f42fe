#include "platform/workbook/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tarvik::workbook {

namespace {

// Far more names than two programs saving at once can take.
constexpr int max_candidates = 10000;

std::string last_system_error() {
    return std::error_code(errno, std::generic_category()).message();
}

// The rename must not reach the disk before the data it points to.
bool flush_to_disk(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Gives `from` the name `to` unless a file has that name; false with EEXIST when one has.
bool rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link is made only where no name is.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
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
    const std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        fail(std::string("cannot create a file in ") + folder.string() + ": " +
             last_system_error());
    }
    ::close(descriptor);
    temporary_ = name.data();
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) fail("cannot write " + temporary_.string() + ": " + last_system_error());
}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    stream_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void AtomicFile::finish_writing() {
    stream_.close();
    if (!stream_) fail("writing failed: " + last_system_error());
    if (!flush_to_disk(temporary_)) fail("flushing to disk failed: " + last_system_error());
}

void AtomicFile::commit() {
    finish_writing();
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) fail(error.message());
    committed_ = true;
}

std::filesystem::path AtomicFile::commit_without_replacing(const Candidate& candidate) {
    finish_writing();
    for (int attempt = 0; attempt < max_candidates; ++attempt) {
        const std::filesystem::path name = candidate(attempt);
        if (rename_without_replacing(temporary_, name)) {
            committed_ = true;
            return name;
        }
        if (errno != EEXIST) fail(last_system_error());
    }
    fail("every name is taken");
}

void AtomicFile::fail(const std::string& reason) const {
    throw SaveError(std::string("cannot save ") + target_.string() + ": " + reason);
}

}  // namespace tarvik::workbook
