/*
 * Converts the sort options to and from their 16-byte block: six 16-bit flags, then four one-byte
 * keys.
 */
#include "search/SortSettings.h"

#include "records/Bytes.h"

namespace rezepta {

namespace {
constexpr std::size_t kFlagsAt = 0;
constexpr std::size_t kKeysAt = 12;
static_assert(kKeysAt + 4 == SortSettings::kEncodedLength);
}  // namespace

void SortSettings::encodeTo(std::span<std::byte, kEncodedLength> out) const {
    // The order here fixes the layout and must agree with the offsets in decodeFrom(); descending,
    // at index 3, goes to offset 6.
    const std::array<std::uint16_t, 6> flags{useQuicksort, useHeapsort,   ascending,
                                             descending,   caseSensitive, languageOrder};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        putU16(out, kFlagsAt + 2 * i, flags[i]);
    }
    for (std::size_t k = 0; k < sortKey.size(); ++k) {
        putU8(out, kKeysAt + k, sortKey[k]);
    }
}

SortSettings SortSettings::decodeFrom(std::span<const std::byte, kEncodedLength> in) {
    SortSettings s;
    s.useQuicksort = getU16(in, kFlagsAt + 0);
    s.useHeapsort = getU16(in, kFlagsAt + 2);
    s.ascending = getU16(in, kFlagsAt + 4);
    s.descending = getU16(in, kFlagsAt + 6);
    s.caseSensitive = getU16(in, kFlagsAt + 8);
    s.languageOrder = getU16(in, kFlagsAt + 10);
    // Keys are not range-checked here; SortKey::build() skips numbers outside its range, and
    // buildSortDialogState() ticks no button for a key outside its column.
    for (std::size_t k = 0; k < s.sortKey.size(); ++k) {
        s.sortKey[k] = getU8(in, kKeysAt + k);
    }
    return s;
}

}  // namespace rezepta
