/*
 * Feeds CSV text held in string literals to convert::readCsv and checks the recipes, notes and
 * error that come back. The numbers index the fields: 1 is Bezeichnung, 2 Menge, 3 Kategorie, 5
 * Zutaten and 6 Zubereitung, and each field is a list of entries. The tests that expect recipes
 * first assert that no error is set and how many recipes came, because the checks after that index
 * into the list. The refusal test goes the other way and asserts that an error is set before it
 * reads its text.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/CsvFormat.h"

namespace rezepta::test {
namespace {

// One recipe as German spreadsheets save the sheet: the header in their own
// case and with blanks, a cell holding the separator in quotes.
struct Dialect {
    const char* name;
    std::string bytes;
    std::string note;  // the code page note, if any
};

// Gives the same sheet in three byte forms, so that one set of expectations can serve them all.
// The first two are written out; the third is made from the second.
std::vector<Dialect> dialects() {
    // Windows-1252, ";" and CR LF, as a German office suite saves "Text CSV".
    const std::string ansi =
        "Rubrik;Bezeichnung; menge ;KATEGORIE;Quelle;Zutaten 1;Zutaten 2;Zubereitung 1\r\n"
        "Suppen & Eint\xF6pfe;K\xFCrbissuppe;4 Personen;Suppe;Oma;\"1 Hokkaido; 1 Zwiebel\";"
        "\"200 ml \"\"Sahne\"\"\";Kochen und p\xFCrieren.\r\n";
    const std::string utf8Tab =
        "\xEF\xBB\xBFRubrik\tBezeichnung\t menge \tKATEGORIE\tQuelle\tZutaten 1\tZutaten 2\t"
        "Zubereitung 1\n"
        "Suppen & Eint\xC3\xB6pfe\tK\xC3\xBCrbissuppe\t4 Personen\tSuppe\tOma\t"
        "1 Hokkaido; 1 Zwiebel\t\"200 ml \"\"Sahne\"\"\"\tKochen und p\xC3\xBCrieren.\n";
    // With the separator changed from tab to semicolon, the cell "1 Hokkaido; 1 Zwiebel" holds the
    // separator. It has to be put in quotes, or the row would have nine cells under eight headers.
    // The 21 is the length of that cell without quotes: 11 for "1 Hokkaido;", one blank, 9 for "1
    // Zwiebel".
    std::string utf8Semicolon = utf8Tab;
    for (char& c : utf8Semicolon) {
        c = c == '\t' ? ';' : c;
    }
    utf8Semicolon.replace(utf8Semicolon.find("1 Hokkaido; 1 Zwiebel"), 21,
                          "\"1 Hokkaido; 1 Zwiebel\"");
    return {
        {"Windows-1252 with semicolons and CR LF", ansi, "als Windows-1252 gelesen."},
        {"UTF-8 with BOM, tabs and LF", utf8Tab, ""},
        {"UTF-8 with BOM, semicolons and LF", utf8Semicolon, ""},
    };
}

TEST(CsvFormatTest, ReadsTheDialectsGermanSpreadsheetsSave) {
    for (const Dialect& d : dialects()) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(convert::looksLikeCsv(d.bytes));
        const convert::ReadResult read = convert::readCsv(d.bytes, {"tabelle.csv"});
        // The streamed part is evaluated only when the assertion fails, so the error is
        // dereferenced just when there is one. The same holds for notes.front() further down.
        ASSERT_FALSE(read.error) << *read.error;
        ASSERT_EQ(read.recipes.size(), 1u);
        const convert::Recipe& r = read.recipes[0];
        EXPECT_EQ(r.category, 3);
        EXPECT_EQ(r.fields[1], std::vector<std::string>{"K\xC3\xBCrbissuppe"});
        EXPECT_EQ(r.fields[2], std::vector<std::string>{"4 Personen"});
        EXPECT_EQ(r.fields[3], std::vector<std::string>{"Suppe"});
        // The columns "Zutaten 1" and "Zutaten 2" become two entries of one field, in column
        // order. The semicolon inside the quoted cell does not split it, and the doubled quotes
        // come back as single ones.
        EXPECT_EQ(r.fields[5],
                  (std::vector<std::string>{"1 Hokkaido; 1 Zwiebel", "200 ml \"Sahne\""}));
        EXPECT_EQ(r.fields[6], std::vector<std::string>{"Kochen und p\xC3\xBCrieren."});
        if (d.note.empty()) {
            EXPECT_TRUE(read.notes.empty()) << read.notes.front();
        } else {
            ASSERT_EQ(read.notes.size(), 1u);
            EXPECT_NE(read.notes[0].find(d.note), std::string::npos) << read.notes[0];
        }
    }
}

// The Rubrik column stands before Kategorie here, yet its text is put behind the Kategorie text,
// so column order does not decide. The second row's Rubrik is too long to be added: the field
// keeps "Snack", the recipe is still read, and a note names it.
TEST(CsvFormatTest, ARubrikThatNamesNoCategoryGoesAfterTheKategorie) {
    const std::string text =
        "Rubrik,Bezeichnung,Kategorie\r\nVorspeisen,Bruschetta,Brot\r\n"
        "Vorspeisen und kleine Gerichte f\xC3\xBCr viele G\xC3\xA4ste,Oliven,Snack\r\n";
    const convert::ReadResult read = convert::readCsv(text, {"rubrik.csv"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);
    EXPECT_EQ(read.recipes[0].category, 0);
    EXPECT_EQ(read.recipes[0].fields[3], std::vector<std::string>{"Brot, Vorspeisen"});
    EXPECT_EQ(read.recipes[1].fields[3], std::vector<std::string>{"Snack"});
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("Rezept \xE2\x80\x9EOliven\xE2\x80\x9C: Rubrik ohne Platz"),
              std::string::npos)
        << read.notes[0];
}

using Entries = std::vector<std::string>;

// Some literals are broken in the middle of a word, as after \x9F: a hex escape takes in all hex
// digits that follow, and the next letter, e, is one.
TEST(CsvFormatTest, ReadsQuotedCellsWithCommasQuotesAndLineBreaks) {
    // A quoted cell ends a CR LF row, a CR LF and a lone CR stand inside
    // quoted cells, and the last row ends with a quoted cell and no line end.
    const std::string text =
        "Bezeichnung,Menge,Zubereitung 1,Zubereitung 2\r\n"
        "\"Tee, schwarz\",\"2 \"\"Tassen\"\"\",\"Aufgie\xC3\x9F"
        "en\r\nziehen lassen\",\"Zucker\rnach Wahl\"\r\n"
        "Kaffee,1,Mahlen,\"Br\xC3\xBChen\"\r\n"
        "Kakao,,\"R\xC3\xBChren\",\"Quirlen\"";
    const convert::ReadResult read = convert::readCsv(text, {"t.csv"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 3u);
    EXPECT_EQ(read.recipes[0].fields[1], Entries{"Tee, schwarz"});
    EXPECT_EQ(read.recipes[0].fields[2], Entries{"2 \"Tassen\""});
    // Line breaks inside quotes are kept as they stand: the CR LF is not shortened to LF, and the
    // lone CR neither ends the row nor changes.
    EXPECT_EQ(read.recipes[0].fields[6], (Entries{"Aufgie\xC3\x9F"
                                                  "en\r\nziehen lassen",
                                                  "Zucker\rnach Wahl"}));
    EXPECT_EQ(read.recipes[1].fields[6], (Entries{"Mahlen", "Br\xC3\xBChen"}));
    EXPECT_EQ(read.recipes[2].fields[1], Entries{"Kakao"});
    EXPECT_EQ(read.recipes[2].fields[6], (Entries{"R\xC3\xBChren", "Quirlen"}));
}

// "Tee," counts as two cells and so matches the two headers; "Tee" alone would be refused as a
// short row. The empty cell gives a field with no entries, not one with an empty string.
TEST(CsvFormatTest, ASeparatorAtTheVeryEndLeavesAnEmptyLastCell) {
    const convert::ReadResult read = convert::readCsv("Bezeichnung,Menge\r\nTee,", {"t.csv"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 1u);
    EXPECT_EQ(read.recipes[0].fields[1], Entries{"Tee"});
    EXPECT_TRUE(read.recipes[0].fields[2].empty());
}

TEST(CsvFormatTest, RefusesBrokenRowsWithTheLineTheyStandOn) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"text after the closing quote", "Bezeichnung,Menge\r\nTee,1\r\n\"Kaffee\"x,2\r\n",
         "Zeile 3: nach dem schlie\xC3\x9F"
         "enden Anf\xC3\xBChrungszeichen fehlt das Trennzeichen."},
        {"after a cell over two lines", "Bezeichnung,Menge\r\n\"Tee\r\nschwarz\" ,1\r\n",
         "Zeile 3: nach dem schlie\xC3\x9F"},
        {"the first of two broken rows", "Bezeichnung,Menge\r\n\"Tee\"x,1\r\n\"Kaffee,2\r\n",
         "Zeile 2: nach dem schlie\xC3\x9F"},
        {"nothing at all", "", "Zeile 1: keine Kopfzeile"},
        {"a quote never closed after a short row", "Bezeichnung,Menge\r\nTee\r\n\"offen",
         "Zeile 3: Anf\xC3\xBChrungszeichen wird nicht geschlossen."},
        {"a short row before a broken record", "Bezeichnung,Datensatz\r\nTee\r\nKaffee,AAAA\r\n",
         "Zeile 2: 1 Spalte, die Kopfzeile hat 2."},
        {"a broken record before a short row", "Bezeichnung,Datensatz\r\nTee,AAAA\r\nKaffee\r\n",
         "Zeile 2: Spalte \xE2\x80\x9E"
         "Datensatz\xE2\x80\x9C ist kein Datensatz von 900 Bytes in Base64."},
        {"quote never closed", "Bezeichnung,Menge\r\nTee,1\r\nKaffee,\"2\r\n\r\n",
         "Zeile 3: Anf\xC3\xBChrungszeichen wird nicht geschlossen."},
        {"a column too many", "Bezeichnung,Menge\r\nTee,1\r\n\"Kaffee\",2,3\r\n",
         "Zeile 3: 3 Spalten, die Kopfzeile hat 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readCsv(c.text, {"t.csv"});
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
    }
}

}  // namespace
}  // namespace rezepta::test
