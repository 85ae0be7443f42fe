#include "platform/workbook/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace tarvik::workbook {

namespace {

// Far more names than two programs saving at once can take.
constexpr int max_candidates = 10000;
constexpr int max_temporary_names = 100;

std::string last_system_error() {
    return std::error_code(errno, std::generic_category()).message();
}

// Six letters or digits, as mkstemp puts in a temporary name.
std::string random_suffix() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix) letter = letters[pick(random)];
    return suffix;
}

// A new file of a name no file has, made as any program makes a file, so that the umask (and
// a default ACL) sets its permissions: mkstemp would make it readable by its owner alone.
std::filesystem::path create_unique_file(const std::filesystem::path& folder,
                                         const std::string& prefix) {
    for (int attempt = 0; attempt < max_temporary_names; ++attempt) {
        const std::filesystem::path name = folder / (prefix + random_suffix());
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            return name;
        }
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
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

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        static_cast<std::uint64_t>(status.st_size)};
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) fail("the path names no file");
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        fail(std::string("the folder ") + folder.string() + " does not exist");
    }
    temporary_ = create_unique_file(folder, "." + target_.filename().string() + ".");
    if (temporary_.empty()) {
        fail(std::string("cannot create a file in ") + folder.string() + ": " +
             last_system_error());
    }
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
    const std::optional<FileIdentity> written = identity_of(temporary_);
    if (!written) fail(last_system_error());
    identity_ = *written;
}

void AtomicFile::commit() {
    finish_writing();
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) fail(error.message());
    committed_ = true;
}

SavedFile AtomicFile::commit_without_replacing(const Candidate& candidate) {
    finish_writing();
    for (int attempt = 0; attempt < max_candidates; ++attempt) {
        const std::filesystem::path name = candidate(attempt);
        if (rename_without_replacing(temporary_, name)) {
            committed_ = true;
            return {name, identity_};
        }
        if (errno != EEXIST) fail(last_system_error());
    }
    fail("every name is taken");
}

SavedFile AtomicFile::commit_replacing(const FileIdentity& own, const Candidate& candidate) {
    const std::filesystem::path name = candidate(0);
    if (identity_of(name) != own) return commit_without_replacing(candidate);
    finish_writing();
    std::error_code error;
    std::filesystem::rename(temporary_, name, error);
    if (error) fail(error.message());
    committed_ = true;
    return {name, identity_};
}

void AtomicFile::fail(const std::string& reason) const {
    throw SaveError(std::string("cannot save ") + target_.string() + ": " + reason);
}

}  // namespace tarvik::workbook
