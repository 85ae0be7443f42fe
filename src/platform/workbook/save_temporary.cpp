#include "platform/workbook/save_temporary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace tarvik::workbook {

namespace {

constexpr int max_temporary_names = 100;
constexpr const char* temporary_suffix = ".tarvik-saving";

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

// The descriptor and the name still lead to the same file: no one removed or replaced it.
bool name_leads_to(int descriptor, const std::filesystem::path& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool is_temporary_name(const std::string& name) {
    return name.starts_with('.') && name.ends_with(temporary_suffix);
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
            folder / ("." + target_name + "." + random_suffix() + temporary_suffix);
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
    release();
}

void SaveTemporary::release() {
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
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && name_leads_to(descriptor, name)) {
            ::unlink(name.c_str());
        }
        ::close(descriptor);
    }
}

}  // namespace tarvik::workbook
