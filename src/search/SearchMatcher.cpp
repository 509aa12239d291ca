/*
 * Tests records against search options that the constructor has reduced to a text, two rules and a
 * packed list of field numbers. matches() hands the lines of those fields to testLine() and stops
 * at the first non-zero verdict. Matching changes no member, so one matcher serves a whole scan.
 */
#include "search/SearchMatcher.h"

#include <algorithm>

namespace rezepta {

namespace {

// The word separators as Windows-1252 codes, in the order the program lists
// them.
constexpr std::array<unsigned char, 31> kWordSeparators{
    0x20, 0x2E, 0x2C, 0x3B, 0x3A, 0x2D, 0x2B, 0x2A, 0x2F, 0x7C, 0x5C, 0x5F, 0x3D, 0x21, 0x3F, 0x26,
    0x22, 0x28, 0x29, 0x5B, 0x5D, 0x7B, 0x7D, 0x3C, 0x3E, 0xAB, 0xBB, 0x5E, 0x7E, 0x27, 0x00};

constexpr std::array<bool, 256> kSeparatorTable = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : kWordSeparators) {
        table[c] = true;
    }
    return table;
}();

// The longest line a slot can yield: a full 120-character line, or a damaged
// slot of 121 bytes without its NUL.
constexpr std::size_t kLongestLine = 121;
static_assert(std::all_of(kLineSlots.begin(), kLineSlots.end(),
                          [](const LineSlot& s) { return s.size <= kLongestLine; }));

}  // namespace

bool isWordSeparator(char c) {
    // Where char is signed, a code such as 0xAB would be a negative index without the cast.
    return kSeparatorTable[static_cast<unsigned char>(c)];
}

SearchMatcher::SearchMatcher(const SearchSettings& settings)
    : caseSensitive_(settings.caseSensitive != 0), wholeWords_(settings.wholeWords != 0) {
    const std::string_view text = settings.searchText.view();
    textLength_ = text.size();
    // A slot without its NUL yields 56 characters, which text_ just holds; hence the separate
    // length instead of a terminator.
    for (std::size_t i = 0; i < textLength_; ++i) {
        text_[i] = caseSensitive_ ? text[i] : asciiLower(text[i]);
    }
    for (int f = 1; f <= kFieldCount; ++f) {
        if (settings.searchField[f - 1] != 0) {
            fields_[fieldCount_++] = f;
        }
    }
}

bool SearchMatcher::matches(const Record& record) const {
    if (textLength_ == 0) {
        return false;
    }
    for (int k = 0; k < fieldCount_; ++k) {
        const int f = fields_[k];
        // The entry after a field's own is one past its last line, so the table must also have an
        // entry after the last field.
        for (int n = fieldFirstLine[f]; n < fieldFirstLine[f + 1]; ++n) {
            const int verdict = testLine(record.line(n));
            if (verdict != 0) {
                return verdict > 0;
            }
        }
    }
    return false;
}

int SearchMatcher::testLine(std::string_view line) const {
    // Left uninitialised, as only line.size() characters are read back; it stands outside the if
    // because `line` may view it until the end.
    std::array<char, kLongestLine> folded;
    if (!caseSensitive_) {
        std::transform(line.begin(), line.end(), folded.begin(),
                       [](char c) { return asciiLower(c); });
        line = std::string_view(folded.data(), line.size());
    }
    const std::size_t at = line.find(std::string_view(text_.data(), textLength_));
    if (at == std::string_view::npos) {
        return 0;
    }
    if (!wholeWords_) {
        return 1;
    }
    const std::size_t end = at + textLength_;
    const bool startsWord = at == 0 || isWordSeparator(line[at - 1]);
    const bool endsWord = end == line.size() || isWordSeparator(line[end]);
    // With text "ei" and line "reis mit ei", at is 1 and end is 3; 'r' and 's' are no separators,
    // so the result is -1 despite the later "ei".
    return startsWord && endsWord ? 1 : -1;
}

}  // namespace rezepta
