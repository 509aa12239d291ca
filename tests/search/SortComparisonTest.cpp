/*
 * Checks the two parts that decide the order of records: SortComparison, which compares two key
 * strings under the chosen rule, and SortKey, which joins up to four fields of a record into such
 * a string. The comparison cases run in both directions, so a result and its mirror image have to
 * agree. The key cases cover the order of fields, numbers that name no field, and the cut at 255
 * characters.
 */
#include "search/SortComparison.h"

#include <gtest/gtest.h>

#include <string>

#include "search/SortKey.h"
#include "support/ScriptedPlatform.h"

namespace rezepta::test {
namespace {

// The four combinations of the languageOrder and caseSensitive settings, under names the case
// table can use.
enum class Rule { Bytes, BytesIgnoringCase, Language, LanguageIgnoringCase };

SortSettings settingsFor(Rule rule) {
    SortSettings s;
    // The `||` binds tighter than `?:`, so both comparisons together form the condition.
    s.languageOrder = rule == Rule::Language || rule == Rule::LanguageIgnoringCase ? 1 : 0;
    s.caseSensitive = rule == Rule::Bytes || rule == Rule::Language ? 1 : 0;
    return s;
}

struct CompareCase {
    const char* name;
    Rule rule;
    std::string a;
    std::string b;
    int sign;  // of compare(a, b)
};

class SortComparisonTest : public testing::TestWithParam<CompareCase> {};

TEST_P(SortComparisonTest, OrdersTheTwoKeys) {
    const CompareCase& c = GetParam();
    ScriptedPlatform platform;
    const SortComparison compare(platform, settingsFor(c.rule));
    // Compared with the exact value, so the result has to be -1, 0 or 1 and not just carry the
    // right sign.
    EXPECT_EQ(compare(c.a, c.b), c.sign);
    EXPECT_EQ(compare(c.b, c.a), -c.sign);
}

// The byte cases follow the character codes. "\xC4" is 196 and comes after a (97); read as a
// signed char it would be -60 and come first. Folding covers only a to z, so "\xE4" (228) and
// "\xC4" (196) still differ. Under the language rule an umlaut stands right after its plain letter
// and ahead of B.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortComparisonTest,
    testing::Values(
        CompareCase{"BytesUpperBeforeLower", Rule::Bytes, "Zwiebel", "apfel", -1},
        CompareCase{"BytesAreUnsigned", Rule::Bytes, "\xC4pfel", "apfel", 1},
        CompareCase{"BytesPrefixFirst", Rule::Bytes, "Apfel", "Apfelkuchen", -1},
        CompareCase{"BytesFirstDifferenceDecides", Rule::Bytes, "Apfel2", "Apfelkuchen1", -1},
        CompareCase{"BytesEqual", Rule::Bytes, "Apfel", "Apfel", 0},
        CompareCase{"BytesEmptyFirst", Rule::Bytes, "", "A", -1},
        CompareCase{"FoldedEqual", Rule::BytesIgnoringCase, "apfel", "APFEL", 0},
        CompareCase{"FoldedLowerBeforeUpperLetter", Rule::BytesIgnoringCase, "apfel", "Birne", -1},
        // a … z become A … Z, not the other way round: "a" sorts before "[".
        CompareCase{"FoldedToUpper", Rule::BytesIgnoringCase, "a", "[", -1},
        CompareCase{"UnfoldedLowerAfterBracket", Rule::Bytes, "a", "[", 1},
        CompareCase{"FoldedUmlautsByCode", Rule::BytesIgnoringCase, "\xE4", "\xC4", 1},
        CompareCase{"FoldedUmlautAfterLetters", Rule::BytesIgnoringCase, "\xC4pfel", "zwiebel", 1},
        CompareCase{"FoldedPrefixFirst", Rule::BytesIgnoringCase, "APFEL", "apfelkuchen", -1},
        CompareCase{"LanguageUmlautNearItsLetter", Rule::Language, "\xC4pfel", "Birne", -1},
        CompareCase{"LanguageUmlautAfterPlainLetter", Rule::Language, "apfel", "\xC4pfel", -1},
        CompareCase{"LanguageTellsCasesApart", Rule::Language, "apfel", "Apfel", -1},
        CompareCase{"LanguageIgnoringCaseEqual", Rule::LanguageIgnoringCase, "apfel", "APFEL", 0},
        CompareCase{"LanguageIgnoringCaseKeepsAccents", Rule::LanguageIgnoringCase, "apfel",
                    "\xC4PFEL", -1},
        CompareCase{"LanguageIgnoresCodeOrder", Rule::LanguageIgnoringCase, "Zwiebel", "apfel", 1}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

Record recordWith(const std::vector<std::string>& lines) {
    Record r;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        r.setLine(static_cast<int>(n + 1), lines[n]);
    }
    return r;
}

struct KeyCase {
    const char* name;
    std::array<std::uint8_t, 4> fields;
    std::string key;
};

class SortKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(SortKeyTest, JoinsTheChosenFields) {
    const Record r = recordWith({"Apfel", "2", "Kuchen", "Oma", "Mehl", "", "Backen"});
    SortKey key;
    key.build(r, GetParam().fields);
    EXPECT_EQ(key.view(), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortKeyTest,
                         testing::Values(KeyCase{"AllFourInOrder", {1, 2, 3, 4}, "Apfel2KuchenOma"},
                                         KeyCase{"KeyOrderNotFieldOrder", {4, 1, 5, 5}, "OmaApfel"},
                                         KeyCase{"RepeatedField", {2, 2, 1, 2}, "22Apfel2"},
                                         KeyCase{"OutOfRangeAddsNothing", {0, 6, 3, 255}, "Kuchen"},
                                         KeyCase{"NoFieldAtAll", {5, 5, 5, 5}, ""}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SortKeyTest, IsCutAt255Characters) {
    // Four copies of 70 characters make 280, so the key ends 45 characters into the fourth. As 70
    // is not a multiple of 26, the letters jump from R back to A at each join, and a lost or
    // doubled character there would show.
    std::string name(70, ' ');
    for (std::size_t i = 0; i < name.size(); ++i) {
        name[i] = static_cast<char>('A' + i % 26);
    }
    const Record r = recordWith({name});
    SortKey key;
    key.build(r, {1, 1, 1, 1});
    EXPECT_EQ(key.view(), (name + name + name + name).substr(0, 255));
}

TEST(SortKeyTest, DamagedLinesStayWithinTheCut) {
    Record r;
    r.bytes.fill('x');  // no line has its NUL: line 1 yields 71 characters
    SortKey key;
    key.build(r, {1, 1, 1, 1});
    EXPECT_EQ(key.view(), std::string(255, 'x'));
    key.build(r, {1, 2, 5, 5});
    EXPECT_EQ(key.view().size(), 71u + 26u);
}

}  // namespace
}  // namespace rezepta::test
