/*
 * Builds each reply through the make callback, rewrites its unit or identifier when a fault asks
 * for it, hands it to the deliver callback, and keeps the last sixteen for repeats. Delayed work
 * runs on a repeating scheduler timer that cancels itself the first time it fires. The destructor
 * cancels every timer still pending, so no callback runs on a destroyed courier.
 */
#include "fuzz/reply_courier.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tarvik::fuzzing {

namespace {

constexpr std::size_t replies_kept = 16;
constexpr std::uint8_t other_unit = 2;
// Half the identifiers away from the request's: not sent on the link for a long while.
constexpr std::uint16_t unsent_distance = 0x8000;

// testing::numbered takes the frame by move and the result replaces it, so the caller's frame ends
// up carrying the new identifier.
void set_id(testing::Frame& frame, std::uint16_t id) {
    frame = testing::numbered(std::move(frame), id);
}

}  // namespace

ReplyCourier::ReplyCourier(Scheduler& scheduler, Make make, Deliver deliver)
    : scheduler_(scheduler), make_(std::move(make)), deliver_(std::move(deliver)) {}

ReplyCourier::~ReplyCourier() {
    for (const Scheduler::Token token : pending_) scheduler_.cancel(token);
}

void ReplyCourier::answer(std::size_t request, std::uint8_t cut,
                          std::optional<std::uint8_t> exception_code) {
    if (habits.delay_ms > 0) {
        // The reply is made only when the delay ends, so make_ sees the meter's state at that
        // later time.
        later(habits.delay_ms,
              [this, request, cut, exception_code] { answer_now(request, cut, exception_code); });
    } else {
        answer_now(request, cut, exception_code);
    }
}

void ReplyCourier::answer_late(std::size_t request, int delay_ms) {
    // Only the delay habit is skipped: answer_now still applies answers_zero, and dispatch still
    // repeats by the habits. The reply arrives whole (cut 0).
    later(delay_ms, [this, request] { answer_now(request, 0, std::nullopt); });
}

void ReplyCourier::answer_misaddressed(std::size_t request, Misaddress how,
                                       std::uint16_t earlier_id) {
    std::optional<Parcel> parcel = make_(request, std::nullopt);
    if (!parcel) return;
    testing::Frame& frame = parcel->frame;
    switch (how) {
        case Misaddress::other_unit:
            // Byte 6 is the unit identifier, which the judge compares with the request's.
            frame[6] = other_unit;
            break;
        case Misaddress::unsent_id:
            // The sum wraps modulo 65536: identifier 0x0005 becomes 0x8005, and 0x9000 becomes
            // 0x1000.
            set_id(frame,
                   static_cast<std::uint16_t>(testing::transaction_id_of(frame) + unsent_distance));
            break;
        case Misaddress::earlier_id:
            set_id(frame, earlier_id);
            break;
        case Misaddress::zero_id:
            set_id(frame, 0);
            break;
    }
    // Misaddressed replies skip every habit (no delay, no zero identifier, no repeats) but are
    // remembered, so repeat can send them again.
    deliver_(*parcel, 0);
    remember(*parcel);
}

void ReplyCourier::repeat(std::size_t back) {
    if (delivered_.empty()) return;
    // back wraps over the replies kept: with 16 kept, back 0 picks the latest, back 3 the fourth
    // latest, back 17 the second latest.
    const Parcel parcel = delivered_[delivered_.size() - 1 - back % delivered_.size()];
    // Repeats are not remembered, so they never push older replies out.
    deliver_(parcel, 0);
}

void ReplyCourier::answer_now(std::size_t request, std::uint8_t cut,
                              std::optional<std::uint8_t> exception_code) {
    std::optional<Parcel> parcel = make_(request, exception_code);
    if (!parcel) return;
    if (habits.answers_zero) set_id(parcel->frame, 0);
    dispatch(*parcel, cut);
}

void ReplyCourier::dispatch(const Parcel& parcel, std::uint8_t cut) {
    deliver_(parcel, cut);
    remember(parcel);
    // The repeated copy arrives whole and is not remembered; only the first delivery enters
    // delivered_.
    if (habits.repeats_at_once) deliver_(parcel, 0);
    if (habits.repeats_after_ms > 0) {
        // The parcel is captured by value because the caller's reference may be gone when the
        // timer fires.
        later(habits.repeats_after_ms, [this, parcel] { deliver_(parcel, 0); });
    }
}

void ReplyCourier::remember(const Parcel& parcel) {
    delivered_.push_back(parcel);
    if (delivered_.size() > replies_kept) delivered_.pop_front();
}

void ReplyCourier::later(int delay_ms, std::function<void()> delivery) {
    // The token is shared because the callback must cancel the very timer that start_repeating
    // returns, and that value is only assigned after the call.
    auto token = std::make_shared<Scheduler::Token>();
    *token = scheduler_.start_repeating(delay_ms, [this, token, delivery = std::move(delivery)] {
        scheduler_.cancel(*token);
        // The token is dropped before delivery runs, so the destructor never cancels a finished
        // timer, and a delivery that calls later again appends cleanly.
        std::erase(pending_, *token);
        delivery();
    });
    pending_.push_back(*token);
}

}  // namespace tarvik::fuzzing
