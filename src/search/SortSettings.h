#pragma once

// The choices of the last sort, a 16-byte block of the configuration file,
// and the sort dialog's own copy of its 25 buttons.
//
//  offset  size  field
//       0     2  useQuicksort
//       2     2  useHeapsort
//       4     2  ascending
//       6     2  descending
//       8     2  caseSensitive
//      10     2  languageOrder
//      12     4  sortKey[1..4], 8-bit: field 1 … 4, or 5 for none

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rezepta {

inline constexpr std::uint8_t kNoSortField = 5;

struct SortSettings {
    static constexpr std::size_t kEncodedLength = 16;

    std::uint16_t useQuicksort = 1;
    std::uint16_t useHeapsort = 0;
    std::uint16_t ascending = 1;
    std::uint16_t descending = 0;
    std::uint16_t caseSensitive = 0;
    std::uint16_t languageOrder = 1;
    std::array<std::uint8_t, 4> sortKey{1, 2, 3, 4};  // key k at index k - 1

    void encodeTo(std::span<std::byte, kEncodedLength> out) const;
    static SortSettings decodeFrom(std::span<const std::byte, kEncodedLength> in);

    bool operator==(const SortSettings&) const = default;
};

// The 25 button states of the sort dialog, in this order: 510, 520, 530, 540,
// 550, 560; the column of key 1: 111, 121, 131, 141; the columns of keys 2, 3
// and 4: 11k, 12k, 13k, 14k, 10k.
struct SortDialogState {
    std::array<std::uint16_t, 25> buttons{};

    bool operator==(const SortDialogState&) const = default;
};

}  // namespace rezepta
