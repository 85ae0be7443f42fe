/*
 * Saves a snapshot. write builds a merged cell view for each sheet and lays the views out as a
 * BIFF8 Workbook stream. It then wraps that stream in a compound file inside an AtomicFile. The
 * three save methods write the same way and differ only in how the temporary file is committed.
 */
#include "platform/workbook/workbook_snapshot.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/workbook/compound_file.h"
#include "platform/workbook/workbook_stream.h"

namespace tarvik::workbook {

namespace {

// Names tried in turn: attempt 0 is the path itself, and attempt 1 turns "report.xls" into
// "report_1.xls" in the same folder.
AtomicFile::Candidate numbered_names(const std::filesystem::path& path) {
    return [path](int attempt) {
        if (attempt == 0) return path;
        std::filesystem::path numbered = path.parent_path() / path.stem();
        numbered += "_" + std::to_string(attempt) + path.extension().string();
        return numbered;
    };
}

}  // namespace

WorkbookSnapshot::WorkbookSnapshot(StringTable::Snapshot strings, std::vector<Sheet> sheets)
    : strings_(std::move(strings)), sheets_(std::move(sheets)) {}

// The sum of the per-sheet write counts, taken over the sheets in order.
std::size_t WorkbookSnapshot::write_count() const {
    std::size_t count = 0;
    for (const Sheet& sheet : sheets_) count += sheet.cells.write_count();
    return count;
}

void WorkbookSnapshot::write(AtomicFile& file) const {
    // The MergedCells are held by unique_ptr so the references in each SheetSource stay valid as
    // the vector grows. merged must outlive stream, which reads through them.
    std::vector<std::unique_ptr<MergedCells>> merged;
    std::vector<SheetSource> sources;
    for (const Sheet& sheet : sheets_) {
        merged.push_back(std::make_unique<MergedCells>(sheet.cells));
        sources.push_back(SheetSource{sheet.name, *merged.back()});
    }
    const WorkbookStream stream(strings_, std::move(sources));
    // The stream's size is fixed before any byte is written, because its constructor planned every
    // sheet.
    write_compound_file(file.stream(), u"Workbook", stream.size(),
                        [&](std::ostream& out) { return stream.write(out); });
}

void WorkbookSnapshot::save_as(const std::filesystem::path& path) const {
    AtomicFile file(path);
    write(file);
    file.commit();
}

SavedFile WorkbookSnapshot::save_as_new(const std::filesystem::path& path) const {
    AtomicFile file(path);
    write(file);
    return file.commit_without_replacing(numbered_names(path));
}

SavedFile WorkbookSnapshot::save_over(const SavedFile& own) const {
    AtomicFile file(own.path);
    write(file);
    return file.commit_replacing(own.identity, numbered_names(own.path));
}

}  // namespace tarvik::workbook
