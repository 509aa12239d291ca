#pragma once

// The text of the built-in manual: 174 rows of exactly 73 Windows-1252
// characters each, filled up with blanks. Equal rows share one stored text.

#include <string_view>

namespace rezepta {

inline constexpr int kManualRowCount = 174;
inline constexpr int kManualRowWidth = 73;

// Row `index` of the manual, exactly kManualRowWidth bytes, valid for the
// life of the program. REQUIRES: 0 <= index < kManualRowCount.
std::string_view manualRow(int index);

// What the manual says a button of the main window does, by the caption the
// button shows ("<---", "oOo", "?S?"): the description in the key table's row
// that names the caption in its button column ("ein Datensatz zur\xFCck"), or
// else the heading of the section that names it in brackets
// ("Suchen/Selektieren"). Empty when the manual names no such button.
std::string_view buttonDescription(std::string_view caption);

// What the manual says a button of the main window does, by the caption the
// button shows ("<---", "oOo", "?S?"): the description in the key table's row
// that names the caption in its button column ("ein Datensatz zur\xFCck"), or
// else the heading of the section that names it in brackets
// ("Suchen/Selektieren"). Empty when the manual names no such button.
std::string_view buttonDescription(std::string_view caption);

// The message box that lists the lister's keys when the lister opens.
inline constexpr std::string_view kManualKeysCaption = "..Tastenbelegung..";
inline constexpr std::string_view kManualKeysText =
    "<ESC>         Lister schlie\337en\r"
    "<A-HOME>   Textanfang\r"
    "<A-END>      Textende\r"
    "<PGUP>       Seite zur\374ck\r"
    "<PGDN>       Seite weiter\r"
    "<UP>            Zeile zur\374ck\r"
    "<DOWN>      Zeile weiter\r"
    "<TAB>          Anleitung drucken";

}  // namespace rezepta
