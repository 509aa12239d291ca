#pragma once

// Rezepta's own category files: a header naming the category, then up to
// 250 records of 900 bytes. The records are handed on as they are, with the
// file's category; see RecordMapping for how their lines become entries.

#include <memory>
#include <string_view>

#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"

namespace rezepta::convert {

// True when the bytes start with the file magic. A file that has it but a
// damaged header is refused by readCategoryFile with its own message.
bool looksLikeCategoryFile(std::string_view bytes);

// The file's records in ReadResult::records. A damaged header or a
// truncated record is an error; unusual field widths and bytes after the
// last record are named in notes.
ReadResult readCategoryFile(std::string_view bytes, const InputContext& input);

// The file of `category` holding the recipes it is given, fitted into
// records (each cut and substitution a note); the file is complete only
// when finished, as its header counts the records. REQUIRES:
// isCategoryNumber(category) and at most kSetCapacity recipes.
std::unique_ptr<RecipeEncoder> categoryFileEncoder(int category);

}  // namespace rezepta::convert
