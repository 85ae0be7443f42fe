#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/workbook/atomic_file.h"
#include "platform/workbook/cell_store.h"
#include "platform/workbook/string_table.h"

namespace tarvik::workbook {

// A workbook as it stood when the snapshot was taken. It shares the workbook's cells and texts
// instead of copying them, so it is taken in a moment however large the workbook, it stays as
// it was while the workbook is written on, and it may be saved on another thread. It outlives
// the workbook if need be.
class WorkbookSnapshot {
  public:
    struct Sheet {
        std::string name;
        CellStore::Snapshot cells;
    };

    WorkbookSnapshot(StringTable::Snapshot strings, std::vector<Sheet> sheets);

    // How many writes to cells the workbook had had: a later snapshot with as many holds the same.
    std::size_t write_count() const;

    // Writes the file through a temporary file in the same folder that then replaces the
    // target. Throws SaveError (a std::runtime_error) when the folder is missing or not
    // writable; the target is then left as it was.
    void save_as(const std::filesystem::path& path) const;

    // Saves as `path`, or when a file of that name exists, as the first free name with "_1",
    // "_2" ... before its extension, never replacing a file (not even one another program
    // saves at the same moment). Throws SaveError as save_as does.
    SavedFile save_as_new(const std::filesystem::path& path) const;

    // Saves over `own`, the file an earlier save wrote, while its name still leads to it; when
    // that file is gone or another has taken its name, saves as save_as_new(own.path) does.
    SavedFile save_over(const SavedFile& own) const;

  private:
    void write(AtomicFile& file) const;

    StringTable::Snapshot strings_;
    std::vector<Sheet> sheets_;
};

}  // namespace tarvik::workbook
