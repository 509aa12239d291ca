/*
 * Cuts an ingredient line into items and joins items back into a line. ingredientItems scans the
 * line once, tracking parentheses, and at each separator outside them asks startsLikeIngredient
 * about the text that follows. That test looks for a digit or a fraction first, then hands the
 * first word to isUnitWord. The items are views, so they hold only as long as the line's bytes do.
 */
#include "convert/IngredientSplit.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rezepta::convert {

namespace {

constexpr std::string_view kSeparator = ", ";

// Units and counting words of German recipes, in UTF-8, as they are written
// before an ingredient; each between blanks.
constexpr std::string_view kUnitWords =
    " g kg mg Gramm Kilogramm Kilo Pfund l ml cl dl Liter Milliliter EL TL Essl. "
    "Teel. Msp. Msp Messerspitze Prise Prisen Bund Bd. Pck. Pck Pkt. P\303\244ckchen "
    "Packung Dose Dosen Tasse Tassen Becher St\303\274ck Stk. Stk Scheibe Scheiben "
    "Zehe Zehen Glas Gl\xC3\xA4ser Handvoll Zweig Zweige W\xC3\xBCrfel Tropfen "
    "Schuss Spritzer Kugel Kugeln Blatt Bl\xC3\xA4tter Flasche Stange Stangen Knolle "
    "Kopf Beutel Tafel Rolle Schale Portion Portionen Stiel Stiele Tube ";

// The vulgar fractions in UTF-8: U+00BC to U+00BE, then U+2150 to U+215E.
constexpr auto kFractions = std::to_array<std::string_view>(
    {"\xC2\xBC", "\xC2\xBD", "\xC2\xBE", "\xE2\x85\x90", "\xE2\x85\x91", "\xE2\x85\x92",
     "\xE2\x85\x93", "\xE2\x85\x94", "\xE2\x85\x95", "\xE2\x85\x96", "\xE2\x85\x97", "\xE2\x85\x98",
     "\xE2\x85\x99", "\xE2\x85\x9A", "\xE2\x85\x9B", "\xE2\x85\x9C", "\xE2\x85\x9D",
     "\xE2\x85\x9E"});

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isUnitWord(std::string_view word) {
    // The words of kUnitWords, sorted once.
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> words;
        // The list must begin and end with a blank: the scan starts behind the first one, and
        // without the last one find would give npos, `from` would wrap to 0 and the loop would
        // never end.
        for (std::size_t from = 1; from < kUnitWords.size();) {
            const std::size_t blank = kUnitWords.find(' ', from);
            words.push_back(kUnitWords.substr(from, blank - from));
            from = blank + 1;
        }
        std::sort(words.begin(), words.end());
        return words;
    }();
    // The search compares bytes, so case counts: "EL" is found, "el" is not.
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

bool startsLikeIngredient(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    if (isDigit(text[0])) {
        return true;
    }
    if (std::any_of(std::begin(kFractions), std::end(kFractions),
                    [&](std::string_view f) { return f[0] == text[0] && text.starts_with(f); })) {
        return true;
    }
    // A unit word counts only with a blank after it, so "Salz, Prise" stays one item.
    const std::size_t blank = text.find(' ');
    return blank != std::string_view::npos && isUnitWord(text.substr(0, blank));
}

void ingredientItems(std::string_view line, std::vector<std::string_view>& items) {
    items.clear();
    std::size_t from = 0;
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '(') {
            // An unclosed "(" prevents every later cut, while a stray ")" is ignored.
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0 && c == kSeparator[0] && i + 1 < line.size() &&
                   line[i + 1] == kSeparator[1]) {
            // Without this, ", 1 Ei" would give an empty first item.
            const bool itemBefore =
                line.substr(from, i - from).find_first_not_of(' ') != std::string_view::npos;
            // In "1 Zwiebel, fein gehackt, 2 Eier" the first comma fails this test and the second
            // passes, giving "1 Zwiebel, fein gehackt" and "2 Eier".
            if (itemBefore && startsLikeIngredient(line.substr(i + kSeparator.size()))) {
                items.push_back(line.substr(from, i - from));
                from = i + kSeparator.size();
            }
        }
    }
    items.push_back(line.substr(from));
}

std::string joinIngredientItems(const std::vector<std::string>& items) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            line += kSeparator;
        }
        line += items[i];
    }
    return line;
}

}  // namespace rezepta::convert
