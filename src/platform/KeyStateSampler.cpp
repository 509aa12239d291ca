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

KeyStateSampler::KeyStateSampler(std::function<KeyState()> read, Clock now,
                                 std::chrono::steady_clock::duration interval)
    : read_(std::move(read)), now_(std::move(now)), interval_(interval) {}

bool KeyStateSampler::isDown(AbortKey key) {
    const auto now = now_();
    if (!sampled_ || now - sampledAt_ >= interval_) {
        state_ = read_();
        sampledAt_ = now;
        sampled_ = true;
    }
    switch (key) {
        case AbortKey::Escape:
            return state_.escape;
        case AbortKey::Space:
            return state_.space;
        case AbortKey::RightMouseButton:
            return state_.rightButton;
    }
    return false;
}

}  // namespace rezepta
