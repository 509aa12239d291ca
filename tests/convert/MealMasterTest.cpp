#include <gtest/gtest.h>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/MealMasterFormat.h"
#include "convert/RecordMapping.h"

namespace rezepta::test {
namespace {

// A two-column ingredient line: the right column starts at character 41.
std::string twoColumns(const std::string& left, const std::string& right) {
    std::size_t chars = 0;
    for (char c : left) {
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return left + std::string(41 - chars, ' ') + right + "\r\n";
}

// Two recipes as MealMaster writes them: a two-column block whose columns
// both have a continuation line, a section line, a one-column tail, a
// "Source:" paragraph; then the older "-----" frame with "Servings:".
const std::string kTwoRecipes =
    "Aus der Mailingliste, Januar 1996\r\n"
    "\r\n"
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
    " \r\n"
    "      Title: Linsensuppe\r\n"
    " Categories: Suppen, Vegetarisch\r\n"
    "      Yield: 4 Servings\r\n"
    " \r\n" +
    twoColumns("    250 g  Linsen", "      1    Zwiebel, fein") +
    twoColumns("      1 l  Gem\xC3\xBCsebr\xC3\xBChe", "           -gew\xC3\xBCrfelt") +
    twoColumns("      2 tb Essig", "      1 ts Salz") +
    "           -oder Zitronensaft\r\n"
    "MMMMM--------------------------EINLAGE-----------------------------\r\n"
    "  1 1/2    Kartoffeln\r\n"
    "           Pfeffer\r\n"
    " \r\n"
    "  Linsen waschen und mit der Br\xC3\xBChe\r\n"
    "  aufsetzen.\r\n"
    " \r\n"
    "  Zwiebel und Kartoffeln zugeben, weich kochen.\r\n"
    " \r\n"
    "  Source: Tante Erna\r\n"
    " \r\n"
    "MMMMM\r\n"
    "\r\n"
    "---------- Recipe via Meal-Master (tm) v8.02\r\n"
    "      Title: Kalter Hund\r\n"
    " Categories: Kuchen & Geb\xC3\xA4"
    "ck\r\n"
    "   Servings: 12\r\n"
    "\r\n"
    "    200 g  Kokosfett\r\n"
    "\r\n"
    "  Schichten und k\xC3\xBChlen.\r\n"
    "-----\r\n";

TEST(MealMasterTest, ReadsTwoColumnBlocksContinuationsAndSeveralRecipes) {
    const convert::ReadResult read = convert::readMealMaster(kTwoRecipes, "liste.mmf");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);

    const convert::Recipe& soup = read.recipes[0];
    EXPECT_EQ(soup.fields[1], std::vector<std::string>{"Linsensuppe"});
    EXPECT_EQ(soup.fields[2], std::vector<std::string>{"4 Servings"});
    EXPECT_EQ(soup.fields[3], std::vector<std::string>{"Suppen, Vegetarisch"});
    EXPECT_EQ(soup.fields[4], std::vector<std::string>{"Tante Erna"});
    EXPECT_EQ(soup.category, 0);
    const std::vector<std::string> ingredients{
        "250 g Linsen",
        "1 l Gem\xC3\xBCsebr\xC3\xBChe",
        "2 tb Essig oder Zitronensaft",
        "1 Zwiebel, fein gew\xC3\xBCrfelt",
        "1 ts Salz",
        "EINLAGE",
        "1 1/2 Kartoffeln",
        "Pfeffer",
    };
    EXPECT_EQ(soup.fields[5], ingredients);
    const std::vector<std::string> steps{"Linsen waschen und mit der Br\xC3\xBChe aufsetzen.",
                                         "Zwiebel und Kartoffeln zugeben, weich kochen."};
    EXPECT_EQ(soup.fields[6], steps);

    const convert::Recipe& cake = read.recipes[1];
    EXPECT_EQ(cake.fields[1], std::vector<std::string>{"Kalter Hund"});
    EXPECT_EQ(cake.fields[2], std::vector<std::string>{"12"});
    EXPECT_TRUE(cake.fields[3].empty());
    EXPECT_EQ(cake.category, 5);  // the category's name alone
    EXPECT_EQ(cake.fields[5], std::vector<std::string>{"200 g Kokosfett"});
    EXPECT_EQ(cake.fields[6], std::vector<std::string>{"Schichten und k\xC3\xBChlen."});
}

TEST(MealMasterTest, ATruncatedLastBlockIsAnErrorWithItsLines) {
    const std::string text = kTwoRecipes.substr(0, kTwoRecipes.rfind("-----\r\n"));
    const convert::ReadResult read = convert::readMealMaster(text, "liste.mmf");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(*read.error,
              "Datei \xE2\x80\x9Eliste.mmf\xE2\x80\x9C, Zeile 33: das Rezept "
              "\xE2\x80\x9EKalter Hund\xE2\x80\x9C ab Zeile 26 endet ohne die Schlusszeile "
              "\xE2\x80\x9E-----\xE2\x80\x9C.");
}

TEST(MealMasterTest, ReadsWindows1252WhenTheFileIsNotUtf8) {
    const std::string text =
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: K\xE4sesp\xE4tzle\n\n"
        "    500 g  Sp\xE4tzle\n\n  Schmelzen.\nMMMMM\n";
    const convert::ReadResult read = convert::readMealMaster(text, "alt.mmf");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    EXPECT_EQ(read.recipes[0].fields[1], std::vector<std::string>{"K\xC3\xA4sesp\xC3\xA4tzle"});
    EXPECT_EQ(read.recipes[0].fields[5], std::vector<std::string>{"500 g Sp\xC3\xA4tzle"});
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("Windows-1252"), std::string::npos);
}

TEST(MealMasterTest, WritesIngredientColumnsWhereALineParsesThatWay) {
    convert::Recipe r;
    r.fields[1] = {"Test"};
    r.fields[5] = {"1 1/2 kg Mehl", "2 EL \xC3\x96l", "Salz  und Pfeffer",
                   std::string(60, 'a') + " " + std::string(30, 'b')};
    r.category = 2;
    const std::string text = convert::writeMealMaster(std::span(&r, 1));
    EXPECT_NE(text.find("\n  1 1/2 kg Mehl\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n      2    EL \xC3\x96l\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n           Salz  und Pfeffer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n           " + std::string(60, 'a') + "\n           -" +
                        std::string(30, 'b') + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Categories: Aufl\xC3\xA4ufe & Pfannengerichte\n"), std::string::npos);

    const convert::ReadResult back = convert::readMealMaster(text, "t.mmf");
    ASSERT_FALSE(back.error) << *back.error;
    ASSERT_EQ(back.recipes.size(), 1u);
    EXPECT_EQ(back.recipes[0].fields[5], r.fields[5]);
    EXPECT_EQ(back.recipes[0].category, 2);
}

}  // namespace
}  // namespace rezepta::test

namespace rezepta::test {
namespace {

TEST(MealMasterTest, LineBreaksInsideALineDoNotBreakTheRecipesLayout) {
    Record record;
    record.setLine(1, "Zeile\neins");
    record.setLine(5, "1 Ei\nMMMMM");
    record.setLine(7, "R\xFChren\r\n\r\nMMMMM");
    const convert::Recipe recipe = convert::recipeOfRecord(record, 1);
    const convert::ReadResult read =
        convert::readMealMaster(convert::writeMealMaster(std::span(&recipe, 1)), "z.mmf");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    EXPECT_EQ(read.recipes[0].fields[1], std::vector<std::string>{"Zeile eins"});
    EXPECT_EQ(read.recipes[0].fields[5], std::vector<std::string>{"1 Ei MMMMM"});
    EXPECT_EQ(read.recipes[0].fields[6], std::vector<std::string>{"R\xC3\xBChren    MMMMM"});
}

}  // namespace
}  // namespace rezepta::test
