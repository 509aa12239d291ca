#pragma once

// The options of the last search; at the same time the transfer record of the
// search dialog and a 76-byte block of the configuration file
// (storage/ConfigCodec.h).

#include <array>
#include <cstdint>

#include "base/FixedText.h"

namespace rezepta {

struct SearchSettings {
    FixedText<56> searchText;
    std::uint16_t caseSensitive = 0;
    std::uint16_t wholeWords = 0;
    std::uint16_t fromStart = 1;
    std::uint16_t fromCurrent = 0;
    std::array<std::uint16_t, 6> searchField{1, 1, 1, 1, 1, 1};  // field f at index f - 1

    bool operator==(const SearchSettings&) const = default;
};

}  // namespace rezepta
