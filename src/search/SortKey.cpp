/*
 * Joins the chosen lines of a record into one buffer, so that a single comparison covers all sort
 * keys.
 */
#include "search/SortKey.h"

#include <algorithm>
#include <cstring>

namespace rezepta {

namespace {
// Only the single-line fields 1 to 4 can be sort keys.
constexpr std::uint8_t kLastKeyField = 4;
static_assert(fieldFirstLine[kLastKeyField + 1] == kLastKeyField + 1);
}  // namespace

void SortKey::build(const Record& record, const std::array<std::uint8_t, 4>& fields) {
    length_ = 0;
    for (const std::uint8_t f : fields) {
        if (f < 1 || f > kLastKeyField) {
            continue;
        }
        const std::string_view line = record.line(fieldFirstLine[f]);
        // With 250 characters held, a line of 10 adds 5; once full, n is 0.
        const std::size_t n = std::min(line.size(), kMaxLength - length_);
        std::memcpy(bytes_.data() + length_, line.data(), n);
        length_ += n;
    }
}

}  // namespace rezepta
