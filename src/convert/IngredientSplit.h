#pragma once

// One stored ingredient line often lists several ingredients ("1 kg
// Kartoffeln, 1 Bund Suppengr\u00fcn, 1 Zwiebel"); other programs want one
// ingredient per entry for shopping lists and scaling. The line is cut at
// each ", " outside parentheses after which an ingredient starts: an
// amount ("1", "1,5", "2-3"), a fraction ("1/2", "\u00bd") or a unit word
// ("EL", "Prise", "g"). A comma before anything else belongs to the
// ingredient it follows, so "1 Zwiebel, fein gehackt" stays one.

#include <string>
#include <string_view>
#include <vector>

namespace rezepta::convert {

// The ingredients of one line, in UTF-8, as views into it in `items`, which
// are cleared first. Joined with ", " they give the line back exactly; a
// line that lists nothing is its only item (the empty line too).
void ingredientItems(std::string_view line, std::vector<std::string_view>& items);

// True when `word` is one of the units and counting words ("g", "EL",
// "Prise", "Bund", "St\u00fcck", …).
bool isUnitWord(std::string_view word);

// True when `text` begins with an amount, a fraction or a unit word.
bool startsLikeIngredient(std::string_view text);

// The text of `items` joined with ", ", as ingredientItems cut it.
std::string joinIngredientItems(const std::vector<std::string>& items);

}  // namespace rezepta::convert
