/*
 * Checks the ASCII case conversions against a table of single bytes and one whole text.
 */
#include "base/AsciiCase.h"

#include <gtest/gtest.h>

namespace rezepta::test {
namespace {

struct CaseRow {
    char c;
    char lower;
    char upper;
};

// The letters' neighbours in ASCII and the Windows-1252 umlauts stay as they are.
constexpr CaseRow kRows[] = {
    {'@', '@', '@'}, {'A', 'a', 'A'}, {'M', 'm', 'M'},          {'Z', 'z', 'Z'},
    {'[', '[', '['}, {'`', '`', '`'}, {'a', 'a', 'A'},          {'z', 'z', 'Z'},
    {'{', '{', '{'}, {'0', '0', '0'}, {'\xC4', '\xC4', '\xC4'}, {'\xE4', '\xE4', '\xE4'},
};

TEST(AsciiCaseTest, ChangesOnlyTheAsciiLetters) {
    for (const CaseRow& row : kRows) {
        // Without the cast, '\xC4' would be traced as -60 where char is signed, not as 196.
        SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(row.c)));
        EXPECT_EQ(asciiLower(row.c), row.lower);
        EXPECT_EQ(asciiUpper(row.c), row.upper);
    }
}

TEST(AsciiCaseTest, LowersAWholeText) {
    // The literal is split because a hex escape takes in every hex digit that follows, here the E.
    EXPECT_EQ(asciiLower("MEN\xDC"
                         "E.RZM"),
              "men\xDC"
              "e.rzm");
}

}  // namespace
}  // namespace rezepta::test
