#include "tables/read_only_3x_table.h"

#include <array>
#include <string_view>

#include "window/main_window.h"

namespace tarvik {

namespace {

struct NamedOffset {
    int offset;
    std::string_view label;
};

// Offsets 0 to 230: the basic measurements, each with its own name. The offsets left out are
// registers this table does not show.
constexpr std::array<NamedOffset, 103> basic_measurements{{
    {0, "Volts1"},
    {2, "Volts2"},
    {4, "Volts3"},
    {6, "Current1"},
    {8, "Current2"},
    {10, "Current3"},
    {12, "Watt1"},
    {14, "Watt2"},
    {16, "Watt3"},
    {18, "VA1"},
    {20, "VA2"},
    {22, "VA3"},
    {24, "VAR1"},
    {26, "VAR2"},
    {28, "VAR3"},
    {30, "PF1"},
    {32, "PF2"},
    {34, "PF3"},
    {36, "Phase Angle1"},
    {38, "Phase Angle2"},
    {40, "Phase Angle3"},
    {42, "Volts Avg"},
    {44, "Volts Sum"},
    {46, "Current Avg"},
    {48, "Current Sum"},
    {50, "Watts Avg"},
    {52, "Watts Sum"},
    {54, "VA Avg"},
    {56, "VA Sum"},
    {58, "VAr Avg"},
    {60, "VAr Sum"},
    {62, "PF Avg"},
    {64, "PF Sum"},
    {66, "Ph. Angle Avg"},
    {68, "Ph. Angle Sum"},
    {70, "Frequency"},
    {72, "Wh Import"},
    {74, "Wh Export"},
    {76, "VArh Import"},
    {78, "VArh Export"},
    {80, "VAh"},
    {82, "-"},
    {84, "W Demand Imp."},
    {86, "W Max Dem Imp"},
    {88, "W Demand Exp"},
    {90, "W Max Dem Exp"},
    {100, "VA Demand"},
    {102, "VA Max Demand"},
    {104, "A Demand"},
    {106, "A Max Demand"},
    {108, "Ovrflw No(Wh Imp)"},
    {110, "Wh Import"},
    {112, "Ovrflw No(Wh Exp)"},
    {114, "Wh Export"},
    {116, "Ovrflw No(VArh Imp)"},
    {118, "VArh Import"},
    {120, "Ovrflw No(VArh Exp)"},
    {122, "VArh Export"},
    {124, "Ovrflw No(VAh)"},
    {126, "VAh"},
    {132, "Sys Max Voltage"},
    {134, "Sys Min Voltage"},
    {140, "Sys Max Current"},
    {142, "Sys Min Current"},
    {144, "Wh I(on Updt R.)"},
    {146, "Wh E(on Updt R.)"},
    {148, "VArh I(on Updt R.)"},
    {150, "VArh E(on Updt R.)"},
    {152, "VAh (on Updt R.)"},
    {162, "Run. Season No."},
    {164, "Run. Day Type"},
    {166, "Run. Zone No."},
    {168, "Run. Tariff"},
    {170, "RTC Minute"},
    {172, "RTC Hour"},
    {174, "RTC Date"},
    {176, "RTC Month"},
    {178, "RTC Year"},
    {180, "Run Zone Wh Imp"},
    {182, "Run Zone Wh Cost"},
    {184, "Run Zone Wh Exp"},
    {186, "Run Zone Wh Cost"},
    {188, "Run Zone VArh Imp"},
    {190, "Run Zone VArh Cost"},
    {192, "Run Zone VArh Exp"},
    {194, "Run Zone VArh Cost"},
    {196, "Run Zone VAh"},
    {198, "Run Zone VAh Cost"},
    {200, "V1-2(Calculated)"},
    {202, "V2-3(Calculated)"},
    {204, "V3-1(Calculated)"},
    {206, "V1 THD%"},
    {208, "V2 THD%"},
    {210, "V3 THD%"},
    {212, "I1 THD%"},
    {214, "I2 THD%"},
    {216, "I3 THD%"},
    {218, "Sys Vtg THD%"},
    {220, "Sys Curr. THD%"},
    {224, "I Neutral"},
    {226, "Run Hour"},
    {228, "On Hour"},
    {230, "No of Interrupts"},
}};

// From offset 232 on: three phases of eight fundamental entries followed by six harmonic blocks,
// A to F, of eight entries each.
constexpr int harmonic_first_offset = 232;
constexpr std::array<std::string_view, 8> fundamental_names{
    "Vrms Fund. ", "Irms Fund. ", "W Fund. ", "VAr Fund. ",
    "VA Fund. ",   "PF Fund. ",   "VTHD% ",   "ITHD% "};
constexpr std::array<std::string_view, 8> harmonic_names{
    "Vrms Har. ", "Irms Har. ", "W Har. ", "VAr Har. ", "VA Har. ", "PF Har. ", "VTHD ", "ITHD "};
constexpr int entries_per_phase = 56;

std::string harmonic_label(int offset) {
    const int j = (offset - harmonic_first_offset) / 2;
    const std::string phase = "L" + std::to_string(j / entries_per_phase + 1);
    const int m = j % entries_per_phase;
    if (m < 8) return std::string(fundamental_names[static_cast<std::size_t>(m)]) + phase;
    const char letter = static_cast<char>('A' + (m - 8) / 8);
    return std::string(harmonic_names[static_cast<std::size_t>((m - 8) % 8)]) + letter + " " +
           phase;
}

std::vector<TableEntry> make_entries() {
    std::vector<TableEntry> entries;
    for (const NamedOffset& named : basic_measurements) {
        entries.push_back({named.offset, std::string(named.label)});
    }
    for (int offset = harmonic_first_offset; offset <= 566; offset += 2) {
        entries.push_back({offset, harmonic_label(offset)});
    }
    return entries;
}

}  // namespace

const std::vector<TableEntry>& read_only_3x_table() {
    static const std::vector<TableEntry> entries = make_entries();
    return entries;
}

void load_3x(MainWindow& w) {
    add_table_columns(w.ListView1, read_only_3x_divisors);
    add_table_rows(w.ListView1, read_only_3x_table(), read_only_3x_rows, 1, read_only_3x_rows);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
