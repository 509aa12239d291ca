/*
 * Answers polls from a cached key state and renews it only when the interval has passed. A renewal
 * has two halves, asking and waiting for the answer; prepare() does just the first, and the next
 * sample() or forget() collects it.
 */
#include "platform/KeyStateSampler.h"

#include <time.h>

#include <utility>

namespace rezepta {

std::chrono::steady_clock::time_point coarseNow() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::chrono::steady_clock::time_point(std::chrono::seconds(t.tv_sec) +
                                                 std::chrono::nanoseconds(t.tv_nsec));
}

KeyStateSampler::KeyStateSampler(std::function<Reading()> ask, Clock now,
                                 std::chrono::steady_clock::duration interval)
    : ask_(std::move(ask)), now_(std::move(now)), interval_(interval) {}

const KeyState& KeyStateSampler::sample() {
    const auto now = now_();
    if (asked_) {
        // Emptied before the call, so each reading is collected once. Its age counts from the
        // asking: with a 10 ms interval, one asked for at 0 and collected at 12 is already due,
        // and a second follows at once.
        state_ = std::exchange(asked_, Reading())();
        sampledAt_ = askedAt_;
        sampled_ = true;
    }
    if (due(now)) {
        state_ = ask_()();
        sampledAt_ = now;
        sampled_ = true;
    }
    return state_;
}

bool KeyStateSampler::isDownIn(const KeyState& state, AbortKey key) {
    switch (key) {
        case AbortKey::Escape:
            return state.escape;
        case AbortKey::Space:
            return state.space;
        case AbortKey::RightMouseButton:
            return state.rightButton;
    }
    return false;
}

void KeyStateSampler::prepare() {
    const auto now = now_();
    if (!asked_ && due(now)) {
        asked_ = ask_();
        askedAt_ = now;
    }
}

void KeyStateSampler::forget() {
    // The answer is taken and dropped: it tells the state from before the
    // message box.
    if (asked_) {
        std::exchange(asked_, Reading())();
    }
    sampled_ = false;
}

}  // namespace rezepta
