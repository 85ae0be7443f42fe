/*
 * Lays out the BIFF8 Workbook stream in two passes. The constructor first plans each sheet: it
 * collects styles, gives each used string its SST index in order of first use, and sums record
 * sizes and the used cell range. It then builds the globals, whose BOUNDSHEET records need the
 * sheet positions those sizes give. write emits the globals, then walks each sheet's cells again
 * and checks that the sheet came out exactly as large as planned. Anything written per sheet must
 * be counted in plan_sheet too.
 */
#include "platform/workbook/workbook_stream.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/workbook/shared_string_writer.h"

namespace tarvik::workbook {

namespace {

// Marks a table string that has not yet been given an SST index.
constexpr std::uint32_t unused_string = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint16_t globals_substream = 0x0005;
constexpr std::uint16_t worksheet_substream = 0x0010;
constexpr std::uint16_t utf16_codepage = 1200;
constexpr std::size_t flush_threshold = 64 * 1024;

// Each size is the record header plus its body. BOF is four u16 plus two u32 (16), DIMENSIONS is
// two u32 plus three u16 (14), WINDOW2 is seven u16 plus one u32 (18), LABELSST is three u16 plus
// one u32 (10), and NUMBER is three u16 plus an f64 (14).
constexpr std::uint64_t bof_size = record_header_size + 16;
constexpr std::uint64_t dimensions_size = record_header_size + 14;
constexpr std::uint64_t window2_size = record_header_size + 18;
constexpr std::uint64_t eof_size = record_header_size;
constexpr std::uint64_t labelsst_size = record_header_size + 10;
constexpr std::uint64_t number_size = record_header_size + 14;
constexpr std::uint64_t blank_size = record_header_size + 6;

// Only dates and times get formats of their own; text, numbers and blanks use General.
NumberFormat format_of(EntryKind kind) {
    switch (kind) {
        case EntryKind::date:
            return NumberFormat::date;
        case EntryKind::time:
            return NumberFormat::time;
        default:
            return NumberFormat::general;
    }
}

// Any kind other than text or a number kind is written as a BLANK by write_sheet, so it is sized
// as one.
std::uint64_t record_size(EntryKind kind) {
    switch (kind) {
        case EntryKind::text:
            return labelsst_size;
        case EntryKind::number:
        case EntryKind::date:
        case EntryKind::time:
            return number_size;
        default:
            return blank_size;
    }
}

void write_bof(ByteBuffer& out, std::uint16_t substream) {
    const std::size_t start = out.begin_record(record::bof);
    out.u16(0x0600);  // BIFF8
    out.u16(substream);
    out.u16(0x0DBB);  // build
    out.u16(0x07CC);  // year
    out.u32(0);       // file history
    out.u32(0x0006);  // lowest version that can read it: BIFF8
    out.end_record(start);
}

void write_u16_record(ByteBuffer& out, std::uint16_t id, std::uint16_t value) {
    const std::size_t start = out.begin_record(id);
    out.u16(value);
    out.end_record(start);
}

void write_window1(ByteBuffer& out) {
    const std::size_t start = out.begin_record(record::window1);
    out.u16(0x01E0);  // left, in twips
    out.u16(0x005A);  // top
    out.u16(0x3FCF);  // width
    out.u16(0x2A4E);  // height
    out.u16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    out.u16(0);       // active sheet
    out.u16(0);       // first visible tab
    out.u16(1);       // selected tabs
    out.u16(0x0258);  // tab bar width ratio
    out.end_record(start);
}

void write_window2(ByteBuffer& out, bool first_sheet) {
    // Gridlines, headers, zeros, automatic header colour, outline symbols; the first sheet is
    // the selected and shown one.
    const std::uint16_t shown = 0x00B6;
    const std::uint16_t selected_and_active = 0x0600;
    const std::size_t start = out.begin_record(record::window2);
    // Only the first sheet carries the selected and active flags, matching the active sheet 0 in
    // WINDOW1.
    out.u16(first_sheet ? shown | selected_and_active : shown);
    out.u16(0);     // top row
    out.u16(0);     // left column
    out.u16(0x40);  // header colour: automatic
    out.u16(0);
    out.u16(0);  // page break preview zoom: default
    out.u16(0);  // normal zoom: default
    out.u32(0);
    out.end_record(start);
}

// A date payload is already the serial day. A time payload is seconds of the day, turned into a
// fraction of a day: 43200 gives 0.5. A number payload is looked up through MergedCells::number.
double number_value(const MergedCells& cells, const ResolvedCell& cell) {
    switch (cell.kind) {
        case EntryKind::number:
            return cells.number(cell.payload);
        case EntryKind::date:
            return cell.payload;
        default:
            return cell.payload / 86400.0;
    }
}

}  // namespace

WorkbookStream::WorkbookStream(const StringTable::Snapshot& strings,
                               std::vector<SheetSource> sheets)
    : strings_(strings), sheets_(std::move(sheets)), sst_index_(strings.size(), unused_string) {
    std::vector<std::uint64_t> sheet_sizes;
    for (const SheetSource& sheet : sheets_) {
        plans_.push_back(plan_sheet(sheet.cells));
        sheet_sizes.push_back(plans_.back().size);
    }
    build_globals(sheet_sizes);
    size_ = globals_.size();
    for (const std::uint64_t sheet_size : sheet_sizes) size_ += sheet_size;
    // BOUNDSHEET stores sheet positions as u32, so a larger stream could not be addressed.
    if (size_ > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("workbook larger than 4 GB");
    }
}

WorkbookStream::SheetPlan WorkbookStream::plan_sheet(const MergedCells& cells) {
    SheetPlan plan;
    // The fixed records every sheet has; each visited cell then adds its own record.
    plan.size = bof_size + dimensions_size + window2_size + eof_size;
    bool first = true;
    cells.for_each_cell([&](std::uint16_t row, std::uint8_t column, const ResolvedCell& cell) {
        styles_.add(cell.font, format_of(cell.kind));
        if (cell.kind == EntryKind::text) {
            // A string's first use takes the next SST index and later uses reuse it. Every use
            // counts toward the reference total written into the SST.
            if (sst_index_[cell.payload] == unused_string) {
                sst_index_[cell.payload] = static_cast<std::uint32_t>(sst_order_.size());
                sst_order_.push_back(cell.payload);
            }
            ++sst_references_;
        }
        plan.size += record_size(cell.kind);
        // The first cell starts the range. end_row then follows the row of the last cell visited,
        // while the columns take a running minimum and maximum. For example, cells at row 1 column
        // 1 and then row 4 column 3 give rows 1 to 5 and columns 1 to 4.
        if (first) {
            plan.first_row = row;
            plan.first_column = column;
            plan.end_column = column + 1;
            first = false;
        }
        plan.end_row = row + 1u;
        plan.first_column = std::min<std::uint16_t>(plan.first_column, column);
        plan.end_column = std::max<std::uint16_t>(plan.end_column, column + 1);
    });
    return plan;
}

void WorkbookStream::build_globals(const std::vector<std::uint64_t>& sheet_sizes) {
    write_bof(globals_, globals_substream);
    write_u16_record(globals_, record::codepage, utf16_codepage);
    write_window1(globals_);
    write_u16_record(globals_, record::datemode, 0);  // dates count from 1900
    // All styles are known at this point, because the constructor plans every sheet before
    // building the globals. That is why the globals come second.
    styles_.write_records(globals_);

    std::vector<std::size_t> position_fields;
    for (const SheetSource& sheet : sheets_) {
        const std::size_t start = globals_.begin_record(record::boundsheet);
        position_fields.push_back(globals_.size());
        // A placeholder, since the position depends on the full size of the globals, including the
        // SST that follows.
        globals_.u32(0);  // stream position of the sheet's BOF, filled in below
        globals_.u8(0);   // visible
        globals_.u8(0);   // worksheet
        globals_.short_latin1_string(sheet.name);
        globals_.end_record(start);
    }

    write_shared_strings(globals_, strings_, sst_order_, sst_references_);
    globals_.empty_record(record::eof);

    // The first sheet starts right after the globals' EOF and each later one after the sheet
    // before it. Globals of 2000 bytes with sheets of 500 and 300 give positions 2000 and 2500.
    std::uint64_t position = globals_.size();
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        globals_.patch_u32(position_fields[i], static_cast<std::uint32_t>(position));
        position += sheet_sizes[i];
    }
}

std::uint64_t WorkbookStream::write(std::ostream& out) const {
    out.write(reinterpret_cast<const char*>(globals_.data()),
              static_cast<std::streamsize>(globals_.size()));
    std::uint64_t written = globals_.size();
    for (std::size_t sheet = 0; sheet < sheets_.size(); ++sheet) {
        written += write_sheet(out, sheet);
    }
    return written;
}

// Records go into a buffer that is flushed every 64 KiB, so memory stays bounded however many
// cells the sheet has.
std::uint64_t WorkbookStream::write_sheet(std::ostream& out, std::size_t sheet) const {
    const MergedCells& cells = sheets_[sheet].cells;
    const SheetPlan& plan = plans_[sheet];
    std::uint64_t written = 0;
    ByteBuffer buffer;
    const auto flush = [&] {
        out.write(reinterpret_cast<const char*>(buffer.data()),
                  static_cast<std::streamsize>(buffer.size()));
        written += buffer.size();
        buffer.clear();
    };

    write_bof(buffer, worksheet_substream);
    const std::size_t dimensions = buffer.begin_record(record::dimensions);
    buffer.u32(plan.first_row);
    buffer.u32(plan.end_row);
    buffer.u16(plan.first_column);
    buffer.u16(plan.end_column);
    buffer.u16(0);
    buffer.end_record(dimensions);

    cells.for_each_cell([&](std::uint16_t row, std::uint8_t column, const ResolvedCell& cell) {
        // Finds the XF that planning added for this same font and format.
        const std::uint16_t xf = styles_.xf_index(cell.font, format_of(cell.kind));
        std::size_t start = 0;
        switch (cell.kind) {
            case EntryKind::text:
                start = buffer.begin_record(record::labelsst);
                buffer.u16(row);
                buffer.u16(column);
                buffer.u16(xf);
                buffer.u32(sst_index_[cell.payload]);
                break;
            case EntryKind::number:
            case EntryKind::date:
            case EntryKind::time:
                start = buffer.begin_record(record::number);
                buffer.u16(row);
                buffer.u16(column);
                buffer.u16(xf);
                buffer.f64(number_value(cells, cell));
                break;
            default:
                start = buffer.begin_record(record::blank);
                buffer.u16(row);
                buffer.u16(column);
                buffer.u16(xf);
                break;
        }
        buffer.end_record(start);
        if (buffer.size() >= flush_threshold) flush();
    });

    // WINDOW2 and EOF follow the cells; both are part of the planned size.
    write_window2(buffer, sheet == 0);
    buffer.empty_record(record::eof);
    flush();
    // A mismatch would make the BOUNDSHEET positions in the globals wrong. The bytes are already
    // in out when this throws.
    if (written != plan.size) throw std::logic_error("worksheet size differs from its plan");
    return written;
}

}  // namespace tarvik::workbook
