#pragma once

// MealMaster text, one-column ingredients, written as UTF-8:
//
//   MMMMM----- … Meal-Master …        the start of a recipe
//         Title: Bezeichnung
//    Categories: Kategorie, the category's name
//         Yield: Menge
//                                     a blank line
//       500 g  Mehl                   amount (7 columns), unit (2), text
//              Salz und Pfeffer       an ingredient that does not parse
//              -aus der M\u00fchle    the continuation of the one above
//                                     a blank line
//     Zubereitung, one paragraph per stored line, a blank line between
//     Quelle: Quelle
//   MMMMM                             the end of the recipe
//
// Reading also takes two-column ingredient blocks (the second column at
// column 42), "Servings:" for "Yield:", section lines ("MMMMM---Teig---"),
// the older "-----" frame, "Source:" for "Quelle:", and Windows-1252 text
// when a file is not UTF-8.

#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"

namespace rezepta::convert {

std::string writeMealMaster(std::span<const Recipe> recipes);

// True when a line starts a MealMaster recipe.
bool looksLikeMealMaster(std::string_view text);

// A recipe without its end line, and a file without any recipe, are errors.
ReadResult readMealMaster(std::string_view text, std::string_view fileName);

}  // namespace rezepta::convert
