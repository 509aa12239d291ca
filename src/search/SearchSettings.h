#pragma once

// The options of the last search; at the same time the transfer record of the
// search dialog and a 76-byte block of the configuration file.
//
//  offset  size  field
//       0    56  searchText, NUL-terminated, at most 55 characters
//      56     2  caseSensitive
//      58     2  wholeWords
//      60     2  fromStart
//      62     2  fromCurrent
//      64    12  searchField[1..6], six 16-bit flags

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "records/FixedText.h"

namespace rezepta {

struct SearchSettings {
    static constexpr std::size_t kEncodedLength = 76;

    FixedText<56> searchText;
    std::uint16_t caseSensitive = 0;
    std::uint16_t wholeWords = 0;
    std::uint16_t fromStart = 1;
    std::uint16_t fromCurrent = 0;
    std::array<std::uint16_t, 6> searchField{1, 1, 1, 1, 1, 1};  // field f at index f - 1

    void encodeTo(std::span<std::byte, kEncodedLength> out) const;
    static SearchSettings decodeFrom(std::span<const std::byte, kEncodedLength> in);

    bool operator==(const SearchSettings&) const = default;
};

}  // namespace rezepta
