/*
 * Numbers the outgoing requests of a connection and sorts each reply identifier against what was
 * sent. It learns from the first accepted reply whether the meter echoes identifiers or answers 0.
 * restart begins a connection, number_next numbers each request, echo judges a reply, and
 * note_answer records the accepted one.
 */
#include "modbus/transaction_numbering.h"

namespace tarvik::modbus {

std::uint16_t transaction_id(std::span<const std::uint8_t> frame) {
    return static_cast<std::uint16_t>(frame[0] << 8 | frame[1]);
}

void set_transaction_id(std::span<std::uint8_t> frame, std::uint16_t id) {
    frame[0] = static_cast<std::uint8_t>(id >> 8);
    frame[1] = static_cast<std::uint8_t>(id & 0xFF);
}

void TransactionNumbering::restart() {
    *this = {};
}

std::uint16_t TransactionNumbering::number_next() {
    // After 65535 the count starts again at 1, and from then on every identifier counts as sent
    // before.
    if (last_sent_ == 0xFFFF) {
        wrapped_ = true;
        last_sent_ = 0;
    }
    return ++last_sent_;
}

TransactionNumbering::Echo TransactionNumbering::echo(std::uint16_t id,
                                                      std::uint16_t awaited) const {
    if (id == 0) {
        if (meter_ == MeterWay::answers_zero) return Echo::awaited;
        return meter_ == MeterWay::undecided ? Echo::zero : Echo::unknown;
    }
    if (id == awaited) return Echo::awaited;
    return wrapped_ || id <= last_sent_ ? Echo::earlier : Echo::unknown;
}

void TransactionNumbering::note_answer(Echo echo) {
    // Only the first accepted reply decides the meter's way; later replies never change it.
    if (meter_ != MeterWay::undecided) return;
    if (echo == Echo::zero) meter_ = MeterWay::answers_zero;
    if (echo == Echo::awaited) meter_ = MeterWay::echoes_ids;
}

}  // namespace tarvik::modbus
