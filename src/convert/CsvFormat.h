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

#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"

namespace rezepta::convert {

std::string writeCsv(std::span<const Recipe> recipes, Notes& notes);

// True when the first row is a header naming "Bezeichnung".
bool looksLikeCsv(std::string_view text);

// Columns are found by their header names, in any order; missing ones are
// empty, unknown ones named in a note.
ReadResult readCsv(std::string_view text, std::string_view fileName);

}  // namespace rezepta::convert
