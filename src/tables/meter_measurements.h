#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct NamedOffset {
    int offset;
    std::string_view label;
};

// How a table names the meter's measurements at offsets 0 to 566, which tabs 1 and 7 both show:
// the offsets it leaves out, the labels it gives its own way, and what follows the two
// distortion quantities "VTHD" and "ITHD" at a phase's fundamental and before a harmonic's letter.
struct MeasurementNaming {
    std::span<const int> left_out;
    std::span<const NamedOffset> renamed;
    std::string_view distortion_fundamental_mark;
    std::string_view distortion_harmonic_mark;
};

// The measurements in register order, named as `naming` says: first the basic measurements up to
// offset 230, then from offset 232 three phases of eight fundamentals followed by the six
// harmonic blocks A to F of the same eight quantities.
std::vector<TableEntry> meter_measurement_entries(const MeasurementNaming& naming);

}  // namespace tarvik
