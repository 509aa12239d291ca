/*
 * Tables of cases for the functions that lay text out in fixed widths: wrapAtBlanks,
 * ingredientColumns and the two that relate characters to bytes in UTF-8. For wrapAtBlanks the
 * width counts bytes or characters depending on the encoding, and many cases sit right at a limit,
 * where a comparison off by one would show.
 */
#include "convert/Wrapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/TextLines.h"

namespace rezepta::convert {
namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* name;
    std::string text;
    std::size_t width;
    TextEncoding encoding;
    Lines lines;
};

Lines wrapped(const WrapCase& c) {
    const std::vector<std::string_view> pieces = wrapAtBlanks(c.text, c.width, c.encoding);
    return {pieces.begin(), pieces.end()};
}

class WrapAtBlanksTest : public testing::TestWithParam<WrapCase> {};

// A blank at the break is dropped, even one right behind the last character that fits: "abcd efg"
// at width 4 gives "abcd" and "efg". A word longer than the width is cut, and a blank at the very
// start is no place to break, as that would yield an empty line.
TEST_P(WrapAtBlanksTest, BreaksAtTheLastBlankThatFits) {
    EXPECT_EQ(wrapped(GetParam()), GetParam().lines);
}

constexpr TextEncoding kBytes = TextEncoding::SingleByte;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

// The names in the table become part of the test names, so each must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapAtBlanksTest,
    testing::Values(
        WrapCase{"FitsWhole", "ab cd", 5, kBytes, {"ab cd"}},
        WrapCase{"BlankRightAtTheWidth", "abcd efg", 4, kBytes, {"abcd", "efg"}},
        WrapCase{"BlankJustInside", "abc defg", 4, kBytes, {"abc", "defg"}},
        WrapCase{"LongWordIsCut", "abcdefgh ij", 3, kBytes, {"abc", "def", "gh", "ij"}},
        WrapCase{"LeadingBlankIsNoBreak", " abcdef", 3, kBytes, {" ab", "cde", "f"}},
        WrapCase{"Empty", "", 4, kBytes, {""}},
        WrapCase{"Utf8CountsCharacters",
                 "\xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F",
                 3,
                 kUtf8,
                 {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\x9F"}},
        WrapCase{"Utf8LongWordIsCutBetweenCharacters",
                 "\xC3\xA4\xC3\xB6\xC3\xBC",
                 2,
                 kUtf8,
                 {"\xC3\xA4\xC3\xB6", "\xC3\xBC"}},
        WrapCase{"BytesCountBytes", "\xC3\xA4\xC3\xB6", 2, kBytes, {"\xC3\xA4", "\xC3\xB6"}}),
    [](const auto& info) { return info.param.name; });

// With 7 bytes for the amount, "100 1/2" fits exactly. "1000 1/2" needs 8, so only "1000" becomes
// the amount, and since "1/2" is no unit the rest stays text.
TEST(IngredientColumnsTest, TakesTheAmountWithItsFractionWhereItFitsAndTheUnit) {
    const auto isUnit = [](std::string_view w) { return w == "g" || w == "kg"; };
    const struct {
        const char* item;
        const char* amount;
        const char* unit;
        const char* text;
    } cases[] = {
        {"2", "2", "", ""},
        {"1 1/2 kg Mehl", "1 1/2", "kg", "Mehl"},
        {"100 1/2 g Mehl", "100 1/2", "g", "Mehl"},  // seven bytes: as wide as the column
        {"1000 1/2 g Mehl", "1000", "", "1/2 g Mehl"},
        {"Salz", "", "", "Salz"},
        // A blank at the end after the amount or the unit makes all of it text.
        {"1 kg ", "", "", "1 kg "},
        {"1 1/2 ", "", "", "1 1/2 "},
        {"1 kg Mehl ", "1", "kg", "Mehl "},
        {"1  kg", "1", "", " kg"},
        {"1 kg  Mehl", "1", "kg", " Mehl"},
        {" 1 kg", "", "", " 1 kg"},
        {"", "", "", ""},
        {"2-3 kg", "2-3", "kg", ""},
    };
    for (const auto& c : cases) {
        const IngredientColumns columns = ingredientColumns(c.item, 7, isUnit);
        EXPECT_EQ(columns.amount, c.amount) << c.item;
        EXPECT_EQ(columns.unit, c.unit) << c.item;
        EXPECT_EQ(columns.text, c.text) << c.item;
    }
}

TEST(CharactersOfTest, CountsCharactersNotBytes) {
    EXPECT_EQ(charactersOf(""), 0u);
    // These 14 bytes hold 8 characters: four letters, two blanks, the euro sign of three bytes and
    // an emoji of four.
    EXPECT_EQ(charactersOf("K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x98\x80"), 8u);
}

TEST(Utf8ByteOfCharacterTest, SkipsContinuationBytes) {
    const std::string text =
        "a\xC3\xA4\xE2\x82\xAC"
        "b";
    // Characters start at bytes 0, 1, 3 and 6; the index one past the last character gives the
    // size, 7.
    EXPECT_EQ(utf8ByteOfCharacter(text, 0), 0u);
    EXPECT_EQ(utf8ByteOfCharacter(text, 1), 1u);
    EXPECT_EQ(utf8ByteOfCharacter(text, 2), 3u);
    EXPECT_EQ(utf8ByteOfCharacter(text, 3), 6u);
    EXPECT_EQ(utf8ByteOfCharacter(text, 4), text.size());
}

}  // namespace
}  // namespace rezepta::convert
