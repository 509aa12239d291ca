#pragma once

// schema.org Recipe JSON-LD: one UTF-8 file holding an array of Recipe
// objects.
//
//   "Bezeichnung"  name                text
//   "Menge"        recipeYield         text
//   "Kategorie"    recipeCategory      text
//   "Quelle"       isBasedOn           text
//   "Zutaten"      recipeIngredient    one text per ingredient: a stored
//                                      line that lists several is cut into
//                                      them (see IngredientSplit.h)
//   "Zubereitung"  recipeInstructions  one HowToStep per stored line
//   the category   keywords            the category's name
//   the lines      rezepta:ingredientsPerLine
//                                      the number of ingredients of each
//                                      stored line, only when one was cut
//   the record     rezepta:record      Base64 of its 900 bytes, only when
//                                      the properties above cannot give it
//                                      back byte for byte
//
// Empty lines at the end of a field are left off; an empty line before a
// filled one is an empty entry, so that every line keeps its place.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"

namespace rezepta::convert {

// The array of the recipes' objects, written as they come.
std::unique_ptr<RecipeEncoder> jsonEncoder();
std::string writeJson(std::span<const Recipe> recipes);

// One recipe as Nextcloud Cookbook keeps it in a recipe.json: the object
// above with recipeYield as the whole number "Menge" starts with (the text
// itself in rezepta:recipeYield when it is more than that number), the steps
// as texts, the empty description, url and image the Cookbook expects, and
// the recipe's place in the collection (from 0) in rezepta:position.
std::string writeNextcloudRecipe(const Recipe& recipe, std::size_t position);

// rezepta:position of a recipe.json; nothing when it has none or is no
// JSON object.
std::optional<std::size_t> nextcloudPosition(std::string_view recipeJson);

// True when the first character after a byte order mark and blanks opens an
// array or an object.
bool looksLikeJson(std::string_view bytes);

// Reads an array of objects, a single object, an object with "@graph" (also
// inside an array), or a page whose "mainEntity" is the recipe; objects
// whose @type is not Recipe are skipped. Ingredients go back into their
// lines as rezepta:ingredientsPerLine says while it still counts them all;
// otherwise each stays an entry of its own. Texts, numbers, lists,
// HowToStep, HowToSection and ItemList are taken where the mapping expects
// text; properties without a field are named in a note.
ReadResult readJson(std::string_view text, std::string_view fileName);

// One JSON document of a file, such as a script block of a web page.
struct JsonBlock {
    std::string_view text;
    std::size_t firstLine;  // of the file, where the document starts
};

// Every Recipe of several documents of one file, as readJson reads one;
// errors name the line of the file.
ReadResult readJsonBlocks(std::span<const JsonBlock> blocks, std::string_view fileName);

}  // namespace rezepta::convert
