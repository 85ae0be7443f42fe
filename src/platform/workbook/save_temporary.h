#pragma once

#include <filesystem>
#include <string>

namespace tarvik::workbook {

// The hidden file a save writes before it gives it the target's name, beside the target:
// ".<target name>.<six letters or digits>.tarvik-saving". Its save holds a lock on it from the
// moment it is made, and the lock goes with the save's process, so a save cut short (killed, the
// power lost) leaves one that no lock holds, which tells it from the live one of a save running
// meanwhile, in this program or in another copy of it. Such a name only ever leads to the save's
// own file: before that file exchanges names with another, it moves out of reach.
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

    // Renames the file ".<target name>.<the same six>.tarvik-naming", a name the removal of
    // abandoned temporaries never takes, so that whichever file an exchange of names brings
    // under it, another program's included, no lock is needed to keep it. False, the file
    // where it was, when it cannot be renamed so.
    bool move_out_of_reach();

    // The save is done with the name, and leaves whatever it leads to: the file has taken the
    // target's name, or another program's file is under it that could be put nowhere else.
    void let_go();

  private:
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
