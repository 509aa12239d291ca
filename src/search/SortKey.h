#pragma once

// The sort key of a record: the lines of the fields named by the four sort
// keys, in key order, joined without a separator and cut at 255 characters.
// Held in a fixed buffer, so building one allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/Record.h"

namespace rezepta {

class SortKey {
public:
    static constexpr std::size_t kMaxLength = 255;

    // Builds the key of `record`. A field number outside 1 … 4 adds nothing;
    // a field named several times is repeated.
    void build(const Record& record, const std::array<std::uint8_t, 4>& fields);

    std::string_view view() const { return {bytes_.data(), length_}; }

private:
    std::array<char, kMaxLength + 1> bytes_;
    std::size_t length_ = 0;
};

}  // namespace rezepta
