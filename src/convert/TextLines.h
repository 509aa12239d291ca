#pragma once

// Small rules on the lines of the text exchange formats (MealMaster,
// RezKonv): trimming, words, wrapping, amounts, comparison without case.
// Texts are UTF-8; case is folded for ASCII letters only, as the labels and
// frame words these compare are ASCII.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rezepta::convert {

// The line without blanks and tabs at either end (and a CR at its end).
std::string_view trimmed(std::string_view s);

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view s, std::string_view prefix);
bool containsIgnoringCase(std::string_view s, std::string_view part);

// Breaks text at blanks into pieces of at most `width` bytes; a word longer
// than that stays whole, so that reading the lines back gives the text.
std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width);

// Adds `word` to `text`, after a blank unless `text` is empty.
void appendWord(std::string& text, std::string_view word);

// A text on one line, as line breaks inside it would end a recipe's
// layout: `text` itself when it holds no CR or LF, else a copy in `scratch`
// with a blank for each.
std::string_view onOneLine(std::string_view text, std::string& scratch);

// No blanks at a line's end: those at the end of `out` after `lineStart` go.
void removeTrailingBlanks(std::string& out, std::size_t lineStart);

// A character of an amount ("1", "1/2", "1,5", "2-3").
bool isAmountChar(char c);
// A word that starts with a digit and holds only amount characters.
bool isAmount(std::string_view word);

// One ingredient in the columns of a text format: an amount (with a
// fraction after it, "1 1/2") of at most `amountWidth` bytes, then a unit
// where `isUnit` takes the next word, then the text. When putting them back
// together with single blanks does not give the ingredient again, all of it
// is text. The three refer into the item.
struct IngredientColumns {
    std::string_view amount;
    std::string_view unit;
    std::string_view text;
};
IngredientColumns ingredientColumns(std::string_view item, std::size_t amountWidth,
                                    bool (*isUnit)(std::string_view word));

// The number of characters of a UTF-8 text, for columns.
std::size_t charactersOf(std::string_view utf8);

// The lines of a text are what stands before each LF (and after the last),
// without a CR at the end.
using LineRule = bool (*)(std::string_view line);

// Whether `rule` takes any line of the text.
bool anyLine(std::string_view text, LineRule rule);

// A recipe in a text format: its start line and the lines up to the one
// that ends it.
struct LineBlock {
    std::size_t firstLine = 0;  // the start line's number, from 1
    std::string_view startLine;
    std::vector<std::string_view> lines;
};

// How a text ended: its number of lines, and the block that was still open.
struct BlocksEnd {
    std::size_t lineCount = 0;
    std::optional<LineBlock> open;
};

// Goes through the lines of `text`, cutting out each block from a line that
// `isStart` takes to the next one that `isEnd` takes: `onBlock` is called
// with every block at its end line, `onOutside` with every line outside the
// blocks and its number (from 1).
BlocksEnd readBlocks(
    std::string_view text, LineRule isStart, LineRule isEnd,
    const std::function<void(const LineBlock& block)>& onBlock,
    const std::function<void(std::string_view line, std::size_t number)>& onOutside);

// The error of a text that ends inside the recipe `title`: "Datei „f“,
// Zeile 9: das Rezept „Suppe“ ab Zeile 3 endet ohne die Schlusszeile „MMMMM“."
std::string endsInsideRecipe(std::string_view fileName, const BlocksEnd& end,
                             std::string_view title, std::string_view endLine);

}  // namespace rezepta::convert
