#pragma once

// A saved web page (.html): recipe sites embed schema.org Recipe JSON-LD in
// one or more <script type="application/ld+json"> blocks. Every Recipe in
// them comes in, read as JsonFormat reads a file: "@graph", a WebPage whose
// "mainEntity" is the recipe, an array holding a "@graph". Pages are read,
// not written.

#include <string_view>

#include "convert/Recipe.h"

namespace rezepta::convert {

// True when the bytes hold a script block of type application/ld+json.
bool looksLikeWebPage(std::string_view bytes);

// A page without any such block, or without a Recipe in them, is an error;
// so is a block that is not JSON (with the page's line).
ReadResult readWebPage(std::string_view bytes, const InputContext& input);

}  // namespace rezepta::convert
