/*
 * Builds the catalogue of 450 assignable parameters with its offsets, worked out at compile time
 * from three ranges: 102 named basic entries placed one by one, then 168 harmonic entries, then
 * 180 event entries. The last two ranges are spaced two registers apart. Static checks hold the
 * total to parameter_catalogue_size, every offset even and strictly rising, and the last offset at
 * 0x03AA. Each entry's selector text is its generated name plus " - 0x" and four hex digits. The
 * list of texts is built on the first call and then shared by every selector. Row 1 alone gets one
 * spelling override.
 */
#include "assignable/parameter_catalogue.h"

#include <string_view>

namespace tarvik {

namespace {

// blank_before_dash false drops the space before the dash, so entry 54 reads "VArh Imp- 0x0076"
// and not "VArh Imp - 0x0076".
struct BasicParameter {
    std::string_view name;
    int offset = 0;
    bool blank_before_dash = true;
};

// The basic measurements, each named and placed on its own. The offsets left out are registers
// that cannot be assigned.
constexpr std::array<BasicParameter, 102> basic_parameters{{
    {"Volts 1", 0x0000},
    {"Volts 2", 0x0002},
    {"Volts 3", 0x0004},
    {"Current 1", 0x0006},
    {"Current 2", 0x0008},
    {"Current 3", 0x000A},
    {"W1", 0x000C},
    {"W2", 0x000E},
    {"W3", 0x0010},
    {"VA1", 0x0012},
    {"VA2", 0x0014},
    {"VA3", 0x0016},
    {"VAR1", 0x0018},
    {"VAR2", 0x001A},
    {"VAR3", 0x001C},
    {"PF1", 0x001E},
    {"PF2", 0x0020},
    {"PF3", 0x0022},
    {"Phase Angle 1", 0x0024},
    {"Phase Angle 2", 0x0026},
    {"Phase Angle 3", 0x0028},
    {"Volts Avg", 0x002A},
    {"Volts Sum", 0x002C},
    {"Current Avg", 0x002E},
    {"Current Sum", 0x0030},
    {"Watts Avg", 0x0032},
    {"Watts Sum", 0x0034},
    {"VA Avg", 0x0036},
    {"VA sum", 0x0038},
    {"VAr Avg", 0x003A},
    {"VAr Sum", 0x003C},
    {"PF Avg", 0x003E},
    {"PF Sum", 0x0040},
    {"Phase Angle Avg", 0x0042},
    {"Phase Angle Sum", 0x0044},
    {"Freq", 0x0046},
    {"Wh Import", 0x0048},
    {"Wh Export", 0x004A},
    {"VARh Import", 0x004C},
    {"VARh Export", 0x004E},
    {"VAh", 0x0050},
    {"W Demand(Import)", 0x0054},
    {"W Max demand(Import)", 0x0056},
    {"W Demand(Export)", 0x0058},
    {"W Max Demand(Export)", 0x005A},
    {"VA Demand", 0x0064},
    {"VA Max Demand", 0x0066},
    {"A Demand", 0x0068},
    {"A Max Demand", 0x006A},
    {"No of Overflow(Wh Imp)", 0x006C},
    {"Wh Imp", 0x006E},
    {"No of Overflow(Wh Exp)", 0x0070},
    {"Wh Exp", 0x0072},
    {"No of Overflow(VArh Imp)", 0x0074, false},
    {"VArh Imp", 0x0076, false},
    {"No of Overflow(VArh Exp)", 0x0078},
    {"VArh Exp", 0x007A},
    {"No of Overflow(VAh Imp)", 0x007C, false},
    {"VAh Imp", 0x007E, false},
    {"Volts Max", 0x0084},
    {"Volts Min", 0x0086},
    {"Current Max", 0x008C},
    {"Current Min", 0x008E},
    {"Wh Imp(On Update Rate)", 0x0090},
    {"Wh Exp(On Update Rate)", 0x0092},
    {"VArh Imp(On Update Rate)", 0x0094},
    {"VArh Exp(On Update Rate)", 0x0096},
    {"VAh Imp(On Update Rate)", 0x0098},
    {"Running Season No", 0x00A2},
    {"Running Day Type", 0x00A4},
    {"Running Zone No", 0x00A6},
    {"Running Tariff", 0x00A8},
    {"RTC Minute", 0x00AA},
    {"RTC Hour", 0x00AC},
    {"RTC Date", 0x00AE},
    {"RTC Month", 0x00B0},
    {"RTC Year", 0x00B2},
    {"Running Zone Wh Imp", 0x00B4},
    {"Running Zone Wh Imp Cost", 0x00B6},
    {"Running Zone Wh Exp", 0x00B8},
    {"Running Zone Wh Exp Cost", 0x00BA},
    {"Running Zone VArh Imp", 0x00BC},
    {"Running Zone VArh Imp Cost", 0x00BE},
    {"Running Zone VArh Exp", 0x00C0},
    {"Running Zone VArh Exp Cost", 0x00C2},
    {"Running Zone VAh Imp", 0x00C4},
    {"Running Zone VAh Imp Cost", 0x00C6},
    {"VL1-2(Calculated)", 0x00C8},
    {"VL2-3(Calculated)", 0x00CA},
    {"VL3-1(Calculated)", 0x00CC},
    {"V1 THD%", 0x00CE},
    {"V2 THD%", 0x00D0},
    {"V3 THD%", 0x00D2},
    {"I1 THD%", 0x00D4},
    {"I2 THD%", 0x00D6},
    {"I3 THD%", 0x00D8},
    {"System Voltage THD%", 0x00DA},
    {"System Curr. THD%", 0x00DC},
    {"I neutral", 0x00E0},
    {"Run Hour", 0x00E2},
    {"On Hour", 0x00E4},
    {"No. Of Interrupts", 0x00E6},
}};

// Row 1's selector spells entry 28 with a capital S; the other nineteen do not.
constexpr int va_sum_index = 28;
// Entry 28 is "VA sum" at 0x0038, so its generated text is "VA sum - 0x0038"; only this spelling
// differs for row 1.
constexpr std::string_view row_1_va_sum_text = "VA Sum - 0x0038";

// After the basic measurements: per phase the fundamentals of eight quantities, then their
// harmonic groups A to F; then the time and date of each sag, swell and overcurrent event.
constexpr int harmonics_first_index = 102;
constexpr int harmonics_first_offset = 0x00E8;
constexpr int phase_count = 3;
constexpr int quantities_per_group = 8;
constexpr int groups_per_phase = 7;
// 8 quantities times 7 groups (the fundamentals, then groups A to F) gives 56 entries per phase.
// Three phases make 168, so the events start at index 102 + 168 = 270.
constexpr int entries_per_phase = quantities_per_group * groups_per_phase;
constexpr int events_first_index = harmonics_first_index + phase_count * entries_per_phase;
// The harmonics end at 0x00E8 + 2 × 167 = 0x0236, so the events resume after a gap at their own
// base.
constexpr int events_first_offset = 0x0244;
constexpr int events_per_kind = 30;
constexpr int fields_per_event = 2;

constexpr std::array<std::string_view, quantities_per_group> fundamental_words{
    "Vrms Fund.", "Irms Fund.", "W Fund.", "VAr Fund.", "VA Fund.", "PF Fund.", "VTHD%", "ITHD%"};
constexpr std::array<std::string_view, quantities_per_group> harmonic_words{
    "Vrms Har.", "Irms Har.", "W Har.",     "VAr Har.",
    "VA Har.",   "PF Har.",   "VTHD% Har.", "ITHD% Har."};
constexpr std::array<std::string_view, 3> event_kinds{"Sag", "Swell", "Overcurrent"};
constexpr std::array<std::string_view, fields_per_event> event_fields{"min/hr", "dd/mm/yy"};

// 270 + 3 kinds × 30 events × 2 fields = 450, the full catalogue.
static_assert(events_first_index +
                  static_cast<int>(event_kinds.size()) * events_per_kind * fields_per_event ==
              parameter_catalogue_size);

// Only the basic range is read from the table, since its offsets have gaps. For example, index 120
// gives 0x00E8 + 2 × 18 = 0x010C, and index 333 gives 0x0244 + 2 × 63 = 0x02C2.
constexpr std::array<int, parameter_catalogue_size> make_offsets() {
    std::array<int, parameter_catalogue_size> offsets{};
    for (int k = 0; k < parameter_catalogue_size; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (k < harmonics_first_index) {
            offsets[at] = basic_parameters[at].offset;
        } else if (k < events_first_index) {
            offsets[at] = harmonics_first_offset + 2 * (k - harmonics_first_index);
        } else {
            offsets[at] = events_first_offset + 2 * (k - events_first_index);
        }
    }
    return offsets;
}

constexpr std::array<int, parameter_catalogue_size> offsets = make_offsets();

// Each entry is a register pair of its own, in register order: the reverse map relies on it.
constexpr bool offsets_even_and_rising() {
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        // Strictly rising also means no two entries share an offset.
        if (offsets[k] % 2 != 0 || (k > 0 && offsets[k] <= offsets[k - 1])) return false;
    }
    return true;
}
static_assert(offsets_even_and_rising());
// 0x0244 + 2 × 179 = 0x03AA, the last event field at index 449.
static_assert(offsets.back() == 0x03AA);

// Index 120 is 18 into phase L1: group 18 / 8 = 2, which is letter B, and quantity 18 % 8 = 2,
// giving "W Har. B L1". Index 158 starts phase L2 as "Vrms Fund. L2".
std::string harmonic_name(int index) {
    const int within_phase = (index - harmonics_first_index) % entries_per_phase;
    const std::string phase =
        "L" + std::to_string((index - harmonics_first_index) / entries_per_phase + 1);
    const int group = within_phase / quantities_per_group;
    const auto quantity = static_cast<std::size_t>(within_phase % quantities_per_group);
    if (group == 0) return std::string(fundamental_words[quantity]) + " " + phase;
    const char letter = static_cast<char>('A' + group - 1);
    return std::string(harmonic_words[quantity]) + " " + letter + " " + phase;
}

// Index 333 is 63 into the events: kind 63 / 60 = 1 (Swell), number 63 % 60 / 2 + 1 = 2, field 63
// % 2 = 1, giving "Swell2 dd/mm/yy".
std::string event_name(int index) {
    const int within = index - events_first_index;
    const auto kind = static_cast<std::size_t>(within / (events_per_kind * fields_per_event));
    const int number = within % (events_per_kind * fields_per_event) / fields_per_event + 1;
    const auto field = static_cast<std::size_t>(within % fields_per_event);
    return std::string(event_kinds[kind]) + std::to_string(number) + " " +
           std::string(event_fields[field]);
}

// The digits are written from the right, four in all, so 0x38 becomes "0038". Higher digits would
// be lost, but every offset stays at or below 0x03AA.
std::string hex_digits(int offset) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text(4, '0');
    for (auto place = text.rbegin(); place != text.rend(); ++place, offset >>= 4) {
        *place = digits[static_cast<std::size_t>(offset & 0xF)];
    }
    return text;
}

// The chosen range decides the name. Only basic entries can narrow the dash, and every entry gets
// its offset from the same table.
std::string entry_text(int index) {
    const auto at = static_cast<std::size_t>(index);
    std::string name;
    std::string_view dash = " - 0x";
    if (index < harmonics_first_index) {
        name = basic_parameters[at].name;
        if (!basic_parameters[at].blank_before_dash) dash = "- 0x";
    } else if (index < events_first_index) {
        name = harmonic_name(index);
    } else {
        name = event_name(index);
    }
    return name + std::string(dash) + hex_digits(offsets[at]);
}

// Reserving the full size up front means the 450 push_backs never reallocate.
std::shared_ptr<const std::vector<std::string>> make_selector_texts() {
    auto texts = std::make_shared<std::vector<std::string>>();
    texts->reserve(parameter_catalogue_size);
    for (int k = 0; k < parameter_catalogue_size; ++k) texts->push_back(entry_text(k));
    return texts;
}

}  // namespace

const std::array<int, parameter_catalogue_size>& parameter_offsets() {
    return offsets;
}

const std::shared_ptr<const std::vector<std::string>>& selector_texts() {
    // A function-local static is initialised once, on the first call, even with concurrent
    // callers. Every later call hands back the same shared list.
    static const std::shared_ptr<const std::vector<std::string>> texts = make_selector_texts();
    return texts;
}

// Every row but 1 gets an empty map and shows the shared texts unchanged.
std::map<int, std::string> selector_overrides(int row) {
    if (row != 1) return {};
    return {{va_sum_index, std::string(row_1_va_sum_text)}};
}

}  // namespace tarvik
