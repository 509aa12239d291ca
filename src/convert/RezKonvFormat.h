#pragma once

// RezKonv text, the exchange format of German recipe collections, written
// as UTF-8:
//
//   ========== REZKONV-Rezept - rezepta-convert      the start of a recipe
//                                                    a blank line
//         Titel: Bezeichnung
//    Kategorien: Kategorie, the category's name
//         Menge: Menge
//                                                    a blank line
//       500 Gramm      Kartoffeln                    amount (7 columns, to the
//         1 EL         Butter                        right), unit (10), text
//                      Salz                          from column 20; one line
//                      -aus der M\u00fchle                 per ingredient, "-" lines
//                                                    continue the one above
//   ============================ QUELLE ...           the source section:
//           Quelle                                   its lines indented
//                                                    a blank line
//   Zubereitung, one paragraph per stored line, a blank line between
//   =====                                            the end of the recipe
//
// Reading takes the start line of any program ("=====" or "MMMMM" and
// "REZKONV"), the labels in any case, section lines ("===== TEIG =====") as
// entries of their own, units in any column, and MealMaster recipes in the
// same file, in file order. A file is read in the code page the input names
// or, without one, in the one its bytes tell (see CodePageDetection.h).

#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"
#include "convert/RecipeText.h"

namespace rezepta::convert {

// One recipe appended to `out`, or all of a file.
void writeRezKonvRecipe(const RecipeText& recipe, std::string& out, Notes& notes);
std::string writeRezKonv(std::span<const Recipe> recipes);

// True when a line starts a RezKonv recipe.
bool looksLikeRezKonv(std::string_view text);

// A recipe without its end line, and a file without any recipe, are errors.
ReadResult readRezKonv(std::string_view bytes, const InputContext& input);

}  // namespace rezepta::convert
