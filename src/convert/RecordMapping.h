#pragma once

// Records to recipes and back. The plain rule: every line of a field is one
// entry, empty lines at a field's end are left off, and the bytes after each
// line's NUL are zero. A record that the plain rule gives back byte for byte
// needs nothing more; any other keeps its bytes in `Recipe::stored`.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Recipe.h"
#include "records/Record.h"

namespace rezepta::convert {

// Whether the plain rule gives the record back byte for byte: every line
// ends in a NUL with nothing but NULs after it in its slot, and holds no
// control character. Such a record needs no `Recipe::stored`.
bool plainRuleKeeps(const Record& record);

// The lines of field `field` that are entries by the plain rule: from
// fieldFirstLine[field] up to, not including, the line this returns, which
// leaves off the empty lines at the field's end.
int plainLinesEnd(const Record& record, int field);

// REQUIRES: isCategoryNumber(category).
Recipe recipeOfRecord(const Record& record, int category);

// The record of a recipe. A field whose entries are the lines of
// `recipe.stored` takes those slots byte for byte. Any other field is
// converted to Windows-1252; entries that fit go one to a line, otherwise
// each is wrapped at blanks onto lines of its own, or, when there are more
// than lines, they share lines, joined by ", " (steps: " "), whole where
// they fit and otherwise wrapped at blanks; what still does not fit is cut
// off. Every substitution and every cut is added to `notes`,
// naming the recipe and the field.
Record recordOfRecipe(const Recipe& recipe, Notes& notes);

// What a note calls the words: one of them, several.
struct WordsCalled {
    std::string_view one;   // "Schlagwort"
    std::string_view many;  // "Schlagwörter"
};

// Puts `words` after the recipe's "Kategorie" text, joined by ", ", as far
// as the field's line has room; the others are named in a note that calls
// them as `what` says.
void addToKind(Recipe& recipe, std::span<const std::string> words, WordsCalled what, Notes& notes);

}  // namespace rezepta::convert
