/*
 * Tests the timer model against a virtual loop whose time moves only through advance, so each tick
 * is recorded at an exact millisecond. The fixture makes a 100 ms timer that starts disabled. The
 * tests cover enabling twice and a new interval restarting the count. They also cover interval 0,
 * a handler that changes its own timer, and a handler that pumps the loop.
 */
#include <gtest/gtest.h>

#include "platform/timer.h"
#include "support/virtual_loop.h"

namespace tarvik {
namespace {

class TimerTest : public ::testing::Test {
  protected:
    TimerTest() {
        timer.on_timer = [this] { ticks.push_back(loop.elapsed_ms()); };
    }
    testing::VirtualLoop loop;
    Timer timer{loop, 100, false};
    std::vector<std::int64_t> ticks;
};

TEST_F(TimerTest, DisabledTimerNeverFires) {
    loop.advance(1000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, EnablingAnEnabledTimerKeepsItsCount) {
    timer.set_enabled(true);
    loop.advance(60);
    // Enabling again at 60 ms keeps the running count, so ticks land on 100 and 200.
    timer.set_enabled(true);
    loop.advance(140);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200}));
}

TEST_F(TimerTest, SettingTheIntervalRestartsTheCount) {
    timer.set_enabled(true);
    loop.advance(60);
    // Setting the same 100 ms at 60 ms still restarts the count, so the first tick comes at 160.
    timer.set_interval(100);
    loop.advance(100);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{160}));
}

TEST_F(TimerTest, DisablingStopsAndIntervalZeroNeverFires) {
    timer.set_enabled(true);
    loop.advance(100);
    timer.set_enabled(false);
    loop.advance(500);
    timer.set_interval(0);
    timer.set_enabled(true);
    loop.advance(500);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
}

TEST_F(TimerTest, AHandlerMayChangeItsOwnTimer) {
    timer.on_timer = [this] {
        ticks.push_back(loop.elapsed_ms());
        // Each tick sets the interval to 150, so after the first tick at 100 the next ones land at
        // 250 and 400.
        timer.set_interval(150);
    };
    timer.set_enabled(true);
    loop.advance(400);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 250, 400}));
}

TEST_F(TimerTest, ATickNeverRunsInsideItself) {
    int depth = 0;
    int deepest = 0;
    timer.on_timer = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Pumping the loop from inside the handler must not re-enter it.
        if (depth == 1) loop.advance(300);
        --depth;
    };
    timer.set_enabled(true);
    loop.advance(100);
    EXPECT_EQ(deepest, 1);
}

TEST(VirtualClock, FollowsVirtualTimeAcrossMidnight) {
    // Starts the virtual clock two seconds before midnight on the last day of a year; 2.5 s later
    // it reads 00:00:00 of the next year.
    testing::VirtualLoop loop({2026, 12, 31, 23, 59, 58});
    loop.advance(2500);
    EXPECT_EQ(loop.now(), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace tarvik
