#pragma once

#include <filesystem>

namespace tarvik::workbook {

// A lock on a folder saves write into, taken on the folder itself, so that every copy of the
// program saving there sees it. Each save holds it shared while any of its names is in flight:
// its temporary file, or another program's file under that file's name for a moment. The removal
// of the temporary files saves cut short left holds it exclusively, so it never runs meanwhile.
// It goes with its holder's process, like the temporary files' own locks.
class FolderLock {
  public:
    enum class Use {
        // Shared with other saves; waits a moment at most for a removal under way, then, as
        // where the file system keeps no locks on folders, the save goes on without it.
        saving,
        // Taken only if no save holds it, without waiting: a later save removes them otherwise.
        removing_abandoned,
    };

    FolderLock(const std::filesystem::path& folder, Use use);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }

  private:
    int descriptor_ = -1;
    bool held_ = false;
};

}  // namespace tarvik::workbook
