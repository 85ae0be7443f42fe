#include "platform/workbook/workbook.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/workbook/compound_file.h"
#include "platform/workbook/workbook_stream.h"

namespace tarvik::workbook {

namespace {

constexpr int new_workbook_sheets = 3;

}  // namespace

Workbook::Workbook() {
    for (int i = 0; i < new_workbook_sheets; ++i) add_worksheet_last();
}

Worksheet& Workbook::worksheet(int number) {
    if (number < 1 || number > worksheet_count()) {
        throw std::out_of_range(std::string("no worksheet ") + std::to_string(number));
    }
    return *worksheets_[static_cast<std::size_t>(number - 1)];
}

Worksheet& Workbook::add_worksheet_last() {
    std::string name = "Sheet";
    name += std::to_string(++sheets_named_);
    worksheets_.push_back(std::make_unique<Worksheet>(std::move(name), strings_));
    return *worksheets_.back();
}

void Workbook::write(AtomicFile& file) {
    std::vector<SheetSource> sheets;
    for (const auto& sheet : worksheets_) {
        sheet->cells_.normalize();
        sheets.push_back(SheetSource{sheet->name(), sheet->cells_});
    }
    const WorkbookStream stream(strings_, std::move(sheets));
    write_compound_file(file.stream(), u"Workbook", stream.size(),
                        [&](std::ostream& out) { return stream.write(out); });
}

void Workbook::save_as(const std::filesystem::path& path) {
    AtomicFile file(path);
    write(file);
    file.commit();
}

std::filesystem::path Workbook::save_as_new(const std::filesystem::path& path) {
    AtomicFile file(path);
    write(file);
    return file.commit_without_replacing([&path](int attempt) {
        if (attempt == 0) return path;
        std::filesystem::path numbered = path.parent_path() / path.stem();
        numbered += "_" + std::to_string(attempt) + path.extension().string();
        return numbered;
    });
}

std::size_t Workbook::memory_bytes() const {
    std::size_t bytes = strings_.memory_bytes();
    for (const auto& sheet : worksheets_) bytes += sheet->memory_bytes();
    return bytes;
}

}  // namespace tarvik::workbook
