#pragma once

// Looking at text eight bytes at a time, for the writers' loops over long
// texts that act only on a few kinds of byte. Each test gives a word that
// is nonzero exactly when some byte of `word` passes it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rezepta::convert {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Some byte is below `n`. REQUIRES: n <= 0x80.
constexpr std::uint64_t bytesBelow(std::uint64_t word, unsigned char n) {
    return (word - kEachByte * n) & ~word & kHighBits;
}

// Some byte is `c`.
constexpr std::uint64_t bytesEqual(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kEachByte * static_cast<unsigned char>(c));
    return (x - kEachByte) & ~x & kHighBits;
}

// The offset from `from` on at which a byte that `wanted` may pick starts:
// the start of the first whole word of text in which `wanted` is nonzero,
// or of the last bytes too few for a word unless the word that ends the
// text shows them plain too (then the text's size). The bytes before it are
// none of those `wanted` picks.
template <class Wanted>
std::size_t skipPlainWords(std::string_view text, std::size_t from, const Wanted& wanted) {
    std::uint64_t word = 0;
    for (; from + sizeof word <= text.size(); from += sizeof word) {
        std::memcpy(&word, text.data() + from, sizeof word);
        if (wanted(word) != 0) {
            return from;
        }
    }
    if (from < text.size() && text.size() >= sizeof word) {
        std::memcpy(&word, text.data() + text.size() - sizeof word, sizeof word);
        if (wanted(word) == 0) {
            return text.size();
        }
    }
    return from;
}

}  // namespace rezepta::convert
