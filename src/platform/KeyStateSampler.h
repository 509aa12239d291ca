#pragma once

// The momentary state of the abort keys, read from its source at most once
// per interval. Long operations poll after every record, sort step and
// printed line; reading the state is a round trip to the display server, so
// polls in between are answered from the last sample. A key held down is
// seen at the first poll that comes at least one interval after the sample
// before its press. The program's clock is the coarse monotonic one (see
// coarseNow()), so its interval is kept to within one tick of the kernel.

#include <chrono>
#include <functional>

#include "base/Platform.h"

namespace rezepta {

struct KeyState {
    bool escape = false;
    bool space = false;
    bool rightButton = false;
};

// The monotonic clock as of the kernel's last tick: a few milliseconds
// coarse, read in a few nanoseconds instead of the precise clock's tens. A
// poll after every printed line reads it thousands of times per run.
std::chrono::steady_clock::time_point coarseNow();

class KeyStateSampler {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // A sample asked for: called, it waits for the state as it was when
    // asked and returns it.
    using Reading = std::function<KeyState()>;
    static constexpr std::chrono::milliseconds kInterval{10};

    // `ask` asks the source for a sample; `now` is a monotonic clock.
    explicit KeyStateSampler(std::function<Reading()> ask, Clock now = &coarseNow,
                             std::chrono::steady_clock::duration interval = kInterval);

    // Whether `key` is down: from a new sample when the last one is an
    // interval old or older (or there is none), otherwise from the last one.
    bool isDown(AbortKey key) { return isDownIn(sample(), key); }
    // The state itself, by the same rule: several keys from one poll.
    const KeyState& sample();
    static bool isDownIn(const KeyState& state, AbortKey key);

    // Asks for the sample that the next poll would read, without waiting for
    // it, where that poll would read one; the poll then finds it there.
    // For the start of a long operation, whose first poll follows soon.
    void prepare();

    // Forgets the last sample and any sample asked for, so that the next
    // poll reads the state anew; for the moment the user has answered a
    // message box.
    void forget();

private:
    bool due(std::chrono::steady_clock::time_point now) const {
        return !sampled_ || now - sampledAt_ >= interval_;
    }

    std::function<Reading()> ask_;
    Clock now_;
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point sampledAt_{};
    KeyState state_;
    bool sampled_ = false;
    Reading asked_;  // empty unless a sample is under way
    std::chrono::steady_clock::time_point askedAt_{};
};

}  // namespace rezepta
