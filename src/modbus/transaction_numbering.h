#pragma once

#include <cstdint>
#include <span>

namespace tarvik::modbus {

// The transaction identifier of a Modbus TCP frame: bytes 0 and 1, high byte first.
std::uint16_t transaction_id(std::span<const std::uint8_t> frame);
void set_transaction_id(std::span<std::uint8_t> frame, std::uint16_t id);

// Numbers the requests of one connection and tells what a reply's transaction identifier says
// of the request it answers. A meter echoes the identifier of the request; some meters answer
// every request with 0 instead. 0 is never sent, so a 0 in a reply is unmistakable: once the
// meter of a connection has answered a numbered request with 0, 0 answers any request on it,
// and there a repeated reply can no longer be told from the answer to the next request.
class TransactionNumbering {
  public:
    enum class Echo {
        awaited,  // the request awaited, or 0 from a meter known to answer with 0
        earlier,  // a request sent before on this connection: a repeated or late reply
        zero,     // 0 from a meter whose way is not known yet: it answers the request awaited
        unknown,  // an identifier never sent on this connection
    };

    // A new connection: nothing numbered yet, the meter's way with identifiers not known.
    void restart();
    // The identifier of the next request: 1 to 65535 in turn, then 1 again; never 0.
    std::uint16_t number_next();
    Echo echo(std::uint16_t id, std::uint16_t awaited) const;
    // A reply with this identifier was taken as the answer to the request awaited: its echo
    // decides how the meter of this connection answers from now on.
    void note_answer(Echo echo);

  private:
    enum class MeterWay { undecided, echoes_ids, answers_zero };

    std::uint16_t last_sent_ = 0;
    bool wrapped_ = false;
    MeterWay meter_ = MeterWay::undecided;
};

}  // namespace tarvik::modbus
