/*
 * Orders sort keys by one of four rules, chosen once in the constructor as a row of kRules. Keys
 * can be compared directly through operator(), or turned into forms by appendForm() and compared
 * by compareForms(). Forms must be made and compared under the same language option, since the
 * byte rules expect the plain key.
 */
#include "search/SortComparison.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/AsciiCase.h"

namespace rezepta {

namespace {

// The sizes are unsigned, so a difference would wrap instead of going negative.
int compareLengths(std::size_t a, std::size_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int languageCaseSensitive(Platform& platform, std::string_view a, std::string_view b) {
    return platform.compareText(a, b, true);
}

int languageIgnoringCase(Platform& platform, std::string_view a, std::string_view b) {
    return platform.compareText(a, b, false);
}

// appendCollationForm() is not told the case rule, so it is passed here, at comparison.
int formsCaseSensitive(Platform& platform, std::string_view a, std::string_view b) {
    return platform.compareCollationForms(a, b, true);
}

int formsIgnoringCase(Platform& platform, std::string_view a, std::string_view b) {
    return platform.compareCollationForms(a, b, false);
}

// Unsigned codes, the first difference decides; a prefix sorts first.
int bytes(Platform&, std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp is skipped for an empty key, whose view may hold a null pointer. It compares unsigned
    // codes, so 0xE4 sorts after 'z' (0x7A).
    const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    return c != 0 ? c : compareLengths(a.size(), b.size());
}

// As bytes(), with only a … z taken as A … Z.
int bytesIgnoringCase(Platform&, std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Folding comes first, then the cast, which keeps codes from 0x80 up above the ASCII
        // letters where char is signed.
        const auto x = static_cast<unsigned char>(asciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(asciiUpper(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return compareLengths(a.size(), b.size());
}

int signOf(int c) {
    // Rules may return any magnitude: -7 gives 0 - 1 = -1.
    return (c > 0) - (c < 0);
}

// Indexed by 2 * (languageOrder != 0) + (caseSensitive != 0).
constexpr std::array<SortComparison::Rules, 4> kRules{{
    {bytesIgnoringCase, bytesIgnoringCase, false},
    {bytes, bytes, false},
    {languageIgnoringCase, formsIgnoringCase, true},
    {languageCaseSensitive, formsCaseSensitive, true},
}};

}  // namespace

// Comparing with 0 keeps the index within 0 … 3 whatever the flags hold: languageOrder 5 and
// caseSensitive 0 give row 2.
SortComparison::SortComparison(Platform& platform, const SortSettings& settings)
    : platform_(platform),
      rules_(kRules[2 * (settings.languageOrder != 0) + (settings.caseSensitive != 0)]) {}

int SortComparison::operator()(std::string_view a, std::string_view b) const {
    return signOf(rules_.onKeys(platform_, a, b));
}

void SortComparison::appendForm(std::string& out, std::string_view key) const {
    if (rules_.collationForm) {
        platform_.appendCollationForm(out, key);
    } else {
        out += key;
    }
}

int SortComparison::compareForms(std::string_view a, std::string_view b) const {
    return signOf(rules_.onForms(platform_, a, b));
}

}  // namespace rezepta
