#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace tarvik::workbook {

// A save that failed: the folder is missing or cannot be written, the disk is full.
class SaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes a file through a temporary file of its own beside the target (a unique name, so two
// saves of one name never share it) that becomes the target only once it is complete and on
// disk, so a crash leaves the old file or the new one, never half of one. Dropped without a
// commit, it removes the temporary file.
class AtomicFile {
  public:
    // Throws SaveError when the folder does not exist or the temporary file cannot be created.
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& stream() { return stream_; }

    // Replaces the target. Throws SaveError when writing, flushing or renaming failed.
    void commit();

    // Takes the first of candidate(0), candidate(1) ... that no file holds, in one step that
    // never replaces a file, even one another program creates meanwhile; returns the name taken.
    // Throws SaveError when writing, flushing or naming failed.
    using Candidate = std::function<std::filesystem::path(int attempt)>;
    std::filesystem::path commit_without_replacing(const Candidate& candidate);

  private:
    void finish_writing();
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::ofstream stream_;
    bool committed_ = false;
};

}  // namespace tarvik::workbook
