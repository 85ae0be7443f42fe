/*
 * Tests ReplyFraming, which cuts Modbus TCP reply frames out of a byte stream. take consumes what
 * it can of a span and returns how many bytes it used, and status reports frame_ready, incomplete
 * or unframeable. release_frame hands over a ready frame so the next take can continue. Feed
 * repeats take on the remaining bytes as a socket reader would.
 */
#include "modbus/reply_framing.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/modbus_replies.h"

namespace tarvik::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = ReplyFraming::Status;

// Feeds the stream as the socket would and collects the frames cut from it.
struct Feed {
    ReplyFraming framing;
    std::vector<Bytes> frames;
    bool out_of_step = false;

    void push(Bytes bytes) {
        std::span<const std::uint8_t> rest(bytes);
        while (!rest.empty() && !out_of_step) {
            // take stops at the end of a frame, so the loop feeds the remainder again after
            // releasing the frame.
            rest = rest.subspan(framing.take(rest));
            if (framing.status() == Status::frame_ready) {
                const auto frame = framing.release_frame();
                frames.emplace_back(frame.begin(), frame.end());
            }
            // An unframeable stream stops the loop, since the framing cannot resynchronise.
            out_of_step = framing.status() == Status::unframeable;
        }
    }
};

TEST(ReplyFraming, AFrameArrivingAByteAtATimeIsCutWhole) {
    const Bytes reply = testing::read_reply(4, Bytes(80, 7));
    Feed feed;
    // Each push is one byte, so the frame is assembled across 86 separate takes.
    for (std::uint8_t byte : reply) feed.push({byte});
    ASSERT_EQ(feed.frames.size(), 1U);
    EXPECT_EQ(feed.frames[0], reply);
}

TEST(ReplyFraming, FramesSharingASegmentAreCutApart) {
    const Bytes first = testing::read_reply(3, Bytes(4, 1));
    const Bytes second = testing::exception_reply(4, 2);
    Bytes segment = first;
    segment.insert(segment.end(), second.begin(), second.end());
    // The three trailing zeros start a header that is never finished, which leaves the framing
    // incomplete.
    segment.insert(segment.end(), {0x00, 0x00, 0x00});
    Feed feed;
    feed.push(segment);
    ASSERT_EQ(feed.frames.size(), 2U);
    EXPECT_EQ(feed.frames[0], first);
    EXPECT_EQ(feed.frames[1], second);
    EXPECT_EQ(feed.framing.status(), Status::incomplete);
}

TEST(ReplyFraming, TheLargestModbusFrameFitsAndOneByteMoreIsUnframeable) {
    Feed largest;
    // A 253-byte PDU is the Modbus maximum, and the 7-byte header brings the frame to 260.
    largest.push(testing::modbus_frame(Bytes(253, 0x04)));
    ASSERT_EQ(largest.frames.size(), 1U);
    EXPECT_EQ(largest.frames[0].size(), 260U);

    Feed too_long;
    // A length field of 0x00FF counts the unit byte plus a 254-byte PDU, one more than 253.
    too_long.push({0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x04});
    EXPECT_TRUE(too_long.out_of_step);
    EXPECT_TRUE(too_long.frames.empty());
}

TEST(ReplyFraming, AHeaderOfAnotherProtocolOrWithoutAFunctionIsUnframeable) {
    for (const Bytes& header :
         {Bytes{0x00, 0x00, 0x00, 0x01, 0x00, 0x03}, Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x01},
          Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}) {
        Feed feed;
        feed.push(header);
        EXPECT_TRUE(feed.out_of_step);
    }
}

TEST(ReplyFraming, NothingIsTakenPastTheFrameUntilItIsReleased) {
    ReplyFraming framing;
    const Bytes reply = testing::exception_reply(4, 1);
    Bytes segment = reply;
    segment.push_back(0xAA);
    EXPECT_EQ(framing.take(segment), reply.size());
    // While a frame waits to be released, take consumes nothing, even with 0xAA pending.
    EXPECT_EQ(framing.take(segment), 0U);
    framing.release_frame();
    // After the release the framing waits for more bytes; 0xAA has still not been taken.
    EXPECT_EQ(framing.status(), Status::incomplete);
}

}  // namespace
}  // namespace tarvik::modbus
