/*
 * Closes the gap after a removal and brings the position back into range.
 */
#include "records/RecordSet.h"

#include <algorithm>

namespace rezepta {

void RecordSet::removeAt(std::uint16_t i) {
    REZEPTA_REQUIRE(i >= 1 && i <= count_);
    // With count 5 and i 2, slots 3 to 5 move down one.
    std::copy(slots_.begin() + i, slots_.begin() + count_, slots_.begin() + i - 1);
    --count_;
    slots_[count_] = nullptr;
}

void RecordSet::clampCurrent() {
    if (count_ == 0) {
        current_ = 0;
    } else if (current_ > count_) {
        current_ = count_;
    } else if (current_ == 0) {
        current_ = 1;
    }
}

}  // namespace rezepta
