/*
 * Generates the labelled register entries that tabs 1 and 7 share: a fixed list of named basic
 * measurements, followed by computed labels for the per-phase fundamentals and harmonics.
 * meter_measurement_entries walks the basic list, skips the offsets the naming leaves out and
 * swaps in renamed labels. It then labels every even offset from 232 to 566 with phase_label. The
 * naming lets each table choose what it omits, what it renames and which marks follow the
 * distortion quantities, while the offsets stay the same for both tables.
 */
#include "tables/meter_measurements.h"

#include <algorithm>
#include <array>
#include <string>

namespace tarvik {

namespace {

// Offsets 0 to 230, each with its own name as tab 1 shows it. The offsets missing here are
// registers neither table shows.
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

// Offsets 232 to 566 hold 168 registers: three phases of 56, each made of 8 fundamentals followed
// by the 8-quantity harmonic blocks A to F.
constexpr int phase_first_offset = 232;
constexpr int phase_last_offset = 566;
constexpr int entries_per_phase = 56;
constexpr std::array<std::string_view, 8> quantities{"Vrms", "Irms", "W",    "VAr",
                                                     "VA",   "PF",   "VTHD", "ITHD"};
// The quantities at positions 6 and 7, VTHD and ITHD, take the naming's marks instead of " Fund."
// and " Har.".
constexpr int distortion_quantities_from = 6;

std::string phase_label(int offset, const MeasurementNaming& naming) {
    // i counts registers from 232; i / 56 gives the phase, i % 56 the place within that phase, and
    // the place % 8 the quantity.
    const int i = (offset - phase_first_offset) / 2;
    const std::string phase = "L" + std::to_string(i / entries_per_phase + 1);
    const int j = i % entries_per_phase;
    const int quantity = j % 8;
    const bool distortion = quantity >= distortion_quantities_from;
    std::string label(quantities[static_cast<std::size_t>(quantity)]);
    if (j < 8) {
        // Offset 244 gives i = 6, phase L1, j = 6 and quantity VTHD; with tab 1's "%" mark the
        // label reads "VTHD% L1".
        label += distortion ? naming.distortion_fundamental_mark : " Fund.";
        return label + " " + phase;
    }
    label += distortion ? naming.distortion_harmonic_mark : " Har.";
    // Offset 360 gives i = 64, phase L2, j = 8, quantity 0 (Vrms) and letter A, so the label reads
    // "Vrms Har. A L2".
    const char letter = static_cast<char>('A' + (j - 8) / 8);
    return label + " " + letter + " " + phase;
}

std::string_view basic_label(const NamedOffset& named, const MeasurementNaming& naming) {
    // A rename is found by offset and the first match wins; with an empty rename list, every label
    // stays as listed.
    const auto renamed = std::ranges::find(naming.renamed, named.offset, &NamedOffset::offset);
    return renamed == naming.renamed.end() ? named.label : renamed->label;
}

}  // namespace

std::vector<TableEntry> meter_measurement_entries(const MeasurementNaming& naming) {
    std::vector<TableEntry> entries;
    for (const NamedOffset& named : basic_measurements) {
        // Left-out offsets are dropped from the basic list only; the phase block below is always
        // generated in full.
        if (std::ranges::find(naming.left_out, named.offset) != naming.left_out.end()) continue;
        entries.push_back({named.offset, std::string(basic_label(named, naming))});
    }
    for (int offset = phase_first_offset; offset <= phase_last_offset; offset += 2) {
        entries.push_back({offset, phase_label(offset, naming)});
    }
    return entries;
}

}  // namespace tarvik
