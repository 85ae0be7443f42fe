#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/workbook/save_temporary.h"

namespace tarvik::workbook {

// A save that failed: the folder is missing or cannot be written, the disk is full.
class SaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Which file a name leads to: a file replaced by another under the same name is another file,
// even when it is given the inode number the removed one had.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;
    std::uint64_t size = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Which file `path` leads to now; none when no file has that name.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path);

// A file a save wrote: its name, and which file it was when written.
struct SavedFile {
    std::filesystem::path path;
    FileIdentity identity;
    friend bool operator==(const SavedFile&, const SavedFile&) = default;
};

// Writes a file through a temporary file of its own beside the target (a unique name, so two
// saves of one name never share it) that becomes the target only once it is complete and on
// disk, so a crash leaves the old file or the new one, never half of one. The file gets the
// permissions of any new file (0666 less the umask). Dropped without a commit, it removes the
// temporary file; the temporary files that saves cut short left in the folder are removed when
// it is made, and those of saves under way meanwhile never.
class AtomicFile {
  public:
    // Throws SaveError when the folder does not exist or the temporary file cannot be created.
    explicit AtomicFile(std::filesystem::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& stream() { return stream_; }

    // Replaces the target. Throws SaveError when writing, flushing or renaming failed.
    void commit();

    // Takes the first of candidate(0), candidate(1) ... that no file holds, in one step that
    // never replaces a file, even one another program creates meanwhile.
    // Throws SaveError when writing, flushing or naming failed.
    using Candidate = std::function<std::filesystem::path(int attempt)>;
    SavedFile commit_without_replacing(const Candidate& candidate);

    // Replaces candidate(0) while it is still the file `own`, an earlier save's, in one step
    // with the test of what it is, so another program's file put under the name at any moment
    // is never replaced; when another file has the name, or none has, names the file as
    // commit_without_replacing does. Another program's file taken from the name on the way is
    // given it back; when that fails, it takes the first free candidate and the save fails
    // saying where it is, so it is never left under a hidden name.
    SavedFile commit_replacing(const FileIdentity& own, const Candidate& candidate);

    // Test seams: runs once the file is on disk, right before it takes its name; names it as on
    // a file system that cannot exchange two names; and runs while another program's file is
    // away from its name, right before it is given it back.
    std::function<void()> before_naming;
    bool without_exchange = false;
    std::function<void()> before_handing_back;

  private:
    enum class HandBack { by_exchange, by_rename };

    void finish_writing();
    SavedFile name_without_replacing(const Candidate& candidate);
    SavedFile keep_if_own(const FileIdentity& own, const Candidate& candidate);
    SavedFile replace_moving_aside(const FileIdentity& own, const Candidate& candidate);
    void hand_back(const std::filesystem::path& away, HandBack how, const Candidate& candidate);
    SavedFile named(const std::filesystem::path& name);
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    std::optional<SaveTemporary> temporary_;
    std::ofstream stream_;
    FileIdentity identity_;
};

}  // namespace tarvik::workbook
