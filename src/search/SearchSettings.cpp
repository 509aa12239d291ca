/*
 * Converts the search options to and from their fixed-size block, both directions using the same
 * offsets.
 */
#include "search/SearchSettings.h"

#include "records/Bytes.h"

namespace rezepta {

namespace {
constexpr std::size_t kTextAt = 0;
constexpr std::size_t kCaseAt = 56;
constexpr std::size_t kWholeWordsAt = 58;
constexpr std::size_t kFromStartAt = 60;
constexpr std::size_t kFromCurrentAt = 62;
constexpr std::size_t kFieldsAt = 64;
// Also proves that FixedText<56> has no padding or extra member: 0 + 56 = 56.
static_assert(kTextAt + sizeof(FixedText<56>) == kCaseAt);
static_assert(kFieldsAt + 6 * 2 == SearchSettings::kEncodedLength);
}  // namespace

void SearchSettings::encodeTo(std::span<std::byte, kEncodedLength> out) const {
    putBytes(out, kTextAt, searchText.bytes);
    putU16(out, kCaseAt, caseSensitive);
    putU16(out, kWholeWordsAt, wholeWords);
    putU16(out, kFromStartAt, fromStart);
    putU16(out, kFromCurrentAt, fromCurrent);
    for (std::size_t f = 0; f < searchField.size(); ++f) {
        putU16(out, kFieldsAt + 2 * f, searchField[f]);
    }
}

// Flags are taken over without normalising, so a decoded flag may hold values other than 0 and 1;
// test it against 0.
SearchSettings SearchSettings::decodeFrom(std::span<const std::byte, kEncodedLength> in) {
    SearchSettings s;
    getBytes(in, kTextAt, s.searchText.bytes);
    s.caseSensitive = getU16(in, kCaseAt);
    s.wholeWords = getU16(in, kWholeWordsAt);
    s.fromStart = getU16(in, kFromStartAt);
    s.fromCurrent = getU16(in, kFromCurrentAt);
    // Two bytes per flag: field 3 has index 2 and is read at 64 + 4 = 68.
    for (std::size_t f = 0; f < s.searchField.size(); ++f) {
        s.searchField[f] = getU16(in, kFieldsAt + 2 * f);
    }
    return s;
}

}  // namespace rezepta
