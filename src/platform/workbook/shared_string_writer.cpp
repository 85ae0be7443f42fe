/*
 * Appends the shared strings to the globals as one SST record, starting a CONTINUE record whenever
 * the current one has no more room. ContinuedRecord tracks where the open record starts so that
 * write_string can ask how much room is left before writing each piece. Every
 * strings_per_bucket-th string's stream position and offset in its record is collected, and EXTSST
 * is written from those after the SST is closed.
 */
#include "platform/workbook/shared_string_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/workbook/text_encoding.h"

namespace tarvik::workbook {

namespace {

// Two bytes of character count and one byte of flags.
constexpr std::size_t string_header_size = 3;  // character count and option flags
constexpr std::uint8_t wide_characters = 0x01;
// Bucket size example: 2000 strings give (2000 + 127) / 128 = 16 strings per bucket, so 125
// buckets; up to 1024 strings the minimum of 8 applies.
constexpr std::uint32_t min_strings_per_bucket = 8;
constexpr std::uint32_t max_buckets = 128;

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The SST record followed by as many CONTINUE records as its data needs.
class ContinuedRecord {
  public:
    ContinuedRecord(ByteBuffer& out, std::uint16_t id) : out_(out), start_(out.begin_record(id)) {}

    // Data bytes still free in the open record: the limit minus what was written after its header.
    std::size_t room() const {
        return max_record_data - (out_.size() - start_ - record_header_size);
    }
    // Counted from the record's header, so the header bytes are included.
    std::size_t offset_in_record() const { return out_.size() - start_; }
    void continue_in_next_record() {
        out_.end_record(start_);
        start_ = out_.begin_record(record::continue_);
    }
    void finish() { out_.end_record(start_); }

  private:
    ByteBuffer& out_;
    std::size_t start_;
};

struct Bucket {
    std::uint32_t stream_position;
    std::uint16_t offset_in_record;
};

void write_units(ByteBuffer& out, std::u16string_view units, bool wide) {
    for (const char16_t unit : units) {
        if (wide) {
            out.u16(unit);
        } else {
            out.u8(static_cast<std::uint8_t>(unit));
        }
    }
}

// A string's header never splits; its characters may, and each CONTINUE that carries the rest
// starts with the option flags again. A UTF-16 surrogate pair stays in one record. Returns where
// the string starts.
Bucket write_string(ByteBuffer& out, ContinuedRecord& sst, std::u16string_view units) {
    const bool wide = !fits_latin1(units);
    const std::size_t unit_size = wide ? 2 : 1;
    // A string that opens with a high surrogate needs both units of its pair right after the
    // header.
    const std::size_t first_piece = wide && !units.empty() && is_high_surrogate(units[0]) ? 2 : 1;
    // The header and the first piece go into a new record when they do not fit together in this
    // one. An empty string still asks for room for one unit.
    if (sst.room() < string_header_size + first_piece * unit_size) sst.continue_in_next_record();
    const Bucket start{static_cast<std::uint32_t>(out.size()),
                       static_cast<std::uint16_t>(sst.offset_in_record())};
    out.u16(static_cast<std::uint16_t>(units.size()));
    out.u8(wide ? wide_characters : 0);
    for (std::size_t written = 0;;) {
        // Fills the record with as many whole units as fit.
        std::size_t count = std::min(units.size() - written, sst.room() / unit_size);
        // A high surrogate that would end this piece, with more units to follow, is held back for
        // the next record so that it stays with its low surrogate.
        if (wide && written + count < units.size() &&
            is_high_surrogate(units[written + count - 1])) {
            --count;
        }
        write_units(out, units.substr(written, count), wide);
        written += count;
        if (written == units.size()) return start;
        sst.continue_in_next_record();
        // Each continuation repeats the width flag, because the rest of the string is written with
        // the same unit size.
        out.u8(wide ? wide_characters : 0);
    }
}

void write_index(ByteBuffer& out, std::uint32_t strings_per_bucket,
                 const std::vector<Bucket>& buckets) {
    const std::size_t start = out.begin_record(record::extsst);
    out.u16(static_cast<std::uint16_t>(strings_per_bucket));
    for (const Bucket& bucket : buckets) {
        out.u32(bucket.stream_position);
        out.u16(bucket.offset_in_record);
        // Reserved field.
        out.u16(0);
    }
    out.end_record(start);
}

}  // namespace

void write_shared_strings(ByteBuffer& globals, const StringTable::Snapshot& strings,
                          std::span<const std::uint32_t> order, std::uint32_t references) {
    const auto count = static_cast<std::uint32_t>(order.size());
    const std::uint32_t strings_per_bucket =
        std::max(min_strings_per_bucket, (count + max_buckets - 1) / max_buckets);
    std::vector<Bucket> buckets;

    ContinuedRecord sst(globals, record::sst);
    // Total cell references first, then the number of unique strings.
    globals.u32(references);
    globals.u32(count);
    std::u16string units;
    for (std::uint32_t i = 0; i < count; ++i) {
        utf8_to_utf16(strings.text(order[i]), units);
        const Bucket start = write_string(globals, sst, units);
        // Only the first string of each bucket is indexed.
        if (i % strings_per_bucket == 0) buckets.push_back(start);
    }
    sst.finish();
    write_index(globals, strings_per_bucket, buckets);
}

}  // namespace tarvik::workbook
