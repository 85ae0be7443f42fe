#pragma once

#include <cstdint>
#include <vector>

#include "platform/workbook/biff_records.h"
#include "platform/workbook/cell_store.h"

namespace tarvik::workbook {

// Built-in number formats: 14 shows a date (m/d/yy in the reader's locale), 21 h:mm:ss.
enum class NumberFormat : std::uint16_t { general = 0, date = 14, time = 21 };

// The fonts and cell formats (XF records) of the cells of one save. The first 16 XFs are the
// style XFs every BIFF8 workbook carries; XF 15 is the plain cell.
class StyleTable {
  public:
    void add(FontStyle font, NumberFormat format);
    std::uint16_t xf_index(FontStyle font, NumberFormat format) const;

    // FONT, XF and STYLE records of the workbook globals.
    void write_records(ByteBuffer& out) const;

  private:
    struct CellFormat {
        FontStyle font;
        NumberFormat format;
        bool operator==(const CellFormat&) const = default;
    };

    std::uint16_t font_index(FontStyle font) const;

    std::vector<FontStyle> fonts_;          // after the default font
    std::vector<CellFormat> cell_formats_;  // after the plain cell
};

}  // namespace tarvik::workbook
