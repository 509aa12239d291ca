#pragma once

// CSV (RFC 4180, UTF-8, CR LF): a German header row, then one row per
// recipe with one column per stored line:
//
//   Rubrik, Bezeichnung, Menge, Kategorie, Quelle, Zutaten 1, Zutaten 2,
//   Zubereitung 1, …, Zubereitung 4, Datensatz
//
// "Rubrik" holds the category's name; "Datensatz" the Base64 of the record's
// 900 bytes, only when the lines cannot give it back byte for byte. A recipe
// with more entries than lines is fitted into a record first.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"

namespace rezepta::convert {

// The rows as the recipes come; each fitted into a record first (cuts and
// substitutions are notes).
std::unique_ptr<RecipeEncoder> csvEncoder();
std::string writeCsv(std::span<const Recipe> recipes, Notes& notes);

// True when the first row, split at ",", ";" or a tab, is a header naming
// "Bezeichnung".
bool looksLikeCsv(std::string_view text);

// Also reads the files a German spreadsheet saves: ";" or tab separated (the
// header row tells which), in Windows-1252 or UTF-8 with or without a byte
// order mark, lines ending in LF or CR LF. Columns are found by their header
// names in any order, case and with blanks around them; missing ones are
// empty, unknown ones named in a note. A "Rubrik" that names no category
// goes after the "Kategorie" text where it has room.
ReadResult readCsv(std::string_view bytes, const InputContext& input);

}  // namespace rezepta::convert
