#include <gtest/gtest.h>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/RecordMapping.h"
#include "convert/UnicodeText.h"

namespace rezepta::test {
namespace {

using convert::Notes;
using convert::Recipe;

Recipe named(const std::string& name) {
    Recipe r;
    r.fields[1] = {name};
    return r;
}

// Joins the word to itself with single blanks, so the result has times × length + times − 1 bytes;
// zero times gives an empty string.
std::string repeated(const std::string& word, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += (i ? " " : "") + word;
    }
    return s;
}

TEST(FittingTest, EntriesThatFitTakeOneLineEachInOrder) {
    Recipe r = named("Suppe");
    r.fields[5] = {"", "2 Eier"};  // an empty first line keeps its place
    r.fields[6] = {"a", "b", "c", "d"};
    Notes notes;
    const Record rec = convert::recordOfRecipe(r, notes);
    EXPECT_EQ(rec.line(5), "");
    EXPECT_EQ(rec.line(6), "2 Eier");
    EXPECT_EQ(rec.line(7), "a");
    EXPECT_EQ(rec.line(10), "d");
    EXPECT_TRUE(notes.empty());
}

TEST(FittingTest, ALongEntryWrapsAtBlanksIntoTheFieldsLines) {
    Recipe r = named("Suppe");
    const std::string step = repeated("R\xC3\xBChren", 30);
    r.fields[6] = {step};
    Notes notes;
    const Record rec = convert::recordOfRecipe(r, notes);
    // The width is counted after the conversion. The word has 7 bytes in UTF-8 but 6 in
    // Windows-1252; counted in UTF-8, 15 words would fill the line (15 × 7 + 14 = 119) instead of
    // 17. The blank at the break goes into neither line.
    const std::string ansiWord = "R\xFChren";
    EXPECT_EQ(rec.line(7), repeated(ansiWord, 17));  // 17 × 6 + 16 = 118; an 18th passes 120
    EXPECT_EQ(rec.line(8), repeated(ansiWord, 13));
    EXPECT_EQ(rec.line(9), "");
    EXPECT_TRUE(notes.empty());
}

// Three ingredients meet two lines and five steps meet four, so one line per entry is not
// possible. The entries are then joined, ingredients with a comma and a blank, steps with a blank,
// and fill the field from its first line. Since nothing is lost, no note is due.
TEST(FittingTest, TooManyEntriesShareLinesJoinedByTheFieldsSeparator) {
    Recipe r = named("Kuchen");
    r.fields[5] = {"200 g Mehl", "3 Eier", "1 Prise Salz"};
    r.fields[6] = {"Mischen.", "Backen.", "K\xC3\xBChlen.", "Schneiden.", "Essen."};
    Notes notes;
    const Record rec = convert::recordOfRecipe(r, notes);
    EXPECT_EQ(rec.line(5), "200 g Mehl, 3 Eier, 1 Prise Salz");
    EXPECT_EQ(rec.line(6), "");
    EXPECT_EQ(rec.line(7), "Mischen. Backen. K\xFChlen. Schneiden. Essen.");
    EXPECT_TRUE(notes.empty());
}

TEST(FittingTest, WhatStillDoesNotFitIsCutAtAWordAndReportedWithNameAndField) {
    struct Case {
        const char* name;
        int field;
        std::string text;
        std::string kept;  // first line of the field
        const char* fieldName;
    };
    const std::string longWord(80, 'x');
    // The name field takes 70 characters: eleven times "Apfel" makes 11 × 5 + 10 = 65, and a
    // twelfth would make 71. A word with no blank to cut at is cut at exactly 70.
    const Case cases[] = {
        {"name", 1, repeated("Apfel", 14) + " Birne", repeated("Apfel", 11), "Bezeichnung"},
        {"long word", 1, longWord, std::string(70, 'x'), "Bezeichnung"},
        {"quantity", 2, "4 Personen oder 6 Kinder und ein Hund", "4 Personen oder 6 Kinder",
         "Menge"},
        {"source", 4, repeated("Kochbuch", 5), repeated("Kochbuch", 4), "Quelle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recipe r = named("Torte");
        // For field 1 this replaces the name "Torte". That is why the last check below looks for
        // the first five letters of the text in that case and for "Torte" in the others.
        r.fields[c.field] = {c.text};
        Notes notes;
        const Record rec = convert::recordOfRecipe(r, notes);
        EXPECT_EQ(rec.line(fieldFirstLine[c.field]), c.kept);
        EXPECT_EQ(rec.line(fieldFirstLine[c.field] + 1), "") << "the next field stays empty";
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(std::string("Feld ") + c.fieldName), std::string::npos) << notes[0];
        EXPECT_NE(notes[0].find("abgeschnitten"), std::string::npos) << notes[0];
        EXPECT_NE(notes[0].find(c.field == 1 ? c.text.substr(0, 5) : "Torte"), std::string::npos)
            << notes[0];
    }
}

TEST(FittingTest, TheNoteQuotesTheFirstFortyCharactersOfTheCutText) {
    Recipe r = named("Torte");
    // What is cut: 39 letters, an "ä" (two bytes in UTF-8), 10 letters more.
    r.fields[1] = {std::string(70, 'x') + " " + std::string(39, 'a') + "\xC3\xA4" +
                   std::string(10, 'b')};
    // The 70 letters fill the name line exactly, so the rest is 39 + 1 + 10 = 50 characters in 51
    // bytes. A quote of 40 bytes would end in the middle of the "ä"; the note must count
    // characters and then add the ellipsis.
    Notes notes;
    convert::recordOfRecipe(r, notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("abgeschnitten: \xE2\x80\x9E" + std::string(39, 'a') +
                            "\xC3\xA4\xE2\x80\xA6\xE2\x80\x9C (50 Zeichen)."),
              std::string::npos)
        << notes[0];
}

TEST(FittingTest, OverlongStepsFillAllFourLinesAndTheRestIsReported) {
    Recipe r = named("Eintopf");
    r.fields[6] = {repeated("Kochen", 100)};  // 699 characters for 4 × 120
    Notes notes;
    const Record rec = convert::recordOfRecipe(r, notes);
    for (int n = 7; n <= 10; ++n) {
        EXPECT_EQ(rec.line(n), repeated("Kochen", 17)) << n;  // 17 × 6 + 16 = 118
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("Rezept \xE2\x80\x9E"
                            "Eintopf\xE2\x80\x9C, Feld Zubereitung"),
              std::string::npos)
        << notes[0];
    // Four lines of 17 take 68 of the 100 words. The other 32 make 32 × 6 + 31 = 223 characters.
    EXPECT_NE(notes[0].find("(223 Zeichen)"), std::string::npos) << notes[0];  // 32 words
}

TEST(FittingTest, CharactersOutsideWindows1252BecomeLookAlikesAndAreReported) {
    struct Case {
        const char* utf8;
        const char* ansi;
        std::size_t changes;
    };
    // The number is the count of characters replaced, not of bytes: the emoji has four bytes but
    // becomes one "?" and counts once. The euro sign and the German quotes exist in Windows-1252
    // and count as no change, and neither does a letter joined with its combining mark.
    const Case cases[] = {
        {"K\xC3\xA4se \xE2\x82\xAC \xE2\x80\x9E"
         "a\xE2\x80\x9C",
         "K\xE4se \x80 \x84"
         "a\x93",
         0},
        {"a\xCC\x88", "\xE4", 0},  // a + combining diaeresis
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "L\xF3"
         "dz",
         2},  // Łódź: Ł and ź
        {"2\xE2\x80\x91"
         "3",
         "2-3", 1},  // non-breaking hyphen
        {"\xC4\x90\xC4\x91 \xC4\xA6\xC4\xA7 \xC5\xA6\xC5\xA7", "Dd Hh Tt",
         6},                                    // letters with a stroke
        {"\xE2\x86\x90\xE2\x86\x92", "<>", 2},  // arrows
        {"\xE2\x94\x8C\xE2\x94\x80", "+-", 2},  // box drawing
        {"\xF0\x9F\x8D\xB2", "?", 1},           // an emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const convert::AnsiText a = convert::toAnsi(c.utf8);
        EXPECT_EQ(a.text, c.ansi);
        EXPECT_EQ(a.substitutions.size(), c.changes);
    }
    // A report names the code point the text holds: U+934B, three bytes
    // whose first has all of its low four bits in use.
    const convert::AnsiText pot = convert::toAnsi("\xE9\x8D\x8B");
    ASSERT_EQ(pot.substitutions.size(), 1u);
    // The low bits put together: 0x9 shifted by 12, 0x0D shifted by 6 and 0x0B give 0x9000 + 0x340
    // + 0x0B = 0x934B.
    EXPECT_EQ(pot.substitutions[0].codePoint, U'\u934B');
    Recipe r = named(
        "\xC5\x81"
        "ososiowy");
    Notes notes;
    const Record rec = convert::recordOfRecipe(r, notes);
    EXPECT_EQ(rec.line(1), "Lososiowy");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("U+0141"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("Feld Bezeichnung"), std::string::npos) << notes[0];
}

TEST(FittingTest, EveryWindows1252ByteSurvivesTheWayThroughUtf8) {
    std::string all;
    // The counter is an int because a byte-sized one could never reach 256 and the loop would not
    // end.
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string utf8 = convert::toUtf8(all);
    EXPECT_EQ(convert::invalidUtf8At(utf8), std::string::npos);
    const convert::AnsiText back = convert::toAnsi(utf8);
    EXPECT_EQ(back.text, all);
    EXPECT_TRUE(back.substitutions.empty());
}

TEST(FittingTest, FindsTheFirstBrokenUtf8Sequence) {
    // The number is where the broken sequence starts, not the byte at which it fails: "ab\xC3("
    // gives 2, although the "(" at 3 is what breaks it. Sequences that are complete but not
    // allowed are also broken: overlong forms (C0 AF, E0 80 80), a surrogate (ED A0 80) and a
    // value above U+10FFFF (F4 90 80 80).
    const std::pair<std::string, std::size_t> cases[] = {
        {"ok", std::string::npos},
        {"a\xC3", 1},
        {"ab\xC3(", 2},
        {"\xE2\x82", 0},
        {"x\xC0\xAF", 1},
        {"\xED\xA0\x80", 0},
        {"\xF4\x90\x80\x80", 0},
        {"\xF0\x9F\x8D\xB2", std::string::npos},
        // The first and last lead bytes of each length.
        {"\xC2\x80 \xDF\xBF \xE0\xA4\x84 \xEF\xBF\xBD \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF",
         std::string::npos},
        {"\xE0\x80\x80", 0},
        // Around the eight-byte steps over plain ASCII.
        {"1234567\xC3\xA4", std::string::npos},
        {"1234567\xC3", 7},
        {"12345678\xFF", 8},
        {"123456789abcdef\x80xyz", 15},
        {"12345678\xC3\xA4"
         "12345678\xE2\x82",
         18},
    };
    for (const auto& [text, at] : cases) {
        EXPECT_EQ(convert::invalidUtf8At(text), at) << text;
    }
}

}  // namespace
}  // namespace rezepta::test
