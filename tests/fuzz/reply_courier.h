#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/scheduler.h"
#include "support/modbus_replies.h"

namespace tarvik::fuzzing {

// A frame the meter made in answer to request `request` (an index into what the program sent).
struct Parcel {
    std::size_t request = 0;
    testing::Frame frame;
};

// How the meter's habits and the network treat a reply on its way to the program.
struct MeterHabits {
    // Every reply carries transaction identifier 0, as meters built for this program answer.
    bool answers_zero = false;
    // Every reply comes twice in a row, as from a gateway that repeats what it passes on.
    bool repeats_at_once = false;
    // Every reply comes again this long after it first came; 0: never.
    int repeats_after_ms = 0;
    // Every request reaches the meter this long after it was sent; 0: at once.
    int delay_ms = 0;
};

// How a reply is misaddressed.
enum class Misaddress : std::uint8_t {
    other_unit,  // from unit 2
    unsent_id,   // an identifier the program has not sent
    earlier_id,  // the identifier of an earlier request: it looks like a late reply
    zero_id,     // identifier 0, from a meter that otherwise echoes
};
inline constexpr int misaddress_count = 4;

// Carries the meter's replies to the program: at once or late, once or again, as its habits
// say, and the one-off faults an input asks for. Late deliveries happen on the scheduler's time.
class ReplyCourier {
  public:
    // `make(request, exception_code)`: the meter's reply to the request, made now (nothing for
    // bytes that are no request). `deliver(parcel, cut)`: hands a parcel to the program, in two
    // segments cut at `cut`, if the link it belongs to is still open.
    using Make = std::function<std::optional<Parcel>(std::size_t, std::optional<std::uint8_t>)>;
    using Deliver = std::function<void(const Parcel&, std::uint8_t)>;

    ReplyCourier(Scheduler& scheduler, Make make, Deliver deliver);
    ReplyCourier(const ReplyCourier&) = delete;
    ReplyCourier& operator=(const ReplyCourier&) = delete;
    ~ReplyCourier();

    MeterHabits habits;

    // The meter answers the request, with an exception when a code is given, as its habits say.
    void answer(std::size_t request, std::uint8_t cut, std::optional<std::uint8_t> exception_code);
    // The meter answers the request `delay_ms` from now, whatever its habits.
    void answer_late(std::size_t request, int delay_ms);
    // The meter answers the request at once, misaddressed; `earlier_id` is the identifier an
    // earlier_id misaddressing gives it.
    void answer_misaddressed(std::size_t request, Misaddress how, std::uint16_t earlier_id);
    // A reply delivered before comes again: the latest, or one `back` replies before it.
    void repeat(std::size_t back);

  private:
    void answer_now(std::size_t request, std::uint8_t cut,
                    std::optional<std::uint8_t> exception_code);
    void dispatch(const Parcel& parcel, std::uint8_t cut);
    void remember(const Parcel& parcel);
    void later(int delay_ms, std::function<void()> delivery);

    Scheduler& scheduler_;
    Make make_;
    Deliver deliver_;
    // The latest replies delivered, the latest last.
    std::deque<Parcel> delivered_;
    std::vector<Scheduler::Token> pending_;
};

}  // namespace tarvik::fuzzing
