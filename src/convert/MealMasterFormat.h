#pragma once

// MealMaster text, one-column ingredients, written as UTF-8:
//
//   MMMMM----- … Meal-Master …        the start of a recipe
//         Title: Bezeichnung
//    Categories: Kategorie, the category's name
//         Yield: Menge
//                                     a blank line
//       500 g  Mehl                   amount (7 columns), unit (2), text;
//                                     one line per ingredient of a stored
//                                     line (see IngredientSplit.h)
//              Salz und Pfeffer       an ingredient that does not parse
//              -aus der M\u00fchle    the continuation of the one above
//                                     a blank line
//     Zubereitung, one paragraph per stored line, a blank line between
//     Quelle: Quelle
//   MMMMM                             the end of the recipe
//
// Reading also takes two-column ingredient blocks (the second column at
// column 42), "Servings:" for "Yield:", section lines ("MMMMM---Teig---"),
// blank lines between groups of ingredients, the older "-----" frame, an end
// line of any five or more "M" or "-", "Source:" for "Quelle:", and text in
// the DOS code pages or Windows-1252. Frame, section and end lines start in
// the first column; the writer indents every other line.

#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"
#include "convert/RecipeText.h"

namespace rezepta::convert {

// Every line is at most 79 characters; a header value that does not fit is
// cut, and the cut named in `notes`. One recipe appended to `out`, or all
// of a file.
void writeMealMasterRecipe(const RecipeText& recipe, std::string& out, Notes& notes);
std::string writeMealMaster(std::span<const Recipe> recipes, Notes& notes);

// True when a line starts a MealMaster recipe (after a byte order mark, if any).
bool looksLikeMealMaster(std::string_view text);

// A recipe without its end line, and a file without any recipe, are errors.
// The text is read in the input's code page, or in the one its bytes tell
// (a note names it when that is not UTF-8). Lines outside the recipes are
// counted in a note.
ReadResult readMealMaster(std::string_view bytes, const InputContext& input);

}  // namespace rezepta::convert
