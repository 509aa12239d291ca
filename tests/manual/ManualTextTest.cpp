/*
 * Pins down the text of the manual row by row, and the button descriptions that go with it. Rows
 * are compared as single-byte ANSI text, filled with blanks to a fixed width, against a table of
 * 149 expected rows. Loops over all rows then check what must hold for each of them: the width, an
 * unchanged text after conversion to OEM and back, and no control characters. The remaining tests
 * compare addresses to see that equal rows share their storage, and look up captions. No test
 * leaves state behind for another, so their order does not matter.
 */
#include "manual/ManualText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/Charset.h"

namespace rezepta::test {
namespace {

// One expected row. Rows 73 to 81, 95 to 108, 117 and 167 have no entry in the table below, so
// their wording is not compared here; the loops up to kManualRowCount still check their width and
// their characters.
struct FixedRow {
    // Counted from 0, as manualRow takes it. In the printed job the same row has the index row +
    // 3, after the heading, the underline and the empty line.
    int row;
    // The bytes are ANSI, so \xE4 is one character and takes one column. A hex escape swallows
    // every hex digit after it, so a literal must be split where the next character is one:
    // "zur\xFC" "ck" keeps the umlaut and the c apart, whereas \xFCck in one piece would be read
    // as the value FCC, too large for a char.
    std::string_view text;  // without the blanks that fill it up
};

// Every row whose text is given, empty rows included.
constexpr FixedRow kFixedRows[] = {
    {0, ""},
    {1,
     "Zun\xE4"
     "chst einmal das Wichtigste in K\xFCrze - n\xE4here Erl\xE4uterungen folgen..."},
    {2, ""},
    {3,
     "(Alt-Unterstrich gilt wie unter Windows \xFC"
     "blich - S=Shift, A=Alt, C=Ctrl)"},
    {4, ""},
    {5, ""},
    {6, "TASTEN-BELEGUNG                                       BUTTON-BELEGUNG"},
    {7, "~~~~~~~~~~~~~~~                                       ~~~~~~~~~~~~~~~"},
    {8, " F1..6   = Rubrik ausw\xE4hlen                           linker Mausklick"},
    {9, " S-F1..6 = Rubrikdatei laden                          linker Doppelklick"},
    {10, " A-1..6  = Feld direkt anw\xE4hlen                       linker Mausklick"},
    {11, ""},
    {12,
     " UP      = ein Datensatz zur\xFC"
     "ck                            <---"},
    {13, " DOWN    = ein Datensatz weiter                            --->"},
    {14,
     " PGUP    = 10 Datens\xE4tze zur\xFC"
     "ck                            <<--"},
    {15, " PGDOWN  = 10 Datens\xE4tze weiter                            -->>"},
    {16, " A-HOME  = erster Datensatz                                [..."},
    {17, " A-END   = letzter Datensatz                               ...]"},
    {18, ""},
    {19, " ENTER   = neuen Datensatz aufnehmen                        oOo"},
    {20, " S-ENTER = aktuellen Datensatz editieren"},
    {21, ""},
    {22, " A-DEL   = aktuellen Datensatz l\xF6schen                      xXx"},
    {23, " A-INS   = aktuellen Datensatz selektieren"},
    {24, ""},
    {25, " TAB     = Umschalten Selektions-/Gesamtmenge         linker Mausklick"},
    {26, " SPACE   = laufenden Vorgang abbrechen                rechter Mausklick"},
    {27, ""},
    {28, ""},
    {29, "Eingabe-Felder"},
    {30, "~~~~~~~~~~~~~~"},
    {31, " ENTER   = Eingabe best\xE4tigen & Zeile weiter"},
    {32,
     " S-ENTER = eine Zeile zur\xFC"
     "ck"},
    {33, " C-ENTER = Eingabe best\xE4tigen & neuen Datensatz aufnehmen"},
    {34, ""},
    {35,
     " UP      = Zeile & ggf. Datensatz zur\xFC"
     "ck"},
    {36, " DOWN    = Zeile & ggf. Datensatz weiter"},
    {37,
     " S-UP    = ein Datensatz zur\xFC"
     "ck"},
    {38, " S-DOWN  = ein Datensatz weiter"},
    {39, ""},
    {40, " C-UP    = Feldinhalt des vorherigen Datensatzes anzeigen"},
    {41, " C-DOWN  = Feldinhalt des folgenden Datensatzes anzeigen"},
    {42, ""},
    {43, " S-LEFT  = Textbereich selektieren"},
    {44, " S-RIGHT = Textbereich selektieren"},
    {45, " C-LEFT  = ein Wort weiter"},
    {46,
     " C-RIGHT = ein Wort zur\xFC"
     "ck"},
    {47, ""},
    {48, " HOME    = Cursor an Zeilenanfang"},
    {49, " END     = Cursor an Zeilenende"},
    {50, " S-HOME  = bis Cursor (de)selektieren"},
    {51, " S-END   = ab Cursor (de)selektieren"},
    {52, ""},
    {53, " S-INS   = Textzeile mit Leerzeichen auff\xFCllen"},
    {54, " C-DEL   = Textzeile ab Cursorposition l\xF6schen"},
    {55, ""},
    {56, " ESCAPE  = Eingabe-Feld verlassen & Feld-Inhalt aktualisieren"},
    {57,
     " C-U     = Undo/R\xFC"
     "ckg\xE4ngig (falls m\xF6glich)"},
    {58, ""},
    {59, ""},
    {60, "Dialog-Fenster"},
    {61, "~~~~~~~~~~~~~~"},
    {62,
     " TAB     = n\xE4"
     "chstes Dialog-Element anw\xE4hlen"},
    {63, " S-TAB   = vorheriges Dialog-Element anw\xE4hlen"},
    {64, " ESCAPE  = Dialog-Fenster verlassen <Abbrechen>"},
    {65,
     " ENTER   = Eingabe best\xE4tigen & Dialog-Fenster schlie\xDF"
     "en <Ok>"},
    {66, ""},
    {67, ""},
    {68, "-------------------------------------------------------------------------"},
    {69, ""},
    {70, ""},
    {71, "Technische Daten:"},
    {72, "~~~~~~~~~~~~~~~~~"},
    {82, " Zeichenanzahl pro:    Feld 1 = 70     Feld 2 =    25     Feld 3 =    40"},
    {83, "       Eingabefeld     Feld 4 = 35     Feld 5 = 2*120     Feld 6 = 4*120"},
    {84, ""},
    {85, "          ini = Initialisierung (Einstellungen)"},
    {86, "  Datei-    m = Men\xFCs & Tellergerichte    a = Aufl\xE4ufe & Pfannengerichte"},
    {87, " Suffixe:   s = Suppen & Eint\xF6pfe         d = Desserts & Salate"},
    {88,
     "  (rz*)     k = Kuchen & Geb\xE4"
     "ck           g = Getr\xE4nke & Cocktails"},
    {89, ""},
    {90, ""},
    {91, " ALLE ANGABEN SIND OHNE GEW\xC4HR F\xDCR FOLGENDE VERSIONEN DIESES PROGRAMMES"},
    {92, ""},
    {93, ""},
    {94, "-------------------------------------------------------------------------"},
    {109, "-------------------------------------------------------------------------"},
    {110, ""},
    {111, ""},
    {112, "Suchen/Selektieren [?S?]"},
    {113, "~~~~~~~~~~~~~~~~~~~~~~~~"},
    {114, " Such-Eingabefeld:  Zu suchenden Ausdruck oder Teilausdruck ohne Joker-"},
    {115, "                    zeichen oder \xE4hnliches eingeben"},
    {116,
     " Gro\xDF-/Kleinschr.:  Selektion erfolgt nur bei genau \xFC"
     "bereinstimmender"},
    {118, " Nur ganze W\xF6rter:  Test auf Trennzeichen vor und nach dem Suchausdruck"},
    {119, ""},
    {120, " Hinweis:  \xC4nderungen, die in der Selektionsmenge vorgenommen werden,"},
    {121, "           wirken sich auch auf den entsprechenden Datensatz in der Ge-"},
    {122, "           samtmenge aus, und umgekehrt. Wird ein Datensatz in der Ge-"},
    {123, "           samtmenge gel\xF6scht so auch automatisch in der Selektionsmenge;"},
    {124, "           der umgekehrte Fall gilt jedoch nicht. Die Aufnahme von neuen"},
    {125, "           Datens\xE4tzen in die Selektionsmenge ist - wie die Bezeichnung"},
    {126, "           der Menge schon besagt - nicht m\xF6glich"},
    {127, ""},
    {128, ""},
    {129, "Sortieren [ABC]"},
    {130, "~~~~~~~~~~~~~~~"},
    {131,
     " Gro\xDF-/Kleinschr.:  Gro\xDF"
     "buchstaben werden vor Kleinbuchstaben einsortiert"},
    {132, " Lexikografisch:    Sortierung erfolgt abh\xE4ngig von der eingestellten"},
    {133, "                    Sprache (z.B. werden deutsche Umlaute erkannt)"},
    {134, " Kriterium:  Auswahl der Sortierfelder und -reihenfolge (bis zu 4-fach)"},
    {135, " Quicksort:  Im Mittel das wohl schnellste interne Sortierverfahren,"},
    {136,
     "             schlechtes Verhalten im \"worst case\", gro\xDF"
     "e Stackbelastung"},
    {137, " Heapsort:   Bei steigender Datenmenge effizienter als Quicksort, ohne"},
    {138, "             dessen Nachteile zu haben"},
    {139, ""},
    {140, ""},
    {141, "Drucken"},
    {142, "~~~~~~~"},
    {143,
     " Titelzeile:  Standard\xFC"
     "berschriften f\xFCr die einzelnen Rubrikarten werden"},
    {144,
     "              automatisch gesetzt und k\xF6nnen anschlie\xDF"
     "end editiert werden"},
    {145, "              (bis zu 80 Zeichen), falls der Text vollkommen gel\xF6scht"},
    {146, "              wird, erfolgt beim Ausdruck kein Setzen einer Titelzeile"},
    {147, " Layout:  Alle Angaben erfolgen in Zeilen bzw. Zeichen, die L\xE4nge einer"},
    {148, "          Druckseite setzt sich aus oberem und unterem Rand sowie der"},
    {149, "          Zeilenanzahl zusammen (fehlerhafte Eingaben werden korrigiert)"},
    {150, " Format:  Listendruck - Felder als Spalten nebeneinander"},
    {151,
     "          Formular    - Felder als Zeilen \xFC"
     "bereinander"},
    {152, "          Etiketten   - wie Formular, jedoch ohne alle Optionen"},
    {153, "          Serienbrief - Word-Serienbrief-Format (Feld1;...;Feld6)"},
    {154, ""},
    {155, " Hinweis: Die Felder 5 und 6 k\xF6nnen aus Platzgr\xFCnden nur in den Formaten"},
    {156, "          Formular und Serienbrief ausgegeben werden."},
    {157, "          Um die extreme Druckbreite dieser beiden Felder zu minimieren,"},
    {158, "          kann folgendes Zeichen | (124) zur Trennung einer Eingabezeile"},
    {159, "          in zwei Druckzeilen eingesetzt werden."},
    {160, ""},
    {161, ""},
    {162, "Einstellungen sichern"},
    {163, "~~~~~~~~~~~~~~~~~~~~~"},
    {164, " Diese Option, die einem beim Verlassen des Programmes angeboten wird,"},
    {165, " erlaubt es, (fast) alle aktuellen Einstellungen, die man am Programm"},
    {166,
     " vorgenommen hat, f\xFCr die n\xE4"
     "chste Sitzung automatisch zu sichern."},
    {168, ""},
    {169, ""},
    {170, " Hier nicht beschriebene Funktionen sollten sich von selbst erkl\xE4ren !?"},
    {171, ""},
    {172, "                                                              <DAS WAR's>"},
    {173, ""},
};

// Adds the blanks that the table leaves out, because manualRow returns rows of full width:
// "Drucken" has 7 characters and gets 66 blanks to reach 73, and an empty entry becomes a row of
// 73 blanks.
std::string filled(std::string_view text) {
    std::string row(text);
    // resize works in both directions: a text longer than the width would be cut, and its tail
    // would take no part in the comparison. Entries must therefore stay within kManualRowWidth.
    row.resize(kManualRowWidth, ' ');
    return row;
}

// Each table entry runs as a test of its own, so a differing row is reported by its number and
// does not stop the others from being checked.
class FixedRowTest : public testing::TestWithParam<FixedRow> {};

TEST_P(FixedRowTest, ReadsExactlyAsGivenToTheColumn) {
    // The whole row is compared, blanks included, so a button column shifted by one place fails
    // just as a wrong letter does.
    EXPECT_EQ(manualRow(GetParam().row), filled(GetParam().text)) << "row " << GetParam().row;
}

INSTANTIATE_TEST_SUITE_P(Manual, FixedRowTest, testing::ValuesIn(kFixedRows),
                         [](const testing::TestParamInfo<FixedRow>& info) {
                             // gtest needs unique names made of letters, digits and underscores.
                             // The row number provides that, as in Row12; the same row entered
                             // twice in the table would give a duplicate name, which gtest
                             // rejects.
                             return "Row" + std::to_string(info.param.row);
                         });

// The fixed width also carries the print test: three blanks of indent and 73 characters make its
// lines of 76.
TEST(ManualTextTest, EveryRowIsSeventyThreeCharacters) {
    for (int row = 0; row < kManualRowCount; ++row) {
        EXPECT_EQ(manualRow(row).size(), static_cast<std::size_t>(kManualRowWidth))
            << "row " << row;
    }
}

// The window and the printer show the rows in the OEM character set; a
// character without an OEM counterpart would come out as a look-alike.
TEST(ManualTextTest, EveryRowSurvivesTheOemConversion) {
    for (int row = 0; row < kManualRowCount; ++row) {
        const std::string_view text = manualRow(row);
        // The way back shows a loss that the way out hides. \xE4 becomes \x84 and returns as \xE4,
        // but the ANSI low quotation mark \x84 becomes a plain " and returns as that, so a row
        // containing it would differ.
        EXPECT_EQ(oemToAnsi(ansiToOem(text)), text) << "row " << row;
        for (char c : text) {
            // The cast matters where plain char is signed: \xE4 would be -28 there and would count
            // as less than 0x20, although it is a letter.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "control character in row " << row;
        }
    }
}

TEST(ManualTextTest, EqualRowsShareOneStoredText) {
    // data() gives addresses, and EXPECT_EQ compares char pointers as pointers, not by the
    // characters behind them. Rows 0 and 173 are both blank and rows 68 and 109 are both the same
    // dashed line, so each pair must point to one stored text.
    EXPECT_EQ(manualRow(0).data(), manualRow(173).data());
    EXPECT_EQ(manualRow(68).data(), manualRow(109).data());
    // The counter-check: rows with different texts must not share an address.
    EXPECT_NE(manualRow(1).data(), manualRow(3).data());
}

// Screen readers describe the main window's buttons by what the manual says
// of their captions: the key table's button column, or a section heading.
TEST(ManualTextTest, DescribesTheButtonsItNames) {
    // The expected texts can be found in the table above: "<---" stands in row 12 beside "ein
    // Datensatz zurück", and "[ABC]" follows "Sortieren" in row 129. The caption is passed without
    // the heading's brackets, while the bracket in "[..." belongs to the caption itself.
    // Descriptions stay in ANSI like the rows. A caption without a match, the empty one included,
    // gives an empty text and not an error.
    const struct {
        std::string_view caption;
        std::string_view description;
    } cases[] = {
        {"[...", "erster Datensatz"},
        {"<<--",
         "10 Datens\xE4tze zur\xFC"
         "ck"},
        {"<---",
         "ein Datensatz zur\xFC"
         "ck"},
        {"oOo", "neuen Datensatz aufnehmen"},
        {"xXx", "aktuellen Datensatz l\xF6schen"},
        {"--->", "ein Datensatz weiter"},
        {"-->>", "10 Datens\xE4tze weiter"},
        {"...]", "letzter Datensatz"},
        {"?S?", "Suchen/Selektieren"},
        {"ABC", "Sortieren"},
        // A heading without a bracketed caption, a button the manual does
        // not name.
        {"Drucken", ""},
        {"Laden", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buttonDescription(c.caption), c.description) << c.caption;
    }
}

}  // namespace
}  // namespace rezepta::test
