/*
 * Checks where convert::ingredientItems cuts a line of ingredients. A comma and one blank separate
 * two items only if an amount or a unit word with something after it follows, and not inside
 * parentheses. Each case runs as its own test, which also joins the items again and expects the
 * original line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/IngredientSplit.h"

namespace rezepta::test {
namespace {

struct SplitCase {
    const char* name;
    std::string line;
    std::vector<std::string> items;
};

// Octal escapes stand before "ck" because they end after three digits, while a hex escape would
// swallow the c.
const std::vector<SplitCase> kSplitCases{
    {"AListOfThree",
     "1 kg Kartoffeln, 1 Bund Suppengr\xC3\xBCn, 1 Zwiebel",
     {"1 kg Kartoffeln", "1 Bund Suppengr\xC3\xBCn", "1 Zwiebel"}},
    {"ADescriptionStaysWithItsIngredient", "1 Zwiebel, fein gehackt", {"1 Zwiebel, fein gehackt"}},
    {"ADescriptionThenTheNextIngredient",
     "1 Zwiebel, fein gehackt, 2 EL \xC3\x96l",
     {"1 Zwiebel, fein gehackt", "2 EL \xC3\x96l"}},
    {"UnitWordsAndFractionsStartAnIngredient",
     "Salz, Prise Zucker, \xC2\xBD TL K\xC3\xBCmmel, 1/2 Lorbeerblatt",
     {"Salz", "Prise Zucker", "\xC2\xBD TL K\xC3\xBCmmel", "1/2 Lorbeerblatt"}},
    {"NotInsideParentheses",
     "1 Dose Tomaten (400 g, 2 St\303\274ck), 2 Eier",
     {"1 Dose Tomaten (400 g, 2 St\303\274ck)", "2 Eier"}},
    {"ADecimalCommaIsNoSeparator", "1,5 kg Mehl, 0,5 l Milch", {"1,5 kg Mehl", "0,5 l Milch"}},
    {"WordsWithoutAmountsStayOne", "Salz, Pfeffer, Muskat", {"Salz, Pfeffer, Muskat"}},
    {"AUnitWordAloneIsNoIngredient", "1 Ei, Prise", {"1 Ei, Prise"}},
    {"AUnitMustBeAWholeWord", "1 Ei, Gramm-Angabe fehlt", {"1 Ei, Gramm-Angabe fehlt"}},
    {"NothingBeforeTheCommaIsNoItem", ", 1 Ei", {", 1 Ei"}},
    {"TwoBlanksAreNotTheSeparator", "1 Ei,  2 Eier", {"1 Ei,  2 Eier"}},
    {"AnEmptyLineIsOneEmptyItem", "", {""}},
    {"ATrailingSeparatorStays", "1 Ei, ", {"1 Ei, "}},
    {"AnUnclosedParenthesisHoldsTheRest",
     "1 Ei (gro\xC3\x9F, 2 Eier",
     {"1 Ei (gro\xC3\x9F, 2 Eier"}},
};

class IngredientSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(IngredientSplitTest, CutsTheLineIntoItemsThatJoinBackToIt) {
    const SplitCase& c = GetParam();
    // The entry already in the list must be gone afterwards: the function replaces what it finds
    // and does not append.
    std::vector<std::string_view> views{"left from before"};
    convert::ingredientItems(c.line, views);
    const std::vector<std::string> items(views.begin(), views.end());
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(convert::joinIngredientItems(items), c.line);
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, IngredientSplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rezepta::test
