/*
 * Wraps one stream in an OLE compound file with 512-byte sectors. The order is the header, the
 * stream padded to whole sectors, one directory sector, the FAT sectors, then the DIFAT sectors.
 * Layout works out the sector map from the padded size before anything is written, so the header
 * can point at sectors that follow it. Streams are padded to at least 4096 bytes, so no mini FAT
 * is needed. The callback writes the stream between the header and the padding and must return the
 * size it was planned with.
 */
#include "platform/workbook/compound_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/workbook/biff_records.h"

namespace tarvik::workbook {

namespace {

constexpr std::uint32_t sector_size = 512;
constexpr std::uint32_t entries_per_sector = sector_size / 4;
constexpr std::uint32_t header_difat_entries = 109;
// Each DIFAT sector lists 127 FAT sectors; its last slot holds the next DIFAT sector or end of
// chain.
constexpr std::uint32_t difat_entries_per_sector = entries_per_sector - 1;  // last links on
constexpr std::uint64_t mini_stream_cutoff = 4096;
constexpr std::uint32_t directory_entry_size = 128;

constexpr std::uint32_t free_sector = 0xFFFFFFFF;
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::uint32_t fat_sector = 0xFFFFFFFD;
constexpr std::uint32_t difat_sector = 0xFFFFFFFC;
constexpr std::uint32_t no_entry = 0xFFFFFFFF;

constexpr std::uint8_t storage_root = 5;
constexpr std::uint8_t stream_object = 2;
constexpr std::uint8_t black = 1;

// The class id Excel gives the root of a 97-2003 workbook.
constexpr std::array<std::uint8_t, 16> excel_workbook_class{
    0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Rounds up: 4096 bytes take 8 sectors and 4097 take 9.
std::uint32_t sectors_for(std::uint64_t bytes) {
    return static_cast<std::uint32_t>((bytes + sector_size - 1) / sector_size);
}

// Sector map: the stream, one directory sector, then the FAT sectors, then the DIFAT sectors
// that list the FAT sectors the header has no room for.
struct Layout {
    std::uint32_t stream_sectors;
    std::uint32_t directory_sector;
    std::uint32_t first_fat_sector;
    std::uint32_t fat_sectors;
    std::uint32_t first_difat_sector;
    std::uint32_t difat_sectors;

    explicit Layout(std::uint64_t padded_stream_size)
        : stream_sectors(sectors_for(padded_stream_size)),
          directory_sector(stream_sectors),
          first_fat_sector(stream_sectors + 1),
          fat_sectors(0),
          first_difat_sector(0),
          difat_sectors(0) {
        // The FAT maps its own sectors and the DIFAT's too, so grow both until they cover all.
        while (static_cast<std::uint64_t>(fat_sectors) * entries_per_sector <
               static_cast<std::uint64_t>(stream_sectors) + 1 + fat_sectors + difat_sectors) {
            // For example, with 100 stream sectors one FAT sector holds 128 entries. That covers
            // 100 + 1 directory + 1 FAT = 102 sectors, so the loop stops at 1.
            ++fat_sectors;
            // DIFAT sectors are needed only past the 109 FAT sectors the header lists: 110 FAT
            // sectors need (1 + 126) / 127 = 1.
            difat_sectors =
                fat_sectors <= header_difat_entries
                    ? 0
                    : (fat_sectors - header_difat_entries + difat_entries_per_sector - 1) /
                          difat_entries_per_sector;
        }
        first_difat_sector = first_fat_sector + fat_sectors;
    }
};

void write_bytes(std::ostream& out, const ByteBuffer& bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The header fills exactly the first 512 bytes. Sector numbers elsewhere count from just after it,
// so the stream starts at sector 0.
void write_header(std::ostream& out, const Layout& layout) {
    ByteBuffer header;
    for (const std::uint8_t byte : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})
        header.u8(byte);
    header.zeros(16);    // class id
    header.u16(0x003E);  // minor version
    header.u16(0x0003);  // major version 3: 512-byte sectors
    header.u16(0xFFFE);  // little-endian
    header.u16(9);       // sector size 2^9
    header.u16(6);       // mini sector size 2^6
    header.zeros(6);
    header.u32(0);  // directory sectors: always 0 in version 3
    header.u32(layout.fat_sectors);
    header.u32(layout.directory_sector);
    header.u32(0);  // transaction signature
    header.u32(static_cast<std::uint32_t>(mini_stream_cutoff));
    header.u32(end_of_chain);  // no mini FAT
    header.u32(0);
    header.u32(layout.difat_sectors == 0 ? end_of_chain : layout.first_difat_sector);
    header.u32(layout.difat_sectors);
    for (std::uint32_t i = 0; i < header_difat_entries; ++i) {
        header.u32(i < layout.fat_sectors ? layout.first_fat_sector + i : free_sector);
    }
    write_bytes(out, header);
}

void write_directory_entry(ByteBuffer& out, std::u16string_view name, std::uint8_t type,
                           std::uint32_t child, std::uint32_t start, std::uint64_t size,
                           bool excel_class) {
    const std::size_t start_of_entry = out.size();
    for (const char16_t unit : name) out.u16(unit);
    out.zeros(64 - 2 * name.size());
    // Names are zero-padded UTF-16 in a 64-byte field, which also writes the terminator. The
    // length is in bytes including it, so "Root Entry" gives 22.
    out.u16(static_cast<std::uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1)));
    out.u8(type);
    out.u8(name.empty() ? 0 : black);
    out.u32(no_entry);  // left sibling
    out.u32(no_entry);  // right sibling
    out.u32(child);
    if (excel_class) {
        for (const std::uint8_t byte : excel_workbook_class) out.u8(byte);
    } else {
        out.zeros(16);
    }
    out.zeros(4 + 8 + 8);  // state bits, creation and modification times
    out.u32(start);
    // The size fits in 32 bits because write_compound_file refused any stream whose padded size
    // would not.
    out.u32(static_cast<std::uint32_t>(size));
    out.u32(0);
    if (out.size() - start_of_entry != directory_entry_size) {
        throw std::logic_error("directory entry is not 128 bytes");
    }
}

void write_directory(std::ostream& out, std::u16string_view stream_name, std::uint64_t size) {
    ByteBuffer directory;
    // The root's only child is entry 1, the stream. It has no mini stream, hence end of chain and
    // size 0.
    write_directory_entry(directory, u"Root Entry", storage_root, 1, end_of_chain, 0, true);
    // The padded size is at least 4096, so readers take the stream from regular sectors starting
    // at 0.
    write_directory_entry(directory, stream_name, stream_object, no_entry, 0, size, false);
    // Two unused entries fill the directory to 4 × 128 = 512 bytes, exactly one sector.
    for (int unused = 0; unused < 2; ++unused) {
        write_directory_entry(directory, u"", 0, no_entry, 0, 0, false);
    }
    write_bytes(out, directory);
}

void write_fat(std::ostream& out, const Layout& layout) {
    ByteBuffer fat;
    // Chains each stream sector to the next: 8 stream sectors give entries 1 to 7, then end of
    // chain for sector 7.
    for (std::uint32_t sector = 0; sector + 1 < layout.stream_sectors; ++sector)
        fat.u32(sector + 1);
    fat.u32(end_of_chain);  // last stream sector
    fat.u32(end_of_chain);  // the directory
    // Entries follow Layout's sector order, and free entries fill the rest of the last FAT sector.
    for (std::uint32_t i = 0; i < layout.fat_sectors; ++i) fat.u32(fat_sector);
    for (std::uint32_t i = 0; i < layout.difat_sectors; ++i) fat.u32(difat_sector);
    while (fat.size() < static_cast<std::size_t>(layout.fat_sectors) * sector_size) {
        fat.u32(free_sector);
    }
    write_bytes(out, fat);
}

void write_difat(std::ostream& out, const Layout& layout) {
    ByteBuffer difat;
    // Listing resumes at FAT sector 109, after those the header holds; slots past the last FAT
    // sector are free.
    std::uint32_t listed = header_difat_entries;
    for (std::uint32_t i = 0; i < layout.difat_sectors; ++i) {
        for (std::uint32_t slot = 0; slot < difat_entries_per_sector; ++slot, ++listed) {
            difat.u32(listed < layout.fat_sectors ? layout.first_fat_sector + listed : free_sector);
        }
        difat.u32(i + 1 < layout.difat_sectors ? layout.first_difat_sector + i + 1 : end_of_chain);
    }
    write_bytes(out, difat);
}

}  // namespace

void write_compound_file(std::ostream& out, std::u16string_view stream_name,
                         std::uint64_t stream_size,
                         const std::function<std::uint64_t(std::ostream&)>& write_stream) {
    // Leaves room for padding up to the cutoff, so the padded size still fits the 32-bit directory
    // field.
    if (stream_size > std::numeric_limits<std::uint32_t>::max() - mini_stream_cutoff) {
        throw std::length_error("workbook larger than 4 GB");
    }
    // Pads small streams so they are never mini streams: a 1000-byte stream is stored in 8 sectors
    // with size 4096.
    const std::uint64_t padded_size = std::max(stream_size, mini_stream_cutoff);
    const Layout layout(padded_size);

    write_header(out, layout);
    // The layout was computed from stream_size, so a stream of any other length would break every
    // sector number after it.
    if (write_stream(out) != stream_size) {
        throw std::logic_error("workbook stream size differs from its plan");
    }
    // Zeros fill up to the sector boundary, so the directory lands at directory_sector. For
    // example, 5000 bytes take 10 sectors plus 120 bytes of padding.
    const std::uint64_t padding =
        static_cast<std::uint64_t>(layout.stream_sectors) * sector_size - stream_size;
    const std::vector<char> zeros(static_cast<std::size_t>(padding), 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    // Written in Layout's order, which is the order the header's and FAT's sector numbers assume.
    write_directory(out, stream_name, padded_size);
    write_fat(out, layout);
    write_difat(out, layout);
}

}  // namespace tarvik::workbook
