#pragma once

#include <cstdint>

#include "support/modbus_replies.h"

namespace tarvik::fuzzing {

// What a program that numbers its requests must make of a whole frame the meter sends while a
// request may be awaited. Only the reply that echoes the awaited request's transaction
// identifier answers it; a meter may instead answer every request with 0, and once a link's
// meter has answered a request with 0, 0 answers any request on it.
enum class ReplyVerdict {
    ignored,    // nothing is awaited
    dropped,    // it echoes an earlier request of the link: a late or repeated reply
    answer,     // the normal reply to the request awaited
    exception,  // an exception reply to the request awaited
    invalid,    // another unit, an identifier never sent, 0 from a meter that echoes, a wrong shape
    unjudged,   // the link carried bytes no meter sent: where its frames begin is not known
};

struct Judgement {
    ReplyVerdict verdict = ReplyVerdict::ignored;
    // Taken for the answer to the request awaited, though the meter made it for another: a
    // repeated or late reply with identifier 0, which nothing tells from the answer awaited.
    bool ambiguous = false;
};

// Judges the frames of one link, from its start, by the rule above.
class LinkJudge {
  public:
    // The link carried bytes that are no meter's reply; its frames are not judged any more.
    void taint() { tainted_ = true; }
    bool tainted() const { return tainted_; }

    // `frame` arrives while `awaited` is awaited (nullptr: nothing is), the request as it was
    // sent with its identifier. `made_for_awaited`: the meter made the frame in answer to that
    // very request. `last_id_sent`: the highest identifier sent on the link so far.
    Judgement judge(const testing::Frame& frame, const testing::Frame* awaited,
                    bool made_for_awaited, std::uint16_t last_id_sent);

  private:
    enum class MeterWay { undecided, echoes_ids, answers_zero };

    MeterWay way_ = MeterWay::undecided;
    bool tainted_ = false;
};

}  // namespace tarvik::fuzzing
