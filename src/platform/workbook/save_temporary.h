#pragma once

#include <filesystem>
#include <string>

namespace tarvik::workbook {

// The hidden file a save writes before it gives it the target's name, beside the target:
// ".<target name>.<six letters or digits>.tarvik-saving". Its save holds a lock on it from the
// moment it is made, and the lock goes with the save's process, so a save cut short (killed, the
// power lost) leaves one that no lock holds, which tells it from the live one of a save running
// meanwhile, in this program or in another copy of it.
class SaveTemporary {
  public:
    // Makes a new, empty, locked one beside a target named `target_name` in `folder`. path() is
    // empty when it cannot be made; errno then tells why.
    SaveTemporary(const std::filesystem::path& folder, const std::string& target_name);
    // Removes the file unless it has taken another name since.
    ~SaveTemporary();
    SaveTemporary(const SaveTemporary&) = delete;
    SaveTemporary& operator=(const SaveTemporary&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The file has taken the target's name: the save is done with it.
    void named() { release(); }

  private:
    void release();

    std::filesystem::path path_;
    int lock_ = -1;
};

// Removes the temporary files in `folder` that saves cut short have left: those no save holds.
void remove_abandoned_temporaries(const std::filesystem::path& folder);

// Makes a new empty file of a name no file has, `prefix`, six letters or digits and `suffix`,
// with the permissions the umask gives any new file. Returns an empty path when it cannot; errno
// then tells why.
std::filesystem::path create_unique_file(const std::filesystem::path& folder,
                                         const std::string& prefix, const std::string& suffix);

}  // namespace tarvik::workbook
