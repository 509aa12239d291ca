#include "search/SortComparison.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace rezepta {

namespace {

int compareLengths(std::size_t a, std::size_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int languageCaseSensitive(Platform& platform, std::string_view a, std::string_view b) {
    return platform.compareText(a, b, true);
}

int languageIgnoringCase(Platform& platform, std::string_view a, std::string_view b) {
    return platform.compareText(a, b, false);
}

// Unsigned codes, the first difference decides; a prefix sorts first.
int bytes(Platform&, std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    return c != 0 ? c : compareLengths(a.size(), b.size());
}

constexpr unsigned char asciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// As bytes(), with only a … z taken as A … Z.
int bytesIgnoringCase(Platform&, std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = asciiUpper(static_cast<unsigned char>(a[i]));
        const unsigned char y = asciiUpper(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return compareLengths(a.size(), b.size());
}

// Indexed by 2 * (languageOrder != 0) + (caseSensitive != 0).
constexpr std::array<SortComparison::Rule, 4> kRules{bytesIgnoringCase, bytes, languageIgnoringCase,
                                                     languageCaseSensitive};

}  // namespace

SortComparison::SortComparison(Platform& platform, const SortSettings& settings)
    : platform_(platform),
      rule_(kRules[2 * (settings.languageOrder != 0) + (settings.caseSensitive != 0)]) {}

int SortComparison::operator()(std::string_view a, std::string_view b) const {
    const int c = rule_(platform_, a, b);
    return (c > 0) - (c < 0);
}

}  // namespace rezepta
