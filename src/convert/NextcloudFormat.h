#pragma once

// Nextcloud Cookbook keeps each recipe in a folder of its own, named after
// the recipe, as a recipe.json (schema.org JSON-LD, see
// writeNextcloudRecipe) beside its pictures:
//
//   Rezepte/
//     Kartoffelsuppe/recipe.json
//     Kartoffelsuppe (2)/recipe.json
//     K\u00e4sesp\u00e4tzle/recipe.json
//
// Mealie and Tandoor import such a folder as a .zip. Both shapes are read
// and written here; the recipes come back in the order they were written
// (rezepta:position), recipes without a position after them by folder name.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/SystemServices.h"
#include "convert/OutputFiles.h"
#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"

namespace rezepta::convert {

// A folder name for each recipe, from its name: what no common file system
// allows (control characters, / \ : * ? " < > |, blanks and dots at the end,
// names such as "CON" or "NUL") replaced, cut to 100 bytes, and made unique
// with " (2)", " (3)", … against each other and against `taken`, ignoring
// case as some file systems do.
std::vector<std::string> folderNames(std::span<const Recipe> recipes,
                                     const std::vector<std::string>& taken);

// The files of a Nextcloud Cookbook folder `directory` holding the recipes:
// "directory/NAME/recipe.json" each, names unique against what the folder
// already holds, so that no recipe there is replaced.
std::vector<OutputFile> nextcloudFolderFiles(SystemServices& system, const std::string& directory,
                                             std::span<const Recipe> recipes);

// The recipes as a .zip of such a folder, every recipe.json under "NAME/".
// REQUIRES: zipLibraryMissing() is nothing.
std::string writeNextcloudZip(std::span<const Recipe> recipes);
std::unique_ptr<RecipeEncoder> nextcloudZipEncoder();
// What to tell when archives cannot be written or read here: libzip is
// loaded when first needed (ZipLibrary.h) and may be missing.
std::optional<std::string_view> zipLibraryMissing();

// True when the bytes are a .zip archive.
bool looksLikeZip(std::string_view bytes);

// Every recipe.json of the archive, at any depth. A damaged archive, a
// recipe.json that is not JSON, and an archive without any, are errors.
ReadResult readNextcloudZip(std::string_view bytes, std::string_view fileName);

// Every NAME/recipe.json of the folder (and its own recipe.json, if it has
// one); subfolders without one are named in a note.
ReadResult readNextcloudFolder(SystemServices& system, const std::string& directory);

}  // namespace rezepta::convert
