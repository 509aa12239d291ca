/*
 * A hand-moved clock and a fake key state drive the sampler, so its caching is checked to the
 * microsecond without real waiting. The sampler gets two functions from the fake: one that asks
 * for a sample and returns a Reading to be answered later, and one that tells the time. Each test
 * moves the clock or changes the keys between polls, then compares what isDown() says with the
 * number of samples asked for and answers taken. The tests cover the shared interval, a sample
 * dropped by forget(), and one asked for ahead by prepare().
 */
#include "platform/KeyStateSampler.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rezepta {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// A keyboard whose keys the test presses, read through a clock the test
// moves. Like the display server it answers with the state as it was when
// asked; counts the samples asked for and the answers taken.
struct FakeKeyboard {
    KeyState state;
    TimePoint now{};
    int samples = 0;
    int answers = 0;

    // Both functions keep a pointer to this object, so the keyboard must outlive the sampler and
    // stay where it is.
    KeyStateSampler sampler() {
        return KeyStateSampler(
            [this] {
                ++samples;
                // The state is copied when the sample is asked for; a key changed before the
                // answer is taken does not show in it.
                return KeyStateSampler::Reading([this, asked = state] {
                    ++answers;
                    return asked;
                });
            },
            [this] { return now; });
    }
};

TEST(KeyStateSamplerTest, PollsWithinAnIntervalShareOneSample) {
    FakeKeyboard k;
    KeyStateSampler s = k.sampler();
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(s.isDown(AbortKey::Escape));
        EXPECT_FALSE(s.isDown(AbortKey::RightMouseButton));
        // The last poll falls at 999 * 9 us = 8.991 ms and the clock ends at 9 ms. One more
        // millisecond makes 10 ms, where a second sample is due.
        k.now += 9us;
    }
    EXPECT_EQ(k.samples, 1);
    k.now += 1ms;
    s.isDown(AbortKey::Space);
    EXPECT_EQ(k.samples, 2);
}

TEST(KeyStateSamplerTest, AHeldKeyIsSeenAtTheFirstPollAnIntervalAfterTheLastSample) {
    struct Case {
        const char* name;
        AbortKey key;
        bool KeyState::*field;
    };
    for (const Case& c :
         {Case{"Escape", AbortKey::Escape, &KeyState::escape},
          Case{"Space", AbortKey::Space, &KeyState::space},
          Case{"RightButton", AbortKey::RightMouseButton, &KeyState::rightButton}}) {
        SCOPED_TRACE(c.name);
        FakeKeyboard k;
        KeyStateSampler s = k.sampler();
        EXPECT_FALSE(s.isDown(c.key));
        k.now += 1ms;
        k.state.*c.field = true;
        EXPECT_FALSE(s.isDown(c.key)) << "answered from the sample before the press";
        // With the 1 ms above, the clock now stands 1 us short of a whole interval after the first
        // sample.
        k.now += KeyStateSampler::kInterval - 1ms - 1us;
        EXPECT_FALSE(s.isDown(c.key));
        k.now += 1us;
        EXPECT_TRUE(s.isDown(c.key)) << "one interval after the last sample";
        k.state.*c.field = false;
        EXPECT_TRUE(s.isDown(c.key)) << "the release too is seen at the next sample";
        k.now += KeyStateSampler::kInterval;
        EXPECT_FALSE(s.isDown(c.key));
    }
}

TEST(KeyStateSamplerTest, TheFirstPollSamplesAndAForgottenSampleIsReadAgain) {
    FakeKeyboard k;
    k.state.escape = true;
    KeyStateSampler s = k.sampler();
    EXPECT_TRUE(s.isDown(AbortKey::Escape));
    EXPECT_FALSE(s.isDown(AbortKey::Space));
    k.state.escape = false;
    s.forget();
    EXPECT_FALSE(s.isDown(AbortKey::Escape));
    EXPECT_EQ(k.samples, 2);
}

TEST(KeyStateSamplerTest, APreparedSampleIsAskedForAheadAndAnsweredAtTheNextPoll) {
    FakeKeyboard k;
    KeyStateSampler s = k.sampler();
    s.prepare();
    EXPECT_EQ(k.samples, 1);
    EXPECT_EQ(k.answers, 0) << "asking does not wait";
    k.state.escape = true;
    k.now += 1ms;
    EXPECT_FALSE(s.isDown(AbortKey::Escape)) << "the state as it was when asked";
    EXPECT_EQ(k.samples, 1);
    EXPECT_EQ(k.answers, 1);
    // The interval counts from prepare(), not from the poll that took the answer.
    k.now += KeyStateSampler::kInterval - 1ms - 1us;
    s.prepare();
    EXPECT_EQ(k.samples, 1) << "the sample is fresh: nothing to ask for";
    EXPECT_FALSE(s.isDown(AbortKey::Escape));
    k.now += 1us;
    EXPECT_TRUE(s.isDown(AbortKey::Escape)) << "one interval after it was asked for";
    EXPECT_EQ(k.samples, 2);
}

TEST(KeyStateSamplerTest, APreparedSampleTooOldOrForgottenIsNotUsed) {
    FakeKeyboard k;
    KeyStateSampler s = k.sampler();
    s.prepare();
    k.state.escape = true;
    k.now += KeyStateSampler::kInterval;
    EXPECT_TRUE(s.isDown(AbortKey::Escape)) << "asked for an interval ago: read anew";
    EXPECT_EQ(k.samples, 2);

    k.state.escape = false;
    k.now += KeyStateSampler::kInterval;
    s.prepare();
    k.state.escape = true;
    s.forget();
    // The outdated answer, its replacement and the one dropped by forget() make three.
    EXPECT_EQ(k.answers, 3) << "the answer is taken, not left with the source";
    EXPECT_TRUE(s.isDown(AbortKey::Escape)) << "after a message box the state is read anew";
    EXPECT_EQ(k.samples, 4);
}

}  // namespace
}  // namespace rezepta
