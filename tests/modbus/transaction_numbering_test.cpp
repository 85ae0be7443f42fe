/*
 * Checks how transaction identifiers are handed out and how an identifier found in an answer is
 * classed against what was sent. Numbers run from 1 to 0xFFFF, leave out 0 when they wrap, and
 * start again after restart. echo compares an answer's identifier with the one awaited.
 * note_answer records how the meter treated its first answer, and that decides how a later 0 is
 * classed. The last test checks where the identifier sits in a frame.
 */
#include "modbus/transaction_numbering.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::modbus {
namespace {

using Echo = TransactionNumbering::Echo;

TEST(TransactionNumbering, NumbersFromOneNeverZeroAndAfreshOnEveryConnection) {
    TransactionNumbering ids;
    EXPECT_EQ(ids.number_next(), 1);
    EXPECT_EQ(ids.number_next(), 2);
    // Draws 3 through 0xFFFE, so the next draw is the last number before the wrap.
    for (int id = 3; id < 0xFFFF; ++id) ids.number_next();
    EXPECT_EQ(ids.number_next(), 0xFFFF);
    EXPECT_EQ(ids.number_next(), 1) << "0 is left out when the numbers run round";

    ids.restart();
    EXPECT_EQ(ids.number_next(), 1);
}

TEST(TransactionNumbering, ReadsAnIdentifierAsTheRequestAwaitedAnEarlierOneOrNoneSent) {
    TransactionNumbering ids;
    for (int sent = 0; sent < 5; ++sent) ids.number_next();
    EXPECT_EQ(ids.echo(5, 5), Echo::awaited);
    EXPECT_EQ(ids.echo(4, 5), Echo::earlier);
    EXPECT_EQ(ids.echo(1, 5), Echo::earlier);
    EXPECT_EQ(ids.echo(6, 5), Echo::unknown);
    EXPECT_EQ(ids.echo(0x0100, 5), Echo::unknown);

    // Brings the total to 0x10001 draws: one full wrap of 0xFFFF numbers, then 1 and 2, so the
    // latest is 2 and every value from 1 to 0xFFFF has gone out.
    for (int sent = 5; sent < 0xFFFF + 2; ++sent) ids.number_next();
    EXPECT_EQ(ids.echo(0x0100, 2), Echo::earlier) << "once round, every identifier was sent";

    ids.restart();
    ids.number_next();
    EXPECT_EQ(ids.echo(4, 1), Echo::unknown) << "sent on the connection before";
}

TEST(TransactionNumbering, ZeroIsTheMetersWayOnlyWhenItsFirstAnswerCarriedIt) {
    TransactionNumbering ids;
    ids.number_next();
    // Before any answer is noted, an identifier of 0 is classed apart, as zero, rather than as
    // unknown.
    EXPECT_EQ(ids.echo(0, 1), Echo::zero);
    ids.note_answer(Echo::zero);
    ids.number_next();
    EXPECT_EQ(ids.echo(0, 2), Echo::awaited);
    EXPECT_EQ(ids.echo(1, 2), Echo::earlier);
    ids.note_answer(Echo::awaited);
    EXPECT_EQ(ids.echo(0, 2), Echo::awaited) << "a meter that answers 0 is taken as one for good";

    ids.restart();
    ids.number_next();
    EXPECT_EQ(ids.echo(0, 1), Echo::zero) << "a new connection starts undecided";
    ids.note_answer(Echo::awaited);
    ids.number_next();
    EXPECT_EQ(ids.echo(0, 2), Echo::unknown) << "a meter that echoes never sends 0";
}

TEST(TransactionNumbering, TheIdentifierIsBytesZeroAndOneHighByteFirst) {
    // Only the first two bytes should differ once the identifier is written; the other ten must
    // come back unchanged.
    std::vector<std::uint8_t> frame{0, 0, 0, 0, 0, 6, 1, 4, 0, 0, 0, 40};
    set_transaction_id(frame, 0x1234);
    EXPECT_EQ(frame, (std::vector<std::uint8_t>{0x12, 0x34, 0, 0, 0, 6, 1, 4, 0, 0, 0, 40}));
    EXPECT_EQ(transaction_id(frame), 0x1234);
}

}  // namespace
}  // namespace tarvik::modbus
