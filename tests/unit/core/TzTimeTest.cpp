/*
 * Checks the second, microsecond and millisecond readings against an engine clock that the tests
 * set and advance by hand, so the results do not depend on real time.
 */
#include "core/TzTime.h"

#include <gtest/gtest.h>

#include "engine/base/Clock.h"

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::setManual(true); }
    // Manual mode is static state of the clock and would otherwise carry over into later tests.
    void TearDown() override { engine::Clock::setManual(false); }
};

TEST_F(ManualClock, TimeFunctionsReadTheEngineClock) {
    engine::Clock::setManualMicros(1700000000LL * 1000000 + 123456);
    EXPECT_EQ(TzEngine::timeWithSec(), 1700000000);
    EXPECT_EQ(TzEngine::timeWithUsec(), 123456);
}

// A countdown started on a whole second changes on the 30th frame, not the 60th.
TEST_F(ManualClock, FramesOfAThirtiethAddUpToWholeSeconds) {
    engine::Clock::setManualMicros(1700000000LL * 1000000);
    for (int second = 1; second <= 45; ++second) {
        // A thirtieth is 33333.33 microseconds; dropping the fraction at each step would give
        // 999990 after 30 frames, and the second would turn a frame late.
        for (int frame = 0; frame < 30; ++frame) engine::Clock::advance(1.0 / 30);
        ASSERT_EQ(TzEngine::timeWithSec(), 1700000000 + second);
        ASSERT_EQ(TzEngine::timeWithUsec(), 0);
    }
}

TEST_F(ManualClock, MillisecondDifferencesSurviveThe32BitWrap) {
    struct Case {
        int64_t startMicros;
        double later;
        int32_t expected;
    };
    // The second start puts the two readings on either side of 2^31 milliseconds.
    const Case cases[] = {{5000000, 1.5, 1500},
                          {2147483LL * 1000000 + 500000, 1.5, 1500},
                          {4294967LL * 1000000 + 100000, 2.25, 2250},
                          {1000000000LL * 1000000 + 999, 0.0015, 1}};
    for (const Case& c : cases) {
        engine::Clock::setManualMicros(c.startMicros);
        const int32_t before = TzEngine::timeWithMsec();
        engine::Clock::advance(c.later);
        const int32_t after = TzEngine::timeWithMsec();
        // Unsigned subtraction wraps modulo 2^32, so the difference holds across the wrap, where a
        // signed one could overflow.
        const int32_t difference = int32_t(uint32_t(after) - uint32_t(before));
        // The last case goes from 999 to 2499 microseconds: whole milliseconds step from 0 to 2
        // although 1.5 passed, hence the tolerance of 1.
        EXPECT_NEAR(difference, c.expected, 1) << c.startMicros;
    }
}

}  // namespace
