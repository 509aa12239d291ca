/*
 * Checks which records SearchMatcher accepts under given search settings, and which codes
 * isWordSeparator takes as separators. Rows of a table are turned into settings and a record by
 * two helpers, and the matcher's answer is compared with the row's. Single tests cover what the
 * table leaves out, such as empty text, unchanged settings and lines without NUL. One separator
 * list serves both as the reference for isWordSeparator and as the parameters of the whole-word
 * searches.
 */
#include "search/SearchMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace rezepta::test {
namespace {

struct MatchCase {
    // Ends up in the gtest name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    std::string name;
    std::string text;
    bool caseSensitive;
    bool wholeWords;
    std::vector<int> fields;
    std::vector<std::pair<int, std::string>> lines;  // line number, text
    bool matches;
};

SearchSettings settingsFor(const MatchCase& c) {
    SearchSettings s;
    s.searchText.assign(c.text);
    s.caseSensitive = c.caseSensitive ? 1 : 0;
    s.wholeWords = c.wholeWords ? 1 : 0;
    s.searchField.fill(0);
    for (int f : c.fields) {
        s.searchField[f - 1] = 1;
    }
    return s;
}

Record recordFor(const MatchCase& c) {
    Record r;
    for (const auto& [n, text] : c.lines) {
        r.setLine(n, text);
    }
    return r;
}

const std::vector<int> kAllFields{1, 2, 3, 4, 5, 6};

class SearchMatcherTest : public testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatcherTest, DecidesByTheFirstOccurrence) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(SearchMatcher(settingsFor(c)).matches(recordFor(c)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchMatcherTest,
    testing::Values(
        // Whole words, without the case rule, in field 5 only.
        MatchCase{
            "FirstOccurrenceInsideAWord", "Ei", false, true, {5}, {{5, "2 Eier, 1 Ei"}}, false},
        MatchCase{"FirstOccurrenceIsAWord", "Ei", false, true, {5}, {{5, "1 Ei, 2 Eier"}}, true},
        MatchCase{"SecondLineOfTheField", "Ei", false, true, {5}, {{5, "Mehl"}, {6, "Ei"}}, true},
        MatchCase{"WholeLine", "Ei", false, true, {5}, {{5, "Ei"}}, true},
        MatchCase{"AtTheEndOfTheLine", "Ei", false, true, {5}, {{5, "frisches Ei"}}, true},
        MatchCase{"StartOfALongerWord", "Ei", false, true, {5}, {{5, "Eigelb"}}, false},
        MatchCase{"EndOfALongerWord", "Ei", false, true, {5}, {{5, "R\xFChrei"}}, false},
        MatchCase{"InsideAWordWithoutWholeWords", "Ei", false, false, {5}, {{5, "Eigelb"}}, true},
        MatchCase{"UmlautSeparatesNothing",
                  "ei",
                  false,
                  true,
                  {5},
                  {{5,
                    "\xE4"
                    "ei\xFC"}},
                  false},
        MatchCase{"GuillemetsSeparate",
                  "ei",
                  false,
                  true,
                  {5},
                  {{5,
                    "\xAB"
                    "Ei\xBB"}},
                  true},
        MatchCase{"DigitSeparatesNothing", "Ei", false, true, {5}, {{5, "1Ei"}}, false},
        // Only A … Z are folded.
        MatchCase{"LowerUmlautDoesNotFindUpper",
                  "\xE4pfel",
                  false,
                  false,
                  kAllFields,
                  {{1, "\xC4pfel"}},
                  false},
        MatchCase{"UpperUmlautDoesNotFindLower",
                  "\xC4PFEL",
                  false,
                  false,
                  kAllFields,
                  {{1, "\xE4pfel"}},
                  false},
        MatchCase{"UpperTextFindsMixedCase",
                  "APFEL",
                  false,
                  false,
                  kAllFields,
                  {{1, "Apfelkuchen"}},
                  true},
        MatchCase{"CaseRuleTellsCasesApart",
                  "Apfel",
                  true,
                  false,
                  kAllFields,
                  {{1, "apfelkuchen"}},
                  false},
        MatchCase{"CaseRuleFindsExactCase",
                  "Apfel",
                  true,
                  false,
                  kAllFields,
                  {{7, "Den Apfel sch\xE4len"}},
                  true},
        // Fields and lines.
        MatchCase{"UnchosenFieldIsNotSearched", "Ei", false, false, {5}, {{1, "Ei"}}, false},
        MatchCase{"EveryLineOfField6", "Ei", false, false, {6}, {{10, "Ei"}}, true},
        MatchCase{"SingleLineFields", "haupt", false, false, {3}, {{3, "Hauptgericht"}}, true},
        MatchCase{"EarlierFieldDecidesAgainst",
                  "Ei",
                  false,
                  true,
                  {1, 5},
                  {{1, "Eierkuchen"}, {5, "1 Ei"}},
                  false},
        MatchCase{"LaterFieldWhenEarlierLacksText",
                  "Ei",
                  false,
                  true,
                  {1, 6},
                  {{1, "Kuchen"}, {10, "1 Ei"}},
                  true},
        MatchCase{
            "TextLongerThanLine", "Apfelkuchen", false, false, kAllFields, {{1, "Apfel"}}, false},
        MatchCase{"NoFieldChosen", "Ei", false, false, {}, {{1, "Ei"}}, false}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(SearchMatcherTest, EmptyTextMatchesNothing) {
    SearchSettings s;
    Record r;
    r.setLine(1, "Apfel");
    EXPECT_FALSE(SearchMatcher(s).matches(r));
}

TEST(SearchMatcherTest, CountsTheChosenFields) {
    SearchSettings s;
    // A non-zero entry counts once whatever its value: 1, 7 and 1 give 3, not their sum 9.
    s.searchField = {0, 1, 0, 7, 1, 0};
    EXPECT_EQ(SearchMatcher(s).fieldCount(), 3);
}

TEST(SearchMatcherTest, LeavesTheSettingsAsTheyAre) {
    SearchSettings s;
    s.searchText.assign("APFEL");
    const SearchSettings before = s;
    Record r;
    r.setLine(1, "Apfel");
    // "APFEL" finds "Apfel" only through case folding, so this match and the equality below
    // together show that folding does not alter the caller's settings.
    EXPECT_TRUE(SearchMatcher(s).matches(r));
    EXPECT_EQ(s, before);
}

// The separators as the program lists them, NUL included.
const std::string kSeparators{" .,;:-+*/|\\_=!?&\"()[]{}<>\xAB\xBB^~'\0", 31};

// The explicit length 31 keeps the NUL at index 30 in kSeparators, so find reaches it for code 0.
// Trying all 256 codes catches a separator too many as well as a missing one.
TEST(WordSeparatorTest, ExactlyTheListedCodes) {
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        EXPECT_EQ(isWordSeparator(c), kSeparators.find(c) != std::string::npos) << "code " << code;
    }
}

class SeparatorInLineTest : public testing::TestWithParam<char> {};

TEST_P(SeparatorInLineTest, StandsOnBothSidesOfAWord) {
    const std::string sep(1, GetParam());
    SearchSettings s;
    s.searchText.assign("ei");
    s.wholeWords = 1;
    Record r;
    // Separators on both sides make the word whole; the next two lines drop one side each, and a
    // single adjoining x is enough to refuse the match.
    r.setLine(5, "x" + sep + "Ei" + sep + "x");
    EXPECT_TRUE(SearchMatcher(s).matches(r));
    r.setLine(5, "x" + sep + "Eix");
    EXPECT_FALSE(SearchMatcher(s).matches(r));
    r.setLine(5, "xEi" + sep + "x");
    EXPECT_FALSE(SearchMatcher(s).matches(r));
}

INSTANTIATE_TEST_SUITE_P(AllButNul, SeparatorInLineTest,
                         testing::ValuesIn(kSeparators.substr(0, 30)),
                         [](const testing::TestParamInfo<char>& info) {
                             // gtest names allow no punctuation, so the code stands in for the
                             // character. Where char is signed, 0xAB would without the cast give
                             // -85, whose minus sign is not allowed either.
                             return "code" + std::to_string(static_cast<unsigned char>(info.param));
                         });

TEST(SearchMatcherTest, DamagedSlotsWithoutNulAreSearchedToTheirEnd) {
    Record r;
    r.bytes.fill('x');
    std::copy_n("Ei", 2, r.bytes.begin() + 69);   // the last two bytes of line 1
    std::copy_n("Ab", 2, r.bytes.begin() + 898);  // the last two bytes of line 10
    SearchSettings s;
    s.wholeWords = 1;
    s.searchText.assign("ei");
    s.searchField = {1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SearchMatcher(s).matches(r));  // "xEi": no separator before
    s.wholeWords = 0;
    EXPECT_TRUE(SearchMatcher(s).matches(r));
    s.searchText.assign("xab");
    s.searchField = {0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(SearchMatcher(s).matches(r));
}

}  // namespace
}  // namespace rezepta::test
