#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarvik::workbook {

// A save that failed: the folder is missing or cannot be written, the disk is full.
class SaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes a file through a temporary file beside it that replaces the target only once it is
// complete and on disk, so a crash leaves the old file or the new one, never half of one.
// Dropped without commit(), it removes the temporary file.
class AtomicFile {
  public:
    // Throws SaveError when the folder does not exist or the temporary file cannot be created.
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& stream() { return stream_; }

    // Throws SaveError when writing, flushing or renaming failed.
    void commit();

  private:
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::ofstream stream_;
    bool committed_ = false;
};

}  // namespace tarvik::workbook
