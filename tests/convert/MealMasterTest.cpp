/*
 * Tests how MealMaster text is read into recipes and written from them. Reading yields either an
 * error or recipes, together with notes for the user, so the tests check the error before they
 * look at a recipe. The numbered fields hold the title (1), yield (2), category text (3), source
 * (4), ingredients (5) and steps (6), while a known category is a number of its own. Tests of the
 * writer look for exact lines in its output, read that output back, or do both. The later tests
 * cover code pages, where a wrong guess would garble umlauts without an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/MealMasterFormat.h"
#include "convert/RecordMapping.h"

namespace rezepta::test {
namespace {

// A two-column ingredient line: the right column starts at character 41.
std::string twoColumns(const std::string& left, const std::string& right) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). "      1 l
    // Gemüsebrühe" has 24 bytes but 22 characters, so 19 blanks follow. The left text may have at
    // most 41 characters, because the subtraction is unsigned.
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
    const convert::ReadResult read = convert::readMealMaster(kTwoRecipes, {"liste.mmf"});
    // gtest evaluates the streamed message only when the check fails, so the error is dereferenced
    // only if there is one.
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);

    const convert::Recipe& soup = read.recipes[0];
    EXPECT_EQ(soup.fields[1], std::vector<std::string>{"Linsensuppe"});
    EXPECT_EQ(soup.fields[2], std::vector<std::string>{"4 Servings"});
    EXPECT_EQ(soup.fields[3], std::vector<std::string>{"Suppen, Vegetarisch"});
    EXPECT_EQ(soup.fields[4], std::vector<std::string>{"Tante Erna"});
    EXPECT_EQ(soup.category, 0);
    // The left column of a block is read to its end before the right one, so Essig comes before
    // Zwiebel. A text starting with "-" joins the entry above it in its own column: "-oder
    // Zitronensaft" stands below the row with Salz, but on the left, and so belongs to Essig. The
    // section line becomes an entry of its own, without its frame.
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
    // Lines of one paragraph are joined with a blank, and an empty line starts the next step. The
    // "Source:" paragraph has gone to field 4 and must not turn up here as a third step.
    const std::vector<std::string> steps{"Linsen waschen und mit der Br\xC3\xBChe aufsetzen.",
                                         "Zwiebel und Kartoffeln zugeben, weich kochen."};
    EXPECT_EQ(soup.fields[6], steps);

    const convert::Recipe& cake = read.recipes[1];
    EXPECT_EQ(cake.fields[1], std::vector<std::string>{"Kalter Hund"});
    // "Servings:" fills the same field as "Yield:", and its value is kept as written, with no unit
    // added.
    EXPECT_EQ(cake.fields[2], std::vector<std::string>{"12"});
    // "Kuchen & Gebäck" is exactly a category's name, so the number says it all and no text is
    // kept. The soup's "Suppen, Vegetarisch" says more than that and stays as text.
    EXPECT_TRUE(cake.fields[3].empty());
    EXPECT_EQ(cake.category, 5);  // the category's name alone
    EXPECT_EQ(cake.fields[5], std::vector<std::string>{"200 g Kokosfett"});
    EXPECT_EQ(cake.fields[6], std::vector<std::string>{"Schichten und k\xC3\xBChlen."});
}

// One-column ingredient lines that run on past where a second column would
// begin, without the two blanks that would separate one; the second even has
// an amount there.
TEST(MealMasterTest, AOneColumnLineLongerThanTheFirstColumnStaysOneIngredient) {
    // In the Butter line the "10" starts exactly at character 41, where a right column would
    // begin, but only one blank stands before it. In the Butterkekse line that place falls inside
    // the word "oder". Splitting by position alone would cut both entries in two.
    const std::string text =
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: Kalter Hund\r\n\r\n"
        "    100 g  Butterkekse, grob zerbrochen oder ganz gelassen\r\n"
        "    250 g  Butter, weich, in Stuecken zu 10      Stueck\r\n\r\n"
        "  Schichten.\r\nMMMMM\r\n";
    const convert::ReadResult read = convert::readMealMaster(text, {"hund.mmf"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    EXPECT_EQ(read.recipes[0].fields[5],
              (std::vector<std::string>{"100 g Butterkekse, grob zerbrochen oder ganz gelassen",
                                        "250 g Butter, weich, in Stuecken zu 10      Stueck"}));
}

TEST(MealMasterTest, ATruncatedLastBlockIsAnErrorWithItsLines) {
    const std::string text = kTwoRecipes.substr(0, kTwoRecipes.rfind("-----\r\n"));
    const convert::ReadResult read = convert::readMealMaster(text, {"liste.mmf"});
    ASSERT_TRUE(read.error);
    EXPECT_EQ(*read.error,
              "Datei \xE2\x80\x9Eliste.mmf\xE2\x80\x9C, Zeile 33: das Rezept "
              "\xE2\x80\x9EKalter Hund\xE2\x80\x9C ab Zeile 26 endet ohne die Schlusszeile "
              "\xE2\x80\x9E-----\xE2\x80\x9C.");
}

TEST(MealMasterTest, ReadsWindows1252WhenTheFileIsNotUtf8) {
    // The byte E4 would open a three-byte sequence in UTF-8, but a plain letter follows it, so the
    // text can't be UTF-8. The file is then read as Windows-1252, and a note says so. The lines
    // end in a bare \n here, which is accepted like \r\n.
    const std::string text =
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: K\xE4sesp\xE4tzle\n\n"
        "    500 g  Sp\xE4tzle\n\n  Schmelzen.\nMMMMM\n";
    const convert::ReadResult read = convert::readMealMaster(text, {"alt.mmf"});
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
    r.fields[5] = {"1 1/2 kg Mehl",     "2 EL \xC3\x96l",
                   "Salz  und Pfeffer", std::string(60, 'a') + " " + std::string(30, 'b'),
                   "1,5 kg Zucker",     "2-3 Eier",
                   "12345678 g Salz",   "2 gr Butter"};
    r.category = 2;
    // The span views the one recipe as a sequence of length one, without copying it.
    const std::string text = mealMasterOf(std::span(&r, 1));
    // The amount is set flush right in seven columns, the unit has two after a blank, and the text
    // starts at character 11. "1 1/2" fills five of the seven and so gets two blanks in front.
    EXPECT_NE(text.find("\n  1 1/2 kg Mehl\n"), std::string::npos) << text;
    // EL isn't taken as a unit, so it moves to the text and the unit columns stay blank.
    EXPECT_NE(text.find("\n      2    EL \xC3\x96l\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n           Salz  und Pfeffer\n"), std::string::npos) << text;
    // On one line this entry would take 11 + 60 + 1 + 30 = 102 characters. It is broken at its
    // blank, and the "-" marks the second line as a continuation, which lets the reader join the
    // two again.
    EXPECT_NE(text.find("\n           " + std::string(60, 'a') + "\n           -" +
                        std::string(30, 'b') + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    1,5 kg Zucker\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    2-3    Eier\n"), std::string::npos) << text;
    // "gr" is no unit, though "ga" is one.
    EXPECT_NE(text.find("\n      2    gr Butter\n"), std::string::npos) << text;
    // An amount wider than its seven columns leaves the entry all text.
    EXPECT_NE(text.find("\n           12345678 g Salz\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" Categories: Aufl\xC3\xA4ufe & Pfannengerichte\n"), std::string::npos);

    const convert::ReadResult back = convert::readMealMaster(text, {"t.mmf"});
    ASSERT_FALSE(back.error) << *back.error;
    ASSERT_EQ(back.recipes.size(), 1u);
    // The layout must not change the content: the two blanks in "Salz  und Pfeffer", the broken
    // long entry and the amount that was too wide all come back as they were stored.
    EXPECT_EQ(back.recipes[0].fields[5], r.fields[5]);
    EXPECT_EQ(back.recipes[0].category, 2);
}

TEST(MealMasterTest, EachIngredientOfAListedLineGetsItsOwnLineAndColumns) {
    convert::Recipe r;
    r.fields[1] = {"Suppe"};
    // One stored line holds three ingredients. The commas before "1 Bund" and "1 Zwiebel" separate
    // entries, but the one before "fein gehackt" doesn't, as no amount follows it.
    r.fields[5] = {"1 kg Kartoffeln, 1 Bund Suppengr\xC3\xBCn, 1 Zwiebel, fein gehackt"};
    const std::string text = mealMasterOf(std::span(&r, 1));
    EXPECT_NE(text.find("\n      1 kg Kartoffeln\n"
                        "      1    Bund Suppengr\xC3\xBCn\n"
                        "      1    Zwiebel, fein gehackt\n"),
              std::string::npos)
        << text;

    const convert::ReadResult back = convert::readMealMaster(text, {"t.mmf"});
    ASSERT_FALSE(back.error) << *back.error;
    ASSERT_EQ(back.recipes.size(), 1u);
    convert::Notes notes;
    // On the way back to a record the entries are joined into one line with commas, and the text
    // is in Windows-1252 again, where ü is the single byte FC.
    EXPECT_EQ(convert::recordOfRecipe(back.recipes[0], notes).line(5),
              "1 kg Kartoffeln, 1 Bund Suppengr\xFCn, 1 Zwiebel, fein gehackt");
}

}  // namespace
}  // namespace rezepta::test

namespace rezepta::test {
namespace {

TEST(MealMasterTest, LineBreaksInsideALineDoNotBreakTheRecipesLayout) {
    // Each "MMMMM" here follows a line break. If the break reached the file, it would stand on a
    // line of its own and end the recipe early.
    Record record;
    record.setLine(1, "Zeile\neins");
    record.setLine(5, "1 Ei\nMMMMM");
    record.setLine(7, "R\xFChren\r\n\r\nMMMMM");
    const convert::Recipe recipe = convert::recipeOfRecord(record, 1);
    const convert::ReadResult read =
        convert::readMealMaster(mealMasterOf(std::span(&recipe, 1)), {"z.mmf"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    EXPECT_EQ(read.recipes[0].fields[1], std::vector<std::string>{"Zeile eins"});
    EXPECT_EQ(read.recipes[0].fields[5], std::vector<std::string>{"1 Ei MMMMM"});
    EXPECT_EQ(read.recipes[0].fields[6], std::vector<std::string>{"R\xC3\xBChren    MMMMM"});
}

}  // namespace
}  // namespace rezepta::test

namespace rezepta::test {
namespace {

// As the Gourmet family of programs writes a recipe: a blank line after each
// group of ingredients, section lines between them, a long end line.
const std::string kGourmetRecipe =
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
    " \n"
    "      Title: Sauerbraten\n"
    " Categories: Fleisch\n"
    "      Yield: 6 Servings\n"
    " \n"
    "      1 kg  Rinderbraten\n"
    " \n"
    "MMMMM-----------------------------MARINADE----------------------------------\n"
    "    500 ml  Rotwein\n"
    "      2     Lorbeerbl\xC3\xA4tter\n"
    " \n"
    "-----------------------------------MEHL-------------------------------------\n"
    "      2 tb  Mehl\n"
    " \n"
    "  Das Fleisch drei Tage einlegen.\n"
    " \n"
    "  Anbraten und schmoren.\n"
    " \n"
    "-----------------------------------------------------------------------------\n";

TEST(MealMasterTest, ReadsGroupsOfIngredientsSeparatedByBlankLinesAndLongEndLines) {
    const convert::ReadResult read = convert::readMealMaster(kGourmetRecipe, {"gourmet.mmf"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    const convert::Recipe& r = read.recipes[0];
    // The blank line after a group doesn't end the ingredients, since a section line follows it.
    // Such a line may start with "MMMMM" or consist of dashes around the name. The ingredient text
    // begins one character further right than in kTwoRecipes, and the extra blank is dropped.
    EXPECT_EQ(r.fields[5],
              (std::vector<std::string>{"1 kg Rinderbraten", "MARINADE", "500 ml Rotwein",
                                        "2 Lorbeerbl\xC3\xA4tter", "MEHL", "2 tb Mehl"}));
    EXPECT_EQ(r.fields[6], (std::vector<std::string>{"Das Fleisch drei Tage einlegen.",
                                                     "Anbraten und schmoren."}));
    // A frame opened with "MMMMM" may be closed by dashes or by more letters than five, and blanks
    // after the end line don't matter.
    for (const char* end : {"MMMMMMMMMM", "----------", "-----   ", "MMMMM"}) {
        SCOPED_TRACE(end);
        // Replaces the long end line with the one under test. The literal must match that line's
        // length: a shorter one would leave dashes in front of the new end, and a longer one would
        // not be found, so that substr would keep the whole text.
        const std::string text =
            kGourmetRecipe.substr(0, kGourmetRecipe.rfind("---------------------------------"
                                                          "--------------------------------------"
                                                          "------")) +
            end + "\n";
        const convert::ReadResult again = convert::readMealMaster(text, {"ende.mmf"});
        EXPECT_FALSE(again.error) << *again.error;
        EXPECT_EQ(again.recipes.size(), 1u);
    }
}

TEST(MealMasterTest, StoredLinesThatLookLikeFrameLinesComeBackAsText) {
    const std::vector<std::string> framey{"MMMMM", "-----", "MMMMM-----X", "----------",
                                          "MMMMM----- Meal-Master"};
    // In the ingredients a text that starts with "-" continues the one above,
    // as MealMaster has it.
    const std::vector<std::string> ingredients{"MMMMM", "MMMMM-----X", "MMMMMMMMMM",
                                               "MMMMM----- Meal-Master"};
    convert::Recipe recipe;
    recipe.fields[1] = {"MMMMM"};
    recipe.fields[2] = {"-----"};
    recipe.fields[5] = ingredients;
    recipe.fields[6] = framey;
    // A frame line would be recognised at the start of a line, so each field that could place such
    // a text there has to be written in a way the reader can undo.
    recipe.fields[4] = {"MMMMM-----Quelle"};
    // With two recipes, a stored "MMMMM" taken for a real frame line would change the number of
    // recipes or push text outside them. The checks on the count and on the empty notes below
    // catch that.
    std::vector<convert::Recipe> two{recipe, recipe};
    two[1].fields[1] = {"Zweites"};
    const convert::ReadResult read = convert::readMealMaster(mealMasterOf(two), {"rahmen.mmf"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);
    EXPECT_TRUE(read.notes.empty());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.recipes[i].fields[1], two[i].fields[1]);
        EXPECT_EQ(read.recipes[i].fields[2], recipe.fields[2]);
        EXPECT_EQ(read.recipes[i].fields[5], ingredients);
        EXPECT_EQ(read.recipes[i].fields[6], framey);
        EXPECT_EQ(read.recipes[i].fields[4], recipe.fields[4]);
    }
}

TEST(MealMasterTest, LinesOutsideTheRecipesAreNamedInANote) {
    const std::string text =
        "Von: Oma\nBetreff: Rezepte\n\n" + kGourmetRecipe + "Gru\xC3\x9F, Oma\n";
    const convert::ReadResult read = convert::readMealMaster(text, {"post.mmf"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_EQ(read.notes[0],
              "Datei \xE2\x80\x9Epost.mmf\xE2\x80\x9C, Zeile 1: 3 Zeilen au\xC3\x9F"
              "erhalb der Rezepte nicht \xC3\xBC"
              "bernommen.");
}

TEST(MealMasterTest, EveryLineWrittenIsAtMost79Characters) {
    convert::Recipe r;
    // Nearly all of these values contain a run without blanks that is longer than a line, so
    // breaking at blanks isn't enough and the writer has to cut inside words as well.
    r.fields[1] = {std::string(70, 'T') + " Ende"};
    r.fields[3] = {"Suppe"};
    r.category = 3;
    r.fields[5] = {"500 g " + std::string(100, 'x'), "1 " + std::string(90, 'y')};
    // 100 characters in 200 bytes, so a writer that measured bytes would break at the wrong places
    // or cut an umlaut in half.
    std::string umlauts;
    for (int i = 0; i < 100; ++i) {
        umlauts += "\xC3\xA4";
    }
    r.fields[6] = {umlauts, "https://example.org/" + std::string(120, 'p')};
    r.fields[4] = {std::string(90, 'q')};
    convert::Notes notes;
    const std::string text = convert::writeMealMaster(std::span(&r, 1), notes);
    std::size_t from = 0;
    // Relies on the text ending in a line break, since each line is taken up to the next \n.
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::string_view line(text.data() + from, end - from);
        std::size_t chars = 0;
        for (char c : line) {
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }
        EXPECT_LE(chars, 79u) << line;
        from = end + 1;
    }
    // Only the title is shortened, and only that earns a note, as the other long texts are spread
    // over several lines. "      Title: " takes 13 characters, which leaves 79 - 13 = 66 of the
    // title's 75.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("Title: f\xC3\xBCr MealMaster auf 66 Zeichen gek\xC3\xBCrzt"),
              std::string::npos)
        << notes[0];
}

// "Käsespätzle" and its ingredients as a DOS program saved them (code page
// 437 and 850 agree on these bytes), and as a Windows one.
TEST(MealMasterTest, TellsTheCodePageOfEachFileOrTakesTheOneGiven) {
    // In both DOS code pages 84 is ä, 81 is ü and E1 is ß. Some literals are split after an escape
    // because the next letter, "b" or "e", is a hex digit and would be read as part of it.
    const std::string dos =
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: K\x84sesp\x84tzle\r\n"
        " Categories: Hauptgerichte\r\n\r\n    500 g  Sp\x84tzle\r\n    200 g  Bergk\x84se\r\n"
        "      2     Zwiebeln, gew\x81rfelt\r\n\r\n  Im Ofen \x81"
        "berbacken, bis der K\x84se "
        "schmilzt. Gro\xE1"
        "e Portionen.\r\nMMMMM\r\n";
    std::string ansi = dos;
    // Puts the Windows-1252 byte in place of each of the three DOS ones. Everything else in the
    // text is ASCII and the same in both code pages.
    for (char& c : ansi) {
        c = c == '\x84' ? '\xE4' : c == '\x81' ? '\xFC' : c == '\xE1' ? '\xDF' : c;
    }
    // Here 84 and 94 are quotation marks, yet in a DOS code page they would be ä and ö. The file
    // thus has bytes that speak for DOS next to its Windows umlauts, and must still be read as
    // Windows-1252.
    const std::string ansiWithQuotes =
        ansi.substr(0, ansi.rfind("MMMMM")) + "  \x84Schmeckt!\x94 sagt Oma.\r\nMMMMM\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::optional<convert::CodePage> forced;
        std::string note;
    } cases[] = {
        {"DOS", dos, std::nullopt, "als DOS (Codepage 850) gelesen."},
        {"Windows-1252", ansi, std::nullopt, "als Windows-1252 gelesen."},
        {"Windows-1252 with quotation marks", ansiWithQuotes, std::nullopt,
         "als Windows-1252 gelesen."},
        {"forced DOS", dos, convert::CodePage::Dos, "als DOS (Codepage 850) gelesen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readMealMaster(c.bytes, {"alt.mmf", c.forced});
        ASSERT_FALSE(read.error) << *read.error;
        ASSERT_EQ(read.recipes.size(), 1u);
        EXPECT_EQ(read.recipes[0].fields[1], std::vector<std::string>{"K\xC3\xA4sesp\xC3\xA4tzle"});
        EXPECT_EQ(read.recipes[0].fields[5][2], "2 Zwiebeln, gew\xC3\xBCrfelt");
        EXPECT_NE(read.recipes[0].fields[6][0].find("Gro\xC3\x9F"
                                                    "e"),
                  std::string::npos);
        ASSERT_EQ(read.notes.size(), 1u);
        EXPECT_NE(read.notes[0].find(c.note), std::string::npos) << read.notes[0];
    }
    // A code page that is given overrides the detection even where the result is garbled: read as
    // Windows-1252, the DOS ä (84) becomes a low quotation mark.
    const convert::ReadResult forced =
        convert::readMealMaster(dos, {"alt.mmf", convert::CodePage::Windows1252});
    ASSERT_FALSE(forced.error);
    EXPECT_EQ(forced.recipes[0].fields[1],
              std::vector<std::string>{"K\xE2\x80\x9Esesp\xE2\x80\x9Etzle"});
    const convert::ReadResult notUtf8 =
        convert::readMealMaster(dos, {"alt.mmf", convert::CodePage::Utf8});
    ASSERT_TRUE(notUtf8.error);
    EXPECT_NE(notUtf8.error->find("Zeile 2: kein g\xC3\xBCltiges UTF-8"), std::string::npos)
        << *notUtf8.error;
}

// Files of DOS programs in each DOS code page: a note framed in mixed
// single and double lines (437), French capitals (850). Read as the other
// page, either would come in garbled ("ı═══©", "CR╘ME FRA╫CHE").
TEST(MealMasterTest, TellsCodePage437From850ByTheBytesWhereTheyDiffer) {
    // The title of the 437 file is plain ASCII and reads the same in either page, so only the note
    // and the text in the steps prove the choice there. In the 850 file the capitals in the title
    // show it too.
    const struct {
        const char* file;
        std::string note;
        std::string title;
        std::string inSteps;
    } cases[] = {
        {"dos-437.mmf", "als DOS (Codepage 437) gelesen.", "Omas Lebkuchen",
         "\xE2\x95\x90\xE2\x95\x95 \xE2\x94\x82 Aus Omas K\xC3\xBC"
         "che, Weihnacht 1991 \xE2\x94\x82 \xE2\x95\x98\xE2\x95\x90"},  // ═╕ │ Aus … │ ╘═
        {"dos-850.mmf", "als DOS (Codepage 850) gelesen.",
         "GRATIN DAUPHINOIS MIT CR\xC3\x88ME FRA\xC3\x8E"
         "CHE",
         "Dazu passt ein Glas C\xC3\x94TES DU RH\xC3\x94NE."},
    };
    for (const auto& c : cases) {
        const std::string bytes =
            readFileBytes(std::string(REZEPTA_CONVERT_FIXTURES) + "/" + c.file);
        // CodePage::Dos names the family, not one page. Given or not, the choice between 437 and
        // 850 still comes from the bytes, so both runs expect the same note.
        for (const std::optional<convert::CodePage> forced :
             {std::optional<convert::CodePage>(), std::optional(convert::CodePage::Dos)}) {
            SCOPED_TRACE(std::string(c.file) + (forced ? " with --zeichensatz dos" : ""));
            const convert::ReadResult read = convert::readMealMaster(bytes, {c.file, forced});
            ASSERT_FALSE(read.error) << *read.error;
            ASSERT_EQ(read.recipes.size(), 1u);
            EXPECT_EQ(read.recipes[0].fields[1], std::vector<std::string>{c.title});
            // The phrase may be in any step, so the steps are put together and searched as one.
            // The \n after each keeps a match from reaching across two of them.
            std::string steps;
            for (const std::string& step : read.recipes[0].fields[6]) {
                steps += step + "\n";
            }
            EXPECT_NE(steps.find(c.inSteps), std::string::npos) << steps;
            ASSERT_EQ(read.notes.size(), 1u);
            EXPECT_NE(read.notes[0].find(c.note), std::string::npos) << read.notes[0];
        }
    }
}

}  // namespace
}  // namespace rezepta::test
