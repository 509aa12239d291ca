#pragma once

// An ordered table of up to 250 references to records with a count and a
// 1-based current position (0 exactly when the set is empty). A set does not
// own its records: the record store does.

#include <array>
#include <cstdint>
#include <utility>

#include "base/Require.h"
#include "records/Record.h"

namespace rezepta {

inline constexpr std::uint16_t kSetCapacity = 250;

class RecordSet {
public:
    std::uint16_t count() const { return count_; }
    std::uint16_t current() const { return current_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ >= kSetCapacity; }

    // REQUIRES: 1 <= i <= count().
    Record& at(std::uint16_t i) const { return *slot(i); }
    // REQUIRES: 1 <= i <= count().
    Record* slot(std::uint16_t i) const {
        REZEPTA_REQUIRE(i >= 1 && i <= count_);
        return slots_[i - 1];
    }

    // REQUIRES: !full().
    void append(Record* record) {
        REZEPTA_REQUIRE(!full());
        slots_[count_++] = record;
    }
    // Sets the position; the caller keeps 0 <= current <= count.
    void setCurrent(std::uint16_t position) { current_ = position; }
    // Removes slot i; the slots after it close up. REQUIRES: 1 <= i <= count().
    void removeAt(std::uint16_t i);
    // REQUIRES: a and b in 1 … count().
    void swap(std::uint16_t a, std::uint16_t b) {
        REZEPTA_REQUIRE(a >= 1 && a <= count_ && b >= 1 && b <= count_);
        std::swap(slots_[a - 1], slots_[b - 1]);
    }
    void clear() {
        count_ = 0;
        current_ = 0;
    }
    // Lowers the current position to the count, and to 1 when records exist.
    void clampCurrent();

private:
    std::array<Record*, kSetCapacity> slots_{};
    std::uint16_t count_ = 0;
    std::uint16_t current_ = 0;
};

}  // namespace rezepta
