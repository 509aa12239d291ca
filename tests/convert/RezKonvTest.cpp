/*
 * Checks reading and writing of the RezKonv text format. The reading tests pass whole texts, many
 * of them fixture files in old code pages, to readRezKonv and compare the recipe fields, which are
 * UTF-8 and hold one entry per line, ingredient or step. The writing test fixes the exact layout
 * and then reads the text back. Broken input must give an error that says where the trouble is,
 * and a guessed code page is reported in the notes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/RecordMapping.h"
#include "convert/RezKonvFormat.h"

namespace rezepta::test {
namespace {

using Entries = std::vector<std::string>;

std::string fixture(const std::string& name) {
    return readFileBytes(std::string(REZEPTA_CONVERT_FIXTURES) + "/" + name);
}

// Two recipes as RezkonvSuite and winREZKONV write them: Windows-1252 and
// CR LF, text before the first recipe, section lines, a "-" line, the
// "QUELLE" section with its capture lines, and units in other columns.
TEST(RezKonvTest, ReadsRecipesAsTheRezKonvProgramsWriteThem) {
    const convert::ReadResult read = convert::readRezKonv(fixture("rezkonv-suite.rk"), {"s.rk"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);
    // An ASSERT, since notes[0] is read next.
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("Windows-1252"), std::string::npos);

    const convert::Recipe& spaetzle = read.recipes[0];
    EXPECT_EQ(spaetzle.fields[1], Entries{"K\xC3\xA4sesp\xC3\xA4tzle"});
    EXPECT_EQ(spaetzle.fields[2], Entries{"4 Portionen"});
    EXPECT_EQ(spaetzle.fields[3], Entries{"Hauptgericht, Vegetarisch"});
    // The source and the capture lines share one field, joined by " -- ".
    EXPECT_EQ(spaetzle.fields[4],
              Entries{"Allg\xC3\xA4uer Kochbuch -- Erfasst *RK* 12.10.2004 von Erna Muster"});
    // Section titles become entries of their own among the ingredients, in the order of the file.
    // An ingredient without an amount, such as "Wasser", is kept as it is. The literal is split
    // after "\x9C" because the "B" that follows is a hex digit and would be read as part of the
    // escape.
    EXPECT_EQ(spaetzle.fields[5],
              (Entries{"TEIG", "400 Gramm Mehl", "4 Eier", "1/2 TL Salz", "Wasser",
                       "ZUM \xC3\x9C"
                       "BERBACKEN",
                       "200 Gramm Bergk\xC3\xA4se; gerieben", "2 Zwiebeln; in Ringe geschnitten",
                       "2 EL Butter"}));
    // Lines wrapped in the file are joined again, so that each step is one entry.
    EXPECT_EQ(spaetzle.fields[6],
              (Entries{"Mehl, Eier, Salz und Wasser zu einem z\xC3\xA4hen Teig schlagen, bis er "
                       "Blasen wirft.",
                       "Den Teig portionsweise in kochendes Salzwasser schaben und mit dem "
                       "K\xC3\xA4se schichten."}));
    // The two kinds of dish in field 3 leave the category number at 0.
    EXPECT_EQ(spaetzle.category, 0);

    const convert::Recipe& bratlinge = read.recipes[1];
    EXPECT_EQ(bratlinge.fields[1], Entries{"Gr\xC3\xBCnkernbratlinge"});
    EXPECT_EQ(bratlinge.fields[3], Entries{"Getreide"});
    // The decimal comma in "0,5 Liter" must not be taken for the end of an ingredient.
    EXPECT_EQ(bratlinge.fields[5],
              (Entries{"250 Gramm Gr\xC3\xBCnkern, geschrotet",
                       "0,5 Liter Gem\xC3\xBCsebr\xC3\xBChe", "1 Prise/n Muskat"}));
    EXPECT_EQ(bratlinge.fields[6], Entries{"Den Gr\xC3\xBCnkern in der hei\xC3\x9F"
                                           "en Br\xC3\xBChe quellen lassen."});
}

// A RezKonv file from the DOS years, in code page 850.
TEST(RezKonvTest, ADosFileComesInWithItsUmlauts) {
    // No code page is given, just the file's name; the reader has to tell from the bytes that this
    // is a DOS text, and says so in its one note.
    const convert::ReadResult read = convert::readRezKonv(fixture("dos-850.rk"), {"d.rk"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("DOS"), std::string::npos) << read.notes[0];
    const convert::Recipe& r = read.recipes[0];
    EXPECT_EQ(r.fields[1], Entries{"K\xC3\xA4sesp\xC3\xA4tzle"});
    EXPECT_EQ(r.fields[5], (Entries{"400 Gramm Mehl", "200 Gramm Bergk\xC3\xA4se; gerieben",
                                    "2 Zwiebeln, in R\xC3\xB6llchen"}));
    EXPECT_EQ(r.fields[6], Entries{"Den Teig in kochendes Salzwasser schaben, mit K\xC3\xA4se und "
                                   "Zwiebeln schichten und hei\xC3\x9F servieren."});
}

// readRezKonv takes MealMaster recipes in the same file as well. The order of the three names
// shows that it does not read one format first and the other after it.
TEST(RezKonvTest, ACollectionMixedWithMealMasterComesInWholeInFileOrder) {
    const convert::ReadResult read = convert::readRezKonv(fixture("gemischt.txt"), {"g.txt"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 3u);
    EXPECT_EQ(read.recipes[0].fields[1], Entries{"Linsensuppe"});
    EXPECT_EQ(read.recipes[0].fields[5], Entries{"250 g Linsen"});
    EXPECT_EQ(read.recipes[1].fields[1], Entries{"Apfelkuchen"});
    EXPECT_EQ(read.recipes[1].fields[5], Entries{"1 kg \xC3\x84pfel"});
    EXPECT_EQ(read.recipes[1].category, 5);
    EXPECT_EQ(read.recipes[2].fields[1], Entries{"Kalter Hund"});
}

TEST(RezKonvTest, ConvertsAMixedCollectionThroughTheCommand) {
    ConvertFixture f;
    f.write("sammlung.txt", fixture("gemischt.txt"));
    // Neither the input format nor an output name is given, so the command has to recognise the
    // mixed text by itself.
    const RunResult run = f.run({"--to", "json", "@/sammlung.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("3 Rezepte geschrieben"), std::string::npos) << run.out;
}

TEST(RezKonvTest, RefusesABrokenFileWithFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        // Left empty, the reader finds the code page itself; a page set here is binding.
        std::optional<convert::CodePage> page = std::nullopt;
    };
    const Case cases[] = {
        {"no end line",
         "========== REZKONV-Rezept - RezkonvSuite v1.4\n\n      Titel: Suppe\n\n  1 Ei\n",
         "Datei \xE2\x80\x9Ek.rk\xE2\x80\x9C, Zeile 5: das Rezept \xE2\x80\x9ESuppe\xE2\x80\x9C "
         "ab Zeile 1 endet ohne die Schlusszeile"},
        {"no recipe", "Titel: Suppe\n=====\n", "Zeile 1: kein RezKonv-Rezept gefunden."},
        {"a MealMaster recipe without its end line",
         "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Suppe\n\n      1    Ei\n",
         "ab Zeile 1 endet ohne die Schlusszeile"},
        {"not the code page given",
         "========== REZKONV-Rezept - RezkonvSuite v1.4\n\n      Titel: K\xE4se\n=====\n",
         "Zeile 3: kein g\xC3\xBCltiges UTF-8", convert::CodePage::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readRezKonv(c.text, {"k.rk", c.page});
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
    }
}

// The end line may follow the head directly. Ingredients and steps are then empty fields, not
// fields with an empty entry.
TEST(RezKonvTest, ARecipeOfOnlyItsHeadComesIn) {
    const convert::ReadResult read = convert::readRezKonv(
        "========== REZKONV-Rezept - RezkonvSuite v1.4\n\n      Titel: Wasser\n"
        "      Menge: 1 Glas\n\n=====\n",
        {"w.rk"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    EXPECT_EQ(read.recipes[0].fields[1], Entries{"Wasser"});
    EXPECT_EQ(read.recipes[0].fields[2], Entries{"1 Glas"});
    EXPECT_TRUE(read.recipes[0].fields[5].empty());
    EXPECT_TRUE(read.recipes[0].fields[6].empty());
}

TEST(RezKonvTest, WritesTheColumnsTheSourceSectionAndTheEndLine) {
    convert::Recipe r;
    r.fields[1] = {"Kartoffelsuppe"};
    r.fields[2] = {"4 Portionen"};
    r.fields[3] = {"Eintopf"};
    r.fields[4] = {"Omas Kochbuch"};
    // The first entry lists several ingredients, as a line of a record does. It is split before
    // each new amount; "Salz" has none and stays with the butter. The second is 71 characters long
    // and would reach column 90 behind the indent of 19, so it has to be continued on a line
    // starting with "-".
    r.fields[5] = {"1 kg Kartoffeln, 1 Bund Suppengr\xC3\xBCn, 2 EL Butter, Salz",
                   std::string(50, 'a') + " " + std::string(20, 'b')};
    // A step as long as a line may be: 78 characters and the line break.
    const std::string longStep = std::string(39, 'c') + " " + std::string(38, 'd');
    // "=====" and "MMMMM" are steps that look like the end lines of RezKonv and MealMaster. They
    // must come back as text and not end the recipe early.
    r.fields[6] = {"Kochen.", "=====", "MMMMM", longStep};
    // The category's name is written behind the recipe's own kinds of dish. Reading turns it back
    // into the number 3 and leaves just "Eintopf" in field 3.
    r.category = 3;
    const std::string text = convert::writeRezKonv(std::span(&r, 1));
    EXPECT_TRUE(
        text.starts_with("========== REZKONV-Rezept - rezepta-convert\n\n"
                         "      Titel: Kartoffelsuppe\n"
                         " Kategorien: Eintopf, Suppen & Eint\xC3\xB6pfe\n"
                         "      Menge: 4 Portionen\n\n"
                         "      1 kg         Kartoffeln\n"
                         "      1 Bund       Suppengr\xC3\xBCn\n"
                         "      2 EL         Butter, Salz\n"
                         "                   " +
                         std::string(50, 'a') +
                         "\n"
                         "                   -" +
                         std::string(20, 'b') +
                         "\n\n"
                         "=============================== QUELLE "
                         "===============================\n"
                         "        Omas Kochbuch\n\n"
                         "Kochen.\n\n"))
        << text;
    EXPECT_TRUE(text.ends_with("\n=====\n\n")) << text;
    // At exactly 78 characters the step must stay on one line.
    EXPECT_NE(text.find("\n" + longStep + "\n"), std::string::npos) << text;
    std::size_t from = 0;
    // Needs a newline at the end of the text, since `from` then lands exactly on text.size().
    // Lengths are counted in bytes, so an umlaut counts twice.
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        EXPECT_LE(end - from, 79u) << text.substr(from, end - from);
        from = end + 1;
    }

    const convert::ReadResult back = convert::readRezKonv(text, {"k.rk"});
    ASSERT_FALSE(back.error) << *back.error;
    ASSERT_EQ(back.recipes.size(), 1u);
    const convert::Recipe& b = back.recipes[0];
    EXPECT_EQ(b.category, 3);
    // Field 5 is missing here because it comes back split into single ingredients; it is compared
    // below.
    for (int f : {1, 2, 3, 4, 6}) {
        EXPECT_EQ(b.fields[f], r.fields[f]) << "field " << f;
    }
    EXPECT_EQ(b.fields[5],
              (Entries{"1 kg Kartoffeln", "1 Bund Suppengr\xC3\xBCn", "2 EL Butter, Salz",
                       std::string(50, 'a') + " " + std::string(20, 'b')}));
}

}  // namespace
}  // namespace rezepta::test
