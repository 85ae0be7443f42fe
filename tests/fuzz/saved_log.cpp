/*
 * Reads the "Workbook" stream out of a compound file and walks its BIFF8 records to collect the
 * text or number in columns A and B of every row of each worksheet. CompoundFile builds the sector
 * allocation table when constructed, then follows sector chains to fetch the directory and the
 * stream. SharedStringReader decodes the SST record and its CONTINUE records into UTF-8 strings,
 * which LABELSST cells then look up by index. read_saved_log keeps the cell pairs in a map keyed
 * by sheet and row, so rows come out sorted by sheet and then by row. Any inconsistency in the
 * file is thrown as std::runtime_error through unreadable.
 */
#include "fuzz/saved_log.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tarvik::fuzzing {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every read failure goes through here, so callers see a single exception type with the reason
// appended.
[[noreturn]] void unreadable(const std::string& why) {
    throw std::runtime_error("saved log unreadable: " + why);
}

// Unsigned little-endian read of `size` bytes (at most 4) starting at `at`, built from the highest
// byte down: bytes {0x34, 0x12} with size 2 give 0x1234. A read past the end throws instead of
// touching memory outside the vector.
std::uint32_t le(const Bytes& bytes, std::size_t at, std::size_t size) {
    if (at + size > bytes.size()) unreadable("read past the end");
    std::uint32_t value = 0;
    for (std::size_t k = size; k-- > 0;) value = value << 8 | bytes[at + k];
    return value;
}

// The compound file's one stream named "Workbook", through its sector allocation table.
class CompoundFile {
  public:
    explicit CompoundFile(Bytes file) : file_(std::move(file)) {
        static constexpr std::array<std::uint8_t, 8> signature{0xD0, 0xCF, 0x11, 0xE0,
                                                               0xA1, 0xB1, 0x1A, 0xE1};
        if (file_.size() < header_size ||
            std::memcmp(file_.data(), signature.data(), signature.size()) != 0) {
            unreadable("no compound file signature");
        }
        // The 2-byte value at 0x1E is an exponent: 9 gives 512-byte sectors and 12 gives 4096-byte
        // sectors.
        sector_size_ = std::size_t{1} << le(file_, 0x1E, 2);
        // Must come after sector_size_ is set, because sector_at depends on it.
        read_allocation_table();
    }

    Bytes stream(std::u16string_view name) const {
        // The directory chain has no recorded length, so SIZE_MAX lets it run until end_of_chain.
        const Bytes directory = chain(le(file_, 0x30, 4), SIZE_MAX);
        for (std::size_t entry = 0; entry + directory_entry_size <= directory.size();
             entry += directory_entry_size) {
            // Entry names are UTF-16 with a terminating zero counted in this length, so "Workbook"
            // (8 characters) matches only a length of 18.
            const std::size_t name_bytes = le(directory, entry + 0x40, 2);
            if (name_bytes != 2 * (name.size() + 1)) continue;
            bool same = true;
            for (std::size_t k = 0; k < name.size() && same; ++k) {
                same = le(directory, entry + 2 * k, 2) == name[k];
            }
            if (!same) continue;
            const std::size_t size = le(directory, entry + 0x78, 4);
            // Streams below the cutoff are kept in the mini stream, which this class does not
            // follow, so they are refused rather than read from the wrong sectors.
            if (size < mini_stream_cutoff) unreadable("stream in the mini stream");
            return chain(le(directory, entry + 0x74, 4), size);
        }
        unreadable("no Workbook stream");
    }

  private:
    static constexpr std::size_t header_size = 512;
    static constexpr std::size_t header_difat_entries = 109;
    static constexpr std::size_t directory_entry_size = 128;
    static constexpr std::size_t mini_stream_cutoff = 4096;
    static constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;

    std::size_t sector_at(std::uint32_t sector) const {
        // The header takes the place of sector -1, so sector 0 starts one sector into the file:
        // with 512-byte sectors, sector 3 begins at byte 2048.
        const std::size_t at = (static_cast<std::size_t>(sector) + 1) * sector_size_;
        if (at + sector_size_ > file_.size()) unreadable("sector past the end");
        return at;
    }

    void read_allocation_table() {
        std::vector<std::uint32_t> fat_sectors;
        const std::size_t fat_count = le(file_, 0x2C, 4);
        // The header lists up to 109 allocation-table sectors itself; any further ones are found
        // through the chain of extra sectors read below.
        for (std::size_t k = 0; k < header_difat_entries && fat_sectors.size() < fat_count; ++k) {
            fat_sectors.push_back(le(file_, 0x4C + 4 * k, 4));
        }
        // Each extra sector holds sector numbers in all but its last 4-byte slot, which links to
        // the next such sector: 127 numbers per 512-byte sector.
        const std::size_t per_difat_sector = sector_size_ / 4 - 1;
        for (std::uint32_t difat = le(file_, 0x44, 4);
             fat_sectors.size() < fat_count && difat != end_of_chain;) {
            const std::size_t at = sector_at(difat);
            for (std::size_t k = 0; k < per_difat_sector && fat_sectors.size() < fat_count; ++k) {
                fat_sectors.push_back(le(file_, at + 4 * k, 4));
            }
            difat = le(file_, at + 4 * per_difat_sector, 4);
        }
        // fat_ ends up mapping each sector number to the next sector of its chain.
        for (const std::uint32_t sector : fat_sectors) {
            const std::size_t at = sector_at(sector);
            for (std::size_t k = 0; k < sector_size_ / 4; ++k)
                fat_.push_back(le(file_, at + 4 * k, 4));
        }
    }

    // The bytes of the chain from `first`, at most `size` of them.
    Bytes chain(std::uint32_t first, std::size_t size) const {
        Bytes bytes;
        // Stops at end_of_chain or once `size` bytes are collected, so the last sector contributes
        // only the remainder.
        for (std::uint32_t sector = first; sector != end_of_chain && bytes.size() < size;) {
            // The length guard ends a chain that loops back on itself, since the collected bytes
            // cannot outgrow the file in a well-formed chain.
            if (sector >= fat_.size() || bytes.size() > file_.size()) unreadable("broken chain");
            const std::size_t at = sector_at(sector);
            const std::size_t take = std::min(sector_size_, size - bytes.size());
            bytes.insert(bytes.end(), file_.begin() + static_cast<std::ptrdiff_t>(at),
                         file_.begin() + static_cast<std::ptrdiff_t>(at + take));
            sector = fat_[sector];
        }
        // Only a sized stream must come out exact; the directory chain (SIZE_MAX) takes whatever
        // its sectors hold.
        if (size != SIZE_MAX && bytes.size() != size) unreadable("stream shorter than its size");
        return bytes;
    }

    Bytes file_;
    std::size_t sector_size_ = 0;
    std::vector<std::uint32_t> fat_;
};

// Encodes one code point as 1 to 4 UTF-8 bytes, chosen by its range: U+00E9 becomes 0xC3 0xA9.
void append_utf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string utf16_to_utf8(const std::u16string& units) {
    std::string text;
    for (std::size_t k = 0; k < units.size(); ++k) {
        std::uint32_t code = units[k];
        // A high surrogate is combined with the unit after it: 0xD83D followed by 0xDE00 gives
        // 0x1F600. A high surrogate in the last position is encoded on its own.
        if (code >= 0xD800 && code <= 0xDBFF && k + 1 < units.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++k] - 0xDC00);
        }
        append_utf8(text, code);
    }
    return text;
}

// The shared strings: the SST record's data and its CONTINUE records, read across their
// boundaries as BIFF8 lays them out (characters split at a boundary go on after a new option
// byte).
class SharedStringReader {
  public:
    explicit SharedStringReader(std::vector<Bytes> pieces) : pieces_(std::move(pieces)) {}

    std::vector<std::string> strings() {
        skip(4);  // references
        const std::uint32_t count = u16() | static_cast<std::uint32_t>(u16()) << 16;
        std::vector<std::string> texts;
        for (std::uint32_t k = 0; k < count; ++k) texts.push_back(next_string());
        return texts;
    }

  private:
    static constexpr std::uint8_t wide = 0x01;
    static constexpr std::uint8_t extended = 0x04;
    static constexpr std::uint8_t rich = 0x08;

    // next_piece throws as soon as it would move past the last piece, so piece_ stays in range
    // here.
    bool piece_ended() const { return offset_ >= pieces_.at(piece_).size(); }
    void next_piece() {
        ++piece_;
        offset_ = 0;
        if (piece_ >= pieces_.size()) unreadable("shared strings end early");
    }
    std::uint8_t u8() {
        while (piece_ended()) next_piece();
        return pieces_[piece_][offset_++];
    }
    std::uint16_t u16() {
        const std::uint8_t low = u8();
        return static_cast<std::uint16_t>(low | u8() << 8);
    }
    void skip(std::size_t count) {
        for (; count > 0; --count) u8();
    }

    std::string next_string() {
        const std::size_t characters = u16();
        std::uint8_t options = u8();
        // The rich-text run count and the extension size come before the characters, but their
        // data follows the characters, hence the skip after the loop.
        const std::size_t runs = (options & rich) != 0 ? u16() : 0;
        std::size_t extension = 0;
        if ((options & extended) != 0) {
            extension = u16();
            extension |= static_cast<std::size_t>(u16()) << 16;
        }
        std::u16string units;
        while (units.size() < characters) {
            // When a string's characters cross into a CONTINUE record, that record starts with a
            // new option byte whose wide flag may differ, so 8-bit and 16-bit characters can
            // alternate within one string.
            if (piece_ended()) {
                next_piece();
                options = u8();
            }
            // Compressed characters are single bytes widened to UTF-16 units.
            units += (options & wide) != 0 ? static_cast<char16_t>(u16()) : char16_t{u8()};
        }
        // Each formatting run takes 4 bytes; the extension is skipped by its byte count, and
        // either may cross into the next piece.
        skip(4 * runs + extension);
        return utf16_to_utf8(units);
    }

    std::vector<Bytes> pieces_;
    std::size_t piece_ = 0;
    std::size_t offset_ = 0;
};

std::string number_text(double value) {
    std::array<char, 32> text{};
    // to_chars without a format gives the shortest text that reads back as the same double, such
    // as "0.1" for 0.1; 32 characters fit any such form.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), end.ptr};
}

// Columns A and B of one row; a_is_text records whether A came from a shared string, which decides
// whether the row is reported.
struct CellPair {
    std::string a;
    bool a_is_text = false;
    std::string b;
};

}  // namespace

std::vector<SavedLogRow> read_saved_log(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) unreadable("cannot open " + file.string());
    const Bytes stream =
        CompoundFile(Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()})
            .stream(u"Workbook");

    constexpr std::uint16_t bof = 0x0809;
    constexpr std::uint16_t sst = 0x00FC;
    constexpr std::uint16_t continue_record = 0x003C;
    constexpr std::uint16_t labelsst = 0x00FD;
    constexpr std::uint16_t number = 0x0203;
    constexpr std::size_t record_header = 4;

    std::vector<Bytes> shared_pieces;
    bool in_shared_strings = false;
    std::vector<std::string> shared;
    // Sheet 0 is the workbook globals; worksheets count from 1.
    int sheet = -1;
    std::map<std::pair<int, int>, CellPair> cells;
    // Each record is a 2-byte id and a 2-byte length followed by its data; a trailing fragment
    // shorter than a header is ignored.
    for (std::size_t at = 0; at + record_header <= stream.size();) {
        const auto id = static_cast<std::uint16_t>(le(stream, at, 2));
        const std::size_t size = le(stream, at + 2, 2);
        if (at + record_header + size > stream.size()) unreadable("record past the stream's end");
        const Bytes data(stream.begin() + static_cast<std::ptrdiff_t>(at + record_header),
                         stream.begin() + static_cast<std::ptrdiff_t>(at + record_header + size));
        at += record_header + size;
        // CONTINUE records are gathered only right after an SST; anywhere else they fall through
        // and are ignored.
        if (id == continue_record && in_shared_strings) {
            shared_pieces.push_back(data);
            continue;
        }
        // The first record that is not a CONTINUE ends the SST, so its pieces are decoded here,
        // before any LABELSST that needs them.
        if (in_shared_strings) {
            shared = SharedStringReader(std::move(shared_pieces)).strings();
            in_shared_strings = false;
        }
        if (id == bof) {
            // The globals' BOF makes sheet 0, and cells are taken only while sheet > 0.
            ++sheet;
        } else if (id == sst) {
            shared_pieces = {data};
            in_shared_strings = true;
        } else if ((id == labelsst || id == number) && sheet > 0) {
            // Both cell records start with a row, a column and a 2-byte field, so the payload
            // starts at offset 6.
            const int row = static_cast<int>(le(data, 0, 2));
            const int column = static_cast<int>(le(data, 2, 2));
            // Only column A (0) and column B (1) are kept.
            if (column > 1) continue;
            std::string value;
            if (id == labelsst) {
                const std::size_t index = le(data, 6, 4);
                if (index >= shared.size()) unreadable("shared string index out of range");
                value = shared[index];
            } else {
                double number_value = 0;
                std::memcpy(&number_value, data.data() + 6, sizeof number_value);
                value = number_text(number_value);
            }
            // A cell written twice keeps its last value.
            CellPair& pair = cells[{sheet, row}];
            if (column == 0) {
                pair.a = value;
                pair.a_is_text = id == labelsst;
            } else {
                pair.b = value;
            }
        }
    }
    std::vector<SavedLogRow> rows;
    for (const auto& [where, pair] : cells) {
        // Rows are reported 1-based, and only when column A holds text; B stays "" if the row had
        // none there.
        if (pair.a_is_text) rows.push_back({where.first, where.second + 1, pair.a, pair.b});
    }
    return rows;
}

}  // namespace tarvik::fuzzing
