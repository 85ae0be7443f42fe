/*
 * Keeps the meter's assignment words in the window's mapping state, along with two flags. The
 * known flag stays set until the words are forgotten. The current flag is also cleared by spending
 * the words or asking for a reread, so each word read places the values of only one mapped read.
 */
#include "assignable/assignment_words.h"

#include <algorithm>

#include "modbus/request_frames.h"
#include "window/main_window.h"

namespace tarvik {

void keep_assignment_words(MainWindow& w, std::span<const std::uint8_t> data) {
    // Byte pairs become words, and an odd trailing byte is dropped. Words beyond the assignment
    // word count are ignored, so 45 bytes give 22 words, which are then cut to the count.
    const std::size_t words =
        std::min<std::size_t>(data.size() / 2, modbus::uar_assignment_word_count);
    for (std::size_t k = 0; k < words; ++k) {
        // Most significant byte first: the bytes 0x01 and 0x2C give 300.
        w.mapping.uar_assignments[k] =
            static_cast<std::uint16_t>(data[2 * k] << 8 | data[2 * k + 1]);
    }
    w.mapping.uar_assignments_known = true;
    w.mapping.uar_assignments_for_mapped_read = true;
}

bool assignment_words_current(const MainWindow& w) {
    return w.mapping.uar_assignments_for_mapped_read;
}

void spend_assignment_words(MainWindow& w) {
    w.mapping.uar_assignments_for_mapped_read = false;
}

bool assignment_words_known(const MainWindow& w) {
    return w.mapping.uar_assignments_known;
}

void read_assignment_words_again(MainWindow& w) {
    w.mapping.uar_assignments_for_mapped_read = false;
}

void forget_assignment_words(MainWindow& w) {
    w.mapping.uar_assignments_known = false;
    w.mapping.uar_assignments_for_mapped_read = false;
}

}  // namespace tarvik
