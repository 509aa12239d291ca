#include "platform/KeyStateSampler.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rezepta {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// A keyboard whose keys the test presses, read through a clock the test
// moves; counts the samples taken.
struct FakeKeyboard {
    KeyState state;
    TimePoint now{};
    int samples = 0;

    KeyStateSampler sampler() {
        return KeyStateSampler(
            [this] {
                ++samples;
                return state;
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

}  // namespace
}  // namespace rezepta
