#include "platform/workbook/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace tarvik::workbook {

namespace {

// Far more names than two programs saving at once can take.
constexpr int max_candidates = 10000;

std::string last_system_error() {
    return std::error_code(errno, std::generic_category()).message();
}

// What keeps `folder` from taking a file: it is missing, or a part of its path is no folder.
std::string why_not_a_folder(const std::filesystem::path& folder) {
    for (std::filesystem::path part = folder; part.has_relative_path(); part = part.parent_path()) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(part, error);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (error)
            return "the folder " + folder.string() + " cannot be reached: " + error.message();
        if (std::filesystem::is_directory(status)) break;
        return part.string() + " is a file, not a folder";
    }
    return "the folder " + folder.string() + " does not exist";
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

bool exchange_names(const std::filesystem::path& one, const std::filesystem::path& other) {
    return ::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
}

bool exchange_unsupported() {
    return errno == EINVAL || errno == ENOSYS;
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
    if (!std::filesystem::is_directory(folder, error)) fail(why_not_a_folder(folder));
    remove_abandoned_temporaries(folder);
    temporary_.emplace(folder, target_.filename().string());
    if (temporary_->path().empty()) {
        fail(std::string("cannot create a file in ") + folder.string() + ": " +
             last_system_error());
    }
    stream_.open(temporary_->path(), std::ios::binary | std::ios::trunc);
    if (!stream_) {
        fail("cannot write " + temporary_->path().string() + ": " + last_system_error());
    }
}

void AtomicFile::finish_writing() {
    stream_.close();
    if (!stream_) fail("writing failed: " + last_system_error());
    if (!flush_to_disk(temporary_->path())) {
        fail("flushing to disk failed: " + last_system_error());
    }
    const std::optional<FileIdentity> written = identity_of(temporary_->path());
    if (!written) fail(last_system_error());
    identity_ = *written;
    if (before_naming) before_naming();
}

SavedFile AtomicFile::named(const std::filesystem::path& name) {
    temporary_->let_go();
    return {name, identity_};
}

void AtomicFile::commit() {
    finish_writing();
    std::error_code error;
    std::filesystem::rename(temporary_->path(), target_, error);
    if (error) fail(error.message());
    named(target_);
}

SavedFile AtomicFile::commit_without_replacing(const Candidate& candidate) {
    finish_writing();
    return name_without_replacing(candidate);
}

SavedFile AtomicFile::name_without_replacing(const Candidate& candidate) {
    for (int attempt = 0; attempt < max_candidates; ++attempt) {
        const std::filesystem::path name = candidate(attempt);
        if (rename_without_replacing(temporary_->path(), name)) return named(name);
        if (errno != EEXIST) fail(last_system_error());
    }
    fail("every name is taken");
}

SavedFile AtomicFile::commit_replacing(const FileIdentity& own, const Candidate& candidate) {
    finish_writing();
    // The exchange brings the file under the name out under the file's own name: first one that
    // no removal of abandoned temporaries takes, in this copy of the program or another. Where
    // the file cannot take it, the file under the name is moved aside instead.
    if (!without_exchange && temporary_->move_out_of_reach()) {
        if (exchange_names(temporary_->path(), candidate(0))) return keep_if_own(own, candidate);
        if (errno == ENOENT) return name_without_replacing(candidate);
        if (!exchange_unsupported()) fail(last_system_error());
    }
    return replace_moving_aside(own, candidate);
}

// The file has exchanged names with the file that had the name, now under the temporary name.
SavedFile AtomicFile::keep_if_own(const FileIdentity& own, const Candidate& candidate) {
    const std::filesystem::path swapped_out = temporary_->path();
    if (identity_of(swapped_out) == own) {
        ::unlink(swapped_out.c_str());
        return named(candidate(0));
    }
    hand_back(swapped_out, HandBack::by_exchange, candidate);
    return name_without_replacing(candidate);
}

// Without the exchange, the file under the name is first moved aside, so no other program's file
// is replaced either: one that is not the log's own is given its name back.
SavedFile AtomicFile::replace_moving_aside(const FileIdentity& own, const Candidate& candidate) {
    const std::filesystem::path name = candidate(0);
    const std::filesystem::path aside =
        create_unique_file(name.parent_path(), "." + name.filename().string() + ".", ".aside");
    if (aside.empty()) fail("cannot move " + name.string() + " aside: " + last_system_error());
    if (::rename(name.c_str(), aside.c_str()) != 0) {
        const int moving_error = errno;
        ::unlink(aside.c_str());
        if (moving_error == ENOENT) return name_without_replacing(candidate);
        errno = moving_error;
        fail("cannot move " + name.string() + " aside: " + last_system_error());
    }
    if (identity_of(aside) != own) {
        hand_back(aside, HandBack::by_rename, candidate);
        return name_without_replacing(candidate);
    }
    try {
        const SavedFile saved = name_without_replacing(candidate);
        ::unlink(aside.c_str());
        return saved;
    } catch (const SaveError&) {
        rename_without_replacing(aside, name);
        throw;
    }
}

// Gives another program's file, `away` from its name under a hidden one, its name back. When
// that fails, a hidden name is no place to leave it: no one would find it there. It takes the
// first free candidate instead, and the save fails, saying where it went.
void AtomicFile::hand_back(const std::filesystem::path& away, HandBack how,
                           const Candidate& candidate) {
    const std::filesystem::path name = candidate(0);
    if (before_handing_back) before_handing_back();
    if (how == HandBack::by_exchange ? exchange_names(away, name)
                                     : rename_without_replacing(away, name)) {
        return;
    }
    const std::string failure = "another program's file took " + name.string() +
                                " meanwhile and could not be given it back (" +
                                last_system_error() + ")";
    std::string now_where = "; that file is left as " + away.string();
    for (int attempt = 0; attempt < max_candidates; ++attempt) {
        const std::filesystem::path free_name = candidate(attempt);
        if (rename_without_replacing(away, free_name)) {
            now_where = "; that file is now " + free_name.string();
            break;
        }
        if (errno != EEXIST) break;
    }
    // The temporary name leads to the other file, or to none: it is no longer the save's to remove.
    if (how == HandBack::by_exchange) temporary_->let_go();
    fail(failure + now_where);
}

void AtomicFile::fail(const std::string& reason) const {
    throw SaveError(std::string("cannot save ") + target_.string() + ": " + reason);
}

}  // namespace tarvik::workbook
