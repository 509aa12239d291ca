/*
 * Holds the manual as Windows-1252 rows and answers for a row by number or for what a button does.
 * At compile time the texts become kRowTable, which stores each distinct row once at full width,
 * plus one index byte per manual row. manualRow reads that table, and buttonDescription searches
 * the rows through manualRow, so the manual's wording and layout also decide what is told about a
 * button. The views handed out point into the constant table and stay valid as long as the program
 * runs.
 */
#include "manual/ManualText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Require.h"

namespace rezepta {

namespace {

// Stands for a whole row of blanks, as buildRowTable fills it up. In the texts below, a special
// character is written in octal where a letter from a to f follows: "\xE4" before a "c" would take
// the "c" as a further hex digit, while an octal escape ends after three digits.
constexpr std::string_view kBlank = "";
// Exactly as wide as a row, which is asserted below. A row added to or taken from the array that
// follows needs kManualRowCount changed with it: too many rows do not compile, but missing ones
// would silently become blank rows at the end.
constexpr std::string_view kRule =
    "-------------------------------------------------------------------------";

// The rows in order, without their right-hand blanks.
constexpr std::array<std::string_view, kManualRowCount> kRowTexts = {
    // Opening remarks, from row 0
    kBlank,
    "Zun\344chst einmal das Wichtigste in K\xFCrze - n\xE4here Erl\xE4uterungen folgen...",
    kBlank,
    "(Alt-Unterstrich gilt wie unter Windows \374blich - S=Shift, A=Alt, C=Ctrl)",
    kBlank,
    kBlank,
    // Keys and buttons of the main window, from row 6
    "TASTEN-BELEGUNG                                       BUTTON-BELEGUNG",
    "~~~~~~~~~~~~~~~                                       ~~~~~~~~~~~~~~~",
    " F1..6   = Rubrik ausw\xE4hlen                           linker Mausklick",
    " S-F1..6 = Rubrikdatei laden                          linker Doppelklick",
    " A-1..6  = Feld direkt anw\xE4hlen                       linker Mausklick",
    kBlank,
    " UP      = ein Datensatz zur\374ck                            <---",
    " DOWN    = ein Datensatz weiter                            --->",
    " PGUP    = 10 Datens\xE4tze zur\374ck                            <<--",
    " PGDOWN  = 10 Datens\xE4tze weiter                            -->>",
    " A-HOME  = erster Datensatz                                [...",
    " A-END   = letzter Datensatz                               ...]",
    kBlank,
    " ENTER   = neuen Datensatz aufnehmen                        oOo",
    " S-ENTER = aktuellen Datensatz editieren",
    kBlank,
    " A-DEL   = aktuellen Datensatz l\xF6schen                      xXx",
    " A-INS   = aktuellen Datensatz selektieren",
    kBlank,
    " TAB     = Umschalten Selektions-/Gesamtmenge         linker Mausklick",
    " SPACE   = laufenden Vorgang abbrechen                rechter Mausklick",
    kBlank,
    // Keys of the edit lines, from row 28
    kBlank,
    "Eingabe-Felder",
    "~~~~~~~~~~~~~~",
    " ENTER   = Eingabe best\xE4tigen & Zeile weiter",
    " S-ENTER = eine Zeile zur\374ck",
    " C-ENTER = Eingabe best\xE4tigen & neuen Datensatz aufnehmen",
    kBlank,
    " UP      = Zeile & ggf. Datensatz zur\374ck",
    " DOWN    = Zeile & ggf. Datensatz weiter",
    " S-UP    = ein Datensatz zur\374ck",
    " S-DOWN  = ein Datensatz weiter",
    kBlank,
    " C-UP    = Feldinhalt des vorherigen Datensatzes anzeigen",
    " C-DOWN  = Feldinhalt des folgenden Datensatzes anzeigen",
    kBlank,
    " S-LEFT  = Textbereich selektieren",
    " S-RIGHT = Textbereich selektieren",
    " C-LEFT  = ein Wort weiter",
    " C-RIGHT = ein Wort zur\374ck",
    kBlank,
    " HOME    = Cursor an Zeilenanfang",
    " END     = Cursor an Zeilenende",
    " S-HOME  = bis Cursor (de)selektieren",
    " S-END   = ab Cursor (de)selektieren",
    kBlank,
    " S-INS   = Textzeile mit Leerzeichen auff\xFCllen",
    " C-DEL   = Textzeile ab Cursorposition l\xF6schen",
    kBlank,
    " ESCAPE  = Eingabe-Feld verlassen & Feld-Inhalt aktualisieren",
    " C-U     = Undo/R\374ckg\xE4ngig (falls m\xF6glich)",
    kBlank,
    // Keys of the dialogs, from row 59
    kBlank,
    "Dialog-Fenster",
    "~~~~~~~~~~~~~~",
    " TAB     = n\344chstes Dialog-Element anw\xE4hlen",
    " S-TAB   = vorheriges Dialog-Element anw\xE4hlen",
    " ESCAPE  = Dialog-Fenster verlassen <Abbrechen>",
    " ENTER   = Eingabe best\xE4tigen & Dialog-Fenster schlie\337en <Ok>",
    kBlank,
    // Technical data, from row 67
    kBlank,
    kRule,
    kBlank,
    kBlank,
    "Technische Daten:",
    "~~~~~~~~~~~~~~~~~",
    " Programm:          Rezepta v1.2, Kochrezept-Verwaltung f\xFCr Linux (Qt 6)",
    " Datenbestand:      bis zu 250 Datens\xE4tze je Rubrik, 900 Bytes pro Satz",
    " Datendateien:      eine Datei *.rz? je Rubrik (26 Bytes Kopf + S\xE4tze)",
    " Einstellungen:     Rezepta.ini im Verzeichnis der Programmdatei",
    " Drucker:           Standarddrucker des Systems (\374ber CUPS)",
    " Export:            ASCII-Datei (*.asc, DOS-Zeichensatz CP850) oder",
    "                    ANSI-Datei (*.ans, Windows-Zeichensatz 1252)",
    kBlank,
    kBlank,
    " Zeichenanzahl pro:    Feld 1 = 70     Feld 2 =    25     Feld 3 =    40",
    "       Eingabefeld     Feld 4 = 35     Feld 5 = 2*120     Feld 6 = 4*120",
    kBlank,
    "          ini = Initialisierung (Einstellungen)",
    "  Datei-    m = Men\xFCs & Tellergerichte    a = Aufl\xE4ufe & Pfannengerichte",
    " Suffixe:   s = Suppen & Eint\xF6pfe         d = Desserts & Salate",
    "  (rz*)     k = Kuchen & Geb\344ck           g = Getr\xE4nke & Cocktails",
    kBlank,
    kBlank,
    " ALLE ANGABEN SIND OHNE GEW\xC4HR F\xDCR FOLGENDE VERSIONEN DIESES PROGRAMMES",
    kBlank,
    kBlank,
    // Loading and saving, from row 94
    kRule,
    "Laden/Speichern",
    "~~~~~~~~~~~~~~~",
    " Jede Rubrik hat ihre eigene Datendatei. Beim Laden kann der aktuelle",
    " Datenbestand ersetzt oder um die Datens\xE4tze der Datei erg\xE4nzt werden;",
    " beim Speichern wird die aktive Menge (Gesamt- oder Selektionsmenge) in",
    " die gew\xE4hlte Datei geschrieben. Eine vorhandene Datei bleibt erhalten,",
    " bis die neue Datei vollst\xE4ndig und fehlerfrei geschrieben ist.",
    kBlank,
    " Vor dem Wechsel der Rubrik fragt das Programm, ob ge\xE4nderte Daten",
    " zuvor gesichert werden sollen. Ein Doppelklick auf ein Rubrikbild",
    " (wie auch S-F1..6) \366ffnet danach gleich den Dialog zum Laden einer",
    " Datei dieser Rubrik. Laden, Speichern, Suchen und Sortieren bricht",
    " ESCAPE ab, den Ausdruck die Leertaste; die rechte Maustaste bricht",
    " jeden dieser Vorg\xE4nge ab.",
    kRule,
    // Searching, from row 110
    kBlank,
    kBlank,
    "Suchen/Selektieren [?S?]",
    "~~~~~~~~~~~~~~~~~~~~~~~~",
    " Such-Eingabefeld:  Zu suchenden Ausdruck oder Teilausdruck ohne Joker-",
    "                    zeichen oder \xE4hnliches eingeben",
    " Gro\xDF-/Kleinschr.:  Selektion erfolgt nur bei genau \374bereinstimmender",
    "                    Gro\xDF-/Kleinschreibung",
    " Nur ganze W\xF6rter:  Test auf Trennzeichen vor und nach dem Suchausdruck",
    kBlank,
    " Hinweis:  \xC4nderungen, die in der Selektionsmenge vorgenommen werden,",
    "           wirken sich auch auf den entsprechenden Datensatz in der Ge-",
    "           samtmenge aus, und umgekehrt. Wird ein Datensatz in der Ge-",
    "           samtmenge gel\xF6scht so auch automatisch in der Selektionsmenge;",
    "           der umgekehrte Fall gilt jedoch nicht. Die Aufnahme von neuen",
    "           Datens\xE4tzen in die Selektionsmenge ist - wie die Bezeichnung",
    "           der Menge schon besagt - nicht m\xF6glich",
    // Sorting, from row 127
    kBlank,
    kBlank,
    "Sortieren [ABC]",
    "~~~~~~~~~~~~~~~",
    " Gro\xDF-/Kleinschr.:  Gro\337buchstaben werden vor Kleinbuchstaben einsortiert",
    " Lexikografisch:    Sortierung erfolgt abh\xE4ngig von der eingestellten",
    "                    Sprache (z.B. werden deutsche Umlaute erkannt)",
    " Kriterium:  Auswahl der Sortierfelder und -reihenfolge (bis zu 4-fach)",
    " Quicksort:  Im Mittel das wohl schnellste interne Sortierverfahren,",
    "             schlechtes Verhalten im \"worst case\", gro\337e Stackbelastung",
    " Heapsort:   Bei steigender Datenmenge effizienter als Quicksort, ohne",
    "             dessen Nachteile zu haben",
    // Printing, from row 139
    kBlank,
    kBlank,
    "Drucken",
    "~~~~~~~",
    " Titelzeile:  Standard\374berschriften f\xFCr die einzelnen Rubrikarten werden",
    "              automatisch gesetzt und k\xF6nnen anschlie\337end editiert werden",
    "              (bis zu 80 Zeichen), falls der Text vollkommen gel\xF6scht",
    "              wird, erfolgt beim Ausdruck kein Setzen einer Titelzeile",
    " Layout:  Alle Angaben erfolgen in Zeilen bzw. Zeichen, die L\xE4nge einer",
    "          Druckseite setzt sich aus oberem und unterem Rand sowie der",
    "          Zeilenanzahl zusammen (fehlerhafte Eingaben werden korrigiert)",
    " Format:  Listendruck - Felder als Spalten nebeneinander",
    "          Formular    - Felder als Zeilen \374bereinander",
    "          Etiketten   - wie Formular, jedoch ohne alle Optionen",
    "          Serienbrief - Word-Serienbrief-Format (Feld1;...;Feld6)",
    kBlank,
    " Hinweis: Die Felder 5 und 6 k\xF6nnen aus Platzgr\xFCnden nur in den Formaten",
    "          Formular und Serienbrief ausgegeben werden.",
    "          Um die extreme Druckbreite dieser beiden Felder zu minimieren,",
    "          kann folgendes Zeichen | (124) zur Trennung einer Eingabezeile",
    "          in zwei Druckzeilen eingesetzt werden.",
    // Saving the settings, from row 160
    kBlank,
    kBlank,
    "Einstellungen sichern",
    "~~~~~~~~~~~~~~~~~~~~~",
    " Diese Option, die einem beim Verlassen des Programmes angeboten wird,",
    " erlaubt es, (fast) alle aktuellen Einstellungen, die man am Programm",
    " vorgenommen hat, f\xFCr die n\344chste Sitzung automatisch zu sichern.",
    " Sie stehen in der Datei Rezepta.ini im Verzeichnis des Programmes.",
    // Closing words, from row 168
    kBlank,
    kBlank,
    " Hier nicht beschriebene Funktionen sollten sich von selbst erkl\xE4ren !?",
    kBlank,
    "                                                              <DAS WAR's>",
    kBlank,
};

// Checked while compiling, because buildRowTable copies only as many characters as a row holds and
// would cut off a longer text without notice. Bytes count as characters here, which holds for
// Windows-1252.
constexpr bool allRowsFit() {
    for (std::string_view text : kRowTexts) {
        if (text.size() > static_cast<std::size_t>(kManualRowWidth)) {
            return false;
        }
    }
    return true;
}
static_assert(allRowsFit(), "a manual row is wider than 73 characters");
static_assert(kRule.size() == kManualRowWidth);

// The text without the blanks at its end.
constexpr std::string_view trimmed(std::string_view text) {
    // The test for empty comes first, as back() must not be called on an empty view. A text of
    // blanks alone ends up empty and so equals kBlank.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Equal once both are filled up with blanks to the row width.
constexpr bool sameRow(std::string_view a, std::string_view b) {
    // Texts that differ only in blanks at the end look the same once filled up, so they must share
    // one stored row.
    return trimmed(a) == trimmed(b);
}

// Where a row equal to row i first occurs.
constexpr std::size_t firstOccurrence(std::size_t i) {
    std::size_t j = 0;
    // No bound is needed as long as i is a valid row: the search stops at j == i at the latest,
    // where the row is compared with itself.
    while (!sameRow(kRowTexts[j], kRowTexts[i])) {
        ++j;
    }
    return j;
}

constexpr std::size_t countDistinctRows() {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kRowTexts.size(); ++i) {
        // A row counts only where it occurs first. buildRowTable stores rows by the same test, so
        // the two must stay alike for the table to be filled exactly.
        if (firstOccurrence(i) == i) {
            ++n;
        }
    }
    return n;
}

constexpr std::size_t kDistinctRows = countDistinctRows();
// With 256 distinct rows the highest number is 255, the largest a std::uint8_t holds.
static_assert(kDistinctRows <= 256, "row numbers must fit the one-byte index");

// rows holds the distinct rows in the order of their first occurrence; index leads from a manual
// row to its place in rows.
struct RowTable {
    std::array<std::array<char, kManualRowWidth>, kDistinctRows> rows{};
    std::array<std::uint8_t, kManualRowCount> index{};
};

// Each distinct row filled up with blanks, and for every row of the manual
// the number of its distinct row.
constexpr RowTable buildRowTable() {
    RowTable table;
    std::size_t stored = 0;
    for (std::size_t i = 0; i < kRowTexts.size(); ++i) {
        // Rows 0 to 4 show the numbering: row 0 is blank and stored as 0, row 1 is new and becomes
        // 1, row 2 is blank again and takes 0 from row 0, row 3 becomes 2, and row 4 takes 0 once
        // more.
        const std::size_t first = firstOccurrence(i);
        if (first == i) {
            auto& row = table.rows[stored];
            for (std::size_t c = 0; c < row.size(); ++c) {
                // Every column is written, so each row has its full width and buttonDescription
                // can cut it at fixed columns.
                row[c] = c < kRowTexts[i].size() ? kRowTexts[i][c] : ' ';
            }
            // The number is taken before stored moves on, so it names the row just filled.
            table.index[i] = static_cast<std::uint8_t>(stored++);
        } else {
            // Here first is smaller than i, so its index entry has already been set.
            table.index[i] = table.index[first];
        }
    }
    return table;
}

// As a constexpr value the table is built by the compiler; the quadratic search for equal rows
// costs nothing at run time.
constexpr RowTable kRowTable = buildRowTable();

// The key table of the main window, and in its rows the columns (counted from
// 0) where the description and the button column begin.
constexpr int kKeyTableFirstRow = 6;
// The row after the last one searched, so rows 6 to 26 are looked at. These bounds and the columns
// below are tied to the texts: a row put in before or within the key table, or a shifted column,
// needs them changed too.
constexpr int kKeyTableEndRow = 27;
constexpr std::size_t kDescriptionColumn = 11;
constexpr std::size_t kButtonColumn = 54;

// Strips blanks at both ends; a text of nothing but blanks gives an empty view.
std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // Some character other than a blank exists here, so the second search finds one. For "  ab "
    // it finds 3 and first is 2, which makes a length of 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The view always has kManualRowWidth characters, blanks included, and no terminating zero follows
// the row, so its data() must not be used as a C string.
std::string_view manualRow(int index) {
    // Tested before the cast below, which would turn a negative index into a huge one.
    REZEPTA_REQUIRE(index >= 0 && index < kManualRowCount);
    const auto& row = kRowTable.rows[kRowTable.index[static_cast<std::size_t>(index)]];
    return {row.data(), row.size()};
}

// Looks for the caption in the button column of the key table first, then as a bracketed word at
// the end of a heading. Upper and lower case must match. When a caption stands in several rows,
// the first one wins: "linker Mausklick" gives the text of the F1..6 row.
std::string_view buttonDescription(std::string_view caption) {
    // Some key table rows have no button, and their blank column would equal an empty caption.
    if (caption.empty()) {
        return {};
    }
    for (int i = kKeyTableFirstRow; i < kKeyTableEndRow; ++i) {
        const std::string_view row = manualRow(i);
        // The captions start at different columns from 54 on, so the blanks around them are
        // dropped before comparing. "<---" is found in the row of the UP key, whose description is
        // "ein Datensatz zur\374ck".
        if (withoutBlanks(row.substr(kButtonColumn)) == caption) {
            return withoutBlanks(
                row.substr(kDescriptionColumn, kButtonColumn - kDescriptionColumn));
        }
    }
    // Caption "ABC" becomes " [ABC]", which ends the heading "Sortieren [ABC]"; taking these 6
    // characters off its 15 leaves "Sortieren".
    const std::string bracketed = " [" + std::string(caption) + "]";
    for (int i = 0; i < kManualRowCount; ++i) {
        // The filling blanks must go first, or no row would end in the bracket.
        const std::string_view row = withoutBlanks(manualRow(i));
        if (row.ends_with(bracketed)) {
            return withoutBlanks(row.substr(0, row.size() - bracketed.size()));
        }
    }
    // Empty when the manual does not mention the caption in either form.
    return {};
}

}  // namespace rezepta
