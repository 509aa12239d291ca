#pragma once

// The choices of the last sort, a 16-byte block of the configuration file
// (storage/ConfigCodec.h), and the sort dialog's own copy of its 25 buttons.

#include <array>
#include <cstdint>

namespace rezepta {

inline constexpr std::uint8_t kNoSortField = 5;

struct SortSettings {
    std::uint16_t useQuicksort = 1;
    std::uint16_t useHeapsort = 0;
    std::uint16_t ascending = 1;
    std::uint16_t descending = 0;
    std::uint16_t caseSensitive = 0;
    std::uint16_t languageOrder = 1;
    std::array<std::uint8_t, 4> sortKey{1, 2, 3, 4};  // key k at index k - 1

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
