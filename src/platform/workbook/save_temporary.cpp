#include "platform/workbook/save_temporary.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>
#include <system_error>

namespace tarvik::workbook {

namespace {

constexpr int max_temporary_names = 100;
constexpr std::string_view temporary_suffix = ".tarvik-saving";
constexpr std::string_view out_of_reach_suffix = ".tarvik-naming";
constexpr std::size_t random_letters = 6;

// Six letters or digits, as mkstemp puts in a temporary name.
std::string random_suffix() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix(random_letters, ' ');
    for (char& letter : suffix) letter = letters[pick(random)];
    return suffix;
}

// The descriptor and the name still lead to the same file: no one removed or replaced it.
bool name_leads_to(int descriptor, const std::filesystem::path& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool is_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// ".<target name>.<six letters or digits>.tarvik-saving", as a save names one, and no other.
bool is_temporary_name(std::string_view name) {
    const std::size_t tail = random_letters + temporary_suffix.size();
    if (!name.starts_with('.') || !name.ends_with(temporary_suffix)) return false;
    if (name.size() < tail + 3) return false;
    const std::size_t letters = name.size() - tail;
    return name[letters - 1] == '.' &&
           std::all_of(name.begin() + letters, name.begin() + letters + random_letters,
                       is_letter_or_digit);
}

// Abandoned: a regular file no save holds, still under the name it was found by.
bool is_abandoned(int descriptor, const std::filesystem::path& name) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && name_leads_to(descriptor, name);
}

// A lock no one else holds; false where another holds it. Where the file system keeps no locks
// the save goes on without: no one can take such a file for abandoned there either.
bool lock_for_this_save(int descriptor) {
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

}  // namespace

std::filesystem::path create_unique_file(const std::filesystem::path& folder,
                                         const std::string& prefix, const std::string& suffix) {
    for (int attempt = 0; attempt < max_temporary_names; ++attempt) {
        const std::filesystem::path name = folder / (prefix + random_suffix() + suffix);
        // Made as any program makes a file, so that the umask (and a default ACL) sets its
        // permissions: mkstemp would make it readable by its owner alone.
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

SaveTemporary::SaveTemporary(const std::filesystem::path& folder, const std::string& target_name) {
    for (int attempt = 0; attempt < max_temporary_names; ++attempt) {
        const std::filesystem::path name =
            folder / ("." + target_name + "." + random_suffix() + std::string(temporary_suffix));
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return;
        }
        // Between the making and the lock, another save may have taken it for abandoned.
        if (lock_for_this_save(descriptor) && name_leads_to(descriptor, name)) {
            path_ = name;
            lock_ = descriptor;
            return;
        }
        ::close(descriptor);
    }
    errno = EEXIST;
}

SaveTemporary::~SaveTemporary() {
    if (!path_.empty()) ::unlink(path_.c_str());
    let_go();
}

bool SaveTemporary::move_out_of_reach() {
    std::filesystem::path moved = path_;
    moved.replace_extension(out_of_reach_suffix);
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, moved.c_str(), RENAME_NOREPLACE) != 0) {
        return false;
    }
    path_ = moved;
    return true;
}

void SaveTemporary::let_go() {
    path_.clear();
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

void remove_abandoned_temporaries(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& name = entry.path();
        if (!is_temporary_name(name.filename().string())) continue;
        const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (descriptor < 0) continue;
        if (is_abandoned(descriptor, name)) ::unlink(name.c_str());
        ::close(descriptor);
    }
}

}  // namespace tarvik::workbook
