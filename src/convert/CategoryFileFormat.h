#pragma once

// Rezepta's own category files: a header naming the category, then up to
// 250 records of 900 bytes. Each record becomes a recipe of the file's
// category; see RecordMapping for how its lines become entries.

#include <span>
#include <string>
#include <string_view>

#include "convert/Recipe.h"

namespace rezepta::convert {

// True when the bytes start with the file magic. A file that has it but a
// damaged header is refused by readCategoryFile with its own message.
bool looksLikeCategoryFile(std::string_view bytes);

// A damaged header or a truncated record is an error; unusual field widths
// and bytes after the last record are named in notes.
ReadResult readCategoryFile(std::string_view bytes, const InputContext& input);

// The file of `category` holding every recipe, fitted into records (each
// cut and substitution a note). REQUIRES: isCategoryNumber(category) and at
// most kSetCapacity recipes.
std::string writeCategoryFile(std::span<const Recipe> recipes, int category, Notes& notes);

}  // namespace rezepta::convert
