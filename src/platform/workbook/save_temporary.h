#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/workbook/folder_lock.h"

namespace tarvik::workbook {

// The hidden file a save writes before it gives it the target's name, beside the target:
// ".<target name>.<six letters or digits>.tarvik-saving". From before it is made until the save
// is done with its name, the save holds the folder's lock shared, so the removal of abandoned
// ones never runs meanwhile, in this program or in another copy of it; a save cut short (killed,
// the power lost) lets go of the lock with its process, and the next save removes what it left.
// The save also holds a lock on the file itself, which keeps it from a removal where the
// folder's lock could not be had.
class SaveTemporary {
  public:
    // Makes a new, empty, locked one beside a target named `target_name` in `folder`. path() is
    // empty when it cannot be made; errno then tells why.
    SaveTemporary(const std::filesystem::path& folder, const std::string& target_name);
    // Removes the file unless the save let go of its name.
    ~SaveTemporary();
    SaveTemporary(const SaveTemporary&) = delete;
    SaveTemporary& operator=(const SaveTemporary&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The save is done with the name, and leaves whatever it leads to: the file has taken the
    // target's name, or another program's file is under it that could be put nowhere else.
    void let_go();

  private:
    std::optional<FolderLock> folder_lock_;
    std::filesystem::path path_;
    int lock_ = -1;
};

// Removes the temporary files in `folder` that saves cut short have left, and only while no save
// into it is under way: one that finds a save under way leaves them to a later one.
void remove_abandoned_temporaries(const std::filesystem::path& folder);

// Makes a new empty file of a name no file has, `prefix`, six letters or digits and `suffix`,
// with the permissions the umask gives any new file. Returns an empty path when it cannot; errno
// then tells why.
std::filesystem::path create_unique_file(const std::filesystem::path& folder,
                                         const std::string& prefix, const std::string& suffix);

}  // namespace tarvik::workbook
