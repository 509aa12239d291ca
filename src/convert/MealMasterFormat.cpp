/*
 * Converts recipes to and from MealMaster text. Writing appends one recipe after another to a
 * string: header lines, ingredients in fixed columns, wrapped paragraphs and an end line. Reading
 * decodes the bytes, has readBlocks cut them up with isStartLine and isEndLine, and turns each
 * finished block into a Recipe in one pass, where headers, ingredients and directions follow each
 * other and each part takes over at the line where the one before stopped. Writer and reader share
 * the column constants and the source label, so a change to the layout has to suit both.
 */
#include "convert/MealMasterFormat.h"

#include <algorithm>
#include <array>
#include <optional>

#include "convert/TextLines.h"
#include "convert/UnicodeText.h"
#include "convert/Wrapping.h"
#include "records/Category.h"

namespace rezepta::convert {

namespace {

// Has to satisfy isStartLine, or the reader would not find the recipes written here: it begins
// with five "M" and contains "Meal-Master".
constexpr std::string_view kStartLine =
    "MMMMM----------Meal-Master recipe exported by rezepta-convert----------";
// Columns count from 0: the amount fills 0 to 6, column 7 is blank, the unit fills 8 and 9, and
// the writer puts text from 11 on. The reader takes text from column 10 already.
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kTextColumn = 11;
constexpr std::size_t kSecondColumn = 41;
constexpr std::size_t kLineWidth = 79;
constexpr std::string_view kDirectionsIndent = "  ";
constexpr std::string_view kSourceLabel = "Quelle:";

// Case counts: "t" and "T" are two different entries. No entry may be empty or longer than two
// letters, because isUnit compares only the size and the two ends.
constexpr std::array<std::string_view, 34> kUnits{
    "x",  "sm", "md", "lg", "cn", "pk", "pn", "dr", "ds", "ct", "bn", "sl",
    "ea", "t",  "ts", "T",  "tb", "fl", "c",  "pt", "qt", "ga", "oz", "lb",
    "ml", "cb", "cl", "dl", "l",  "dg", "cg", "mg", "g",  "kg"};

// Also keeps the padding in writeIngredient right: seven columns of amount, a blank and two of
// unit make 10, so resizing the line to 11 only adds blanks. A longer unit could lose its end
// there.
static_assert(std::all_of(kUnits.begin(), kUnits.end(),
                          [](std::string_view unit) { return unit.size() <= 2; }));

bool isUnit(std::string_view word) {
    // Every unit is one or two letters: most words are looked at no further,
    // and two of that size are the same when their first and last are.
    return word.size() <= 2 &&
           std::any_of(kUnits.begin(), kUnits.end(), [&](std::string_view unit) {
               // The sizes are compared first, so an empty word fails before front() and back()
               // are called on it.
               return unit.size() == word.size() && unit.front() == word.front() &&
                      unit.back() == word.back();
           });
}

// Writes one ingredient, wrapped if need be. "500 g Mehl", split into its three columns, becomes
// four blanks, "500", a blank, "g", two blanks and "Mehl". Further pieces go on lines of their
// own, with "-" in the text column, which IngredientColumn::add joins again when reading.
void writeIngredient(std::string& out, std::string_view entry) {
    const IngredientColumns in = ingredientColumns(entry, kAmountWidth, isUnit);
    // 79 - 11 - 1 = 67 characters a piece: the one taken off is the "-" of a continuation line,
    // which then ends exactly at 79.
    WrappedPieces pieces(in.text, kLineWidth - kTextColumn - 1, TextEncoding::Utf8);
    bool first = true;
    for (std::string_view piece; pieces.next(piece); first = false) {
        const std::size_t lineStart = out.size();
        if (first) {
            // Right-aligns the amount. The min keeps the unsigned subtraction from wrapping round
            // if an amount is wider than its column.
            out.append(kAmountWidth - std::min(kAmountWidth, in.amount.size()), ' ');
            out += in.amount;
            out += ' ';
            out += in.unit;
            out.resize(lineStart + kTextColumn, ' ');
        } else {
            out.append(kTextColumn, ' ');
            out += '-';
        }
        out += piece;
        // Bounded by lineStart, since `out` already holds the earlier lines and recipes.
        removeTrailingBlanks(out, lineStart);
        out += '\n';
    }
}

// A header line ("Title:", "Categories:", "Yield:"), which MealMaster keeps
// on one line: a longer value is cut, and the cut named in a note.
void writeHeader(std::string& out, std::string_view label, std::string_view value,
                 const RecipeText& recipe, Notes& notes) {
    // Counted in characters for the value but in bytes for the label, so labels have to be ASCII
    // and shorter than the line. The three labels in use have 13 characters each, which leaves 66
    // for the value.
    const std::size_t room = kLineWidth - label.size();
    // A byte offset that lies between two characters, so that the cut does not split an umlaut.
    const std::size_t cut = utf8ByteOfCharacter(value, room);
    if (cut < value.size()) {
        notes.push_back("Rezept " + inQuotes(recipe.title()) + ": " + std::string(trimmed(label)) +
                        " f\xC3\xBCr MealMaster auf " + std::to_string(room) +
                        " Zeichen gek\xC3\xBCrzt, ohne " +
                        inQuotes(excerpt(value.substr(cut), 40)) + ".");
    }
    out += label;
    out += value.substr(0, cut);
    out += '\n';
}

void writeParagraph(std::string& out, std::string_view text) {
    // The indent counts towards the line: 79 - 2 = 77 characters for each piece.
    WrappedPieces pieces(text, kLineWidth - kDirectionsIndent.size(), TextEncoding::Utf8);
    for (std::string_view piece; pieces.next(piece);) {
        out += kDirectionsIndent;
        out += piece;
        out += '\n';
    }
}

// Frame lines start in the first column; every line the writer emits
// below the start line is indented, so that no stored text reads as one.
bool isStartLine(std::string_view line) {
    // The product name is required because section lines begin with the same characters:
    // "-----Teig-----" must not open a new recipe.
    return (line.starts_with("MMMMM") || line.starts_with("-----")) &&
           containsIgnoringCase(line, "Meal-Master");
}

// Five or more "M", or five or more "-", and nothing else but blanks after.
bool isEndLine(std::string_view line) {
    // For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so `t` is empty and
    // fails the size test.
    const std::string_view t = line.substr(0, line.find_last_not_of(" \t") + 1);
    // One kind of character only: "MMMMMMM" and "------" end a recipe, "MMMMM-----" does not.
    return t.size() >= 5 && (t.find_first_not_of('M') == std::string_view::npos ||
                             t.find_first_not_of('-') == std::string_view::npos);
}

// The name of a section line ("MMMMM-----Teig-----", "-----Teig-----"), or
// nothing.
std::optional<std::string> sectionOf(std::string_view line) {
    // "MMMMM" has to be followed by a dash here, so a bare row of "M" or a word after it is no
    // section.
    if (!line.starts_with("MMMMM-") && !line.starts_with("-----")) {
        return std::nullopt;
    }
    std::string_view name = line.starts_with("MMMMM") ? line.substr(5) : line;
    // For "MMMMM-----Teig-----" this leaves "Teig-----" and the next step "Teig"; dashes inside a
    // name stay. In a line of dashes alone find_first_not_of gives npos, and the min then removes
    // the whole text instead of running past its end.
    name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
    name = name.substr(0, name.find_last_not_of("- \t") + 1);
    if (trimmed(name).empty()) {
        return std::nullopt;
    }
    return std::string(trimmed(name));
}

// An ingredient column: blanks or an amount in the first seven columns, a
// blank after them.
bool isIngredientColumn(std::string_view s) {
    if (trimmed(s).empty()) {
        return false;
    }
    const std::string_view amount = s.substr(0, std::min(kAmountWidth, s.size()));
    const bool amountShaped = std::all_of(amount.begin(), amount.end(),
                                          [](char c) { return c == ' ' || isAmountChar(c); });
    // A line that ends within the amount columns has no separator to check.
    return amountShaped && (s.size() <= kAmountWidth || s[kAmountWidth] == ' ');
}

// A line of only text that starts with "-" in the text column.
bool isContinuation(std::string_view s) {
    // The "-" may stand in column 10 or later, as add() reads the text from there; the writer puts
    // it in column 11.
    return s.size() > kTextColumn && trimmed(s.substr(0, kTextColumn - 1)).empty() &&
           trimmed(s.substr(kTextColumn - 1)).starts_with("-");
}

// One column's ingredients, with continuation lines joined to the one above;
// `done` holds the ingredients already taken from the columns.
class IngredientColumn {
public:
    explicit IngredientColumn(std::vector<std::string>& done) : done_(done) {}

    // Takes one line of the column, cut at fixed byte positions. "-aus der Mühle" below "Salz und
    // Pfeffer" gives "Salz und Pfeffer aus der Mühle".
    void add(std::string_view s) {
        const auto part = [&](std::size_t from, std::size_t n) {
            // substr throws when it starts beyond the end, and a short line may stop before the
            // unit or the text.
            return from < s.size() ? trimmed(s.substr(from, n)) : std::string_view();
        };
        const std::string_view amount = part(0, kAmountWidth);
        const std::string_view unit = part(kAmountWidth + 1, 2);
        const std::string_view text = part(kTextColumn - 1, std::string_view::npos);
        // After a flush the ingredient above is already in `done`, so a continuation still finds
        // it there. With nothing above at all, a text with "-" becomes an entry of its own.
        std::vector<std::string>& above = entries_.empty() ? done_ : entries_;
        if (amount.empty() && unit.empty() && text.starts_with("-") && !above.empty()) {
            above.back() += ' ';
            above.back() += trimmed(text.substr(1));
            return;
        }
        std::string entry(amount);
        for (const std::string_view p : {unit, text}) {
            if (!p.empty()) {
                appendWord(entry, p);
            }
        }
        entries_.push_back(std::move(entry));
    }
    bool empty() const { return entries_.empty(); }
    // Both columns of a recipe flush into the same list, so the order of the calls decides the
    // order of the ingredients: left first, then right.
    void flush() {
        for (std::string& e : entries_) {
            done_.push_back(std::move(e));
        }
        entries_.clear();
    }

private:
    std::vector<std::string>& done_;
    std::vector<std::string> entries_;
};

// The first line after `from` that is not blank; npos when there is none.
std::size_t nextFilled(const std::vector<std::string_view>& lines, std::size_t from) {
    for (std::size_t i = from + 1; i < lines.size(); ++i) {
        if (!trimmed(lines[i]).empty()) {
            return i;
        }
    }
    return std::string_view::npos;
}

// An ingredient line whose amount column holds a number.
bool isIngredientWithAmount(std::string_view line) {
    return isIngredientColumn(line) &&
           !trimmed(line.substr(0, std::min(kAmountWidth, line.size()))).empty();
}

// Whether the ingredients go on after the blank line `blank`: a section
// line followed by an ingredient, or an ingredient with an amount.
bool moreIngredientsAfter(const std::vector<std::string_view>& lines, std::size_t blank) {
    const std::size_t next = nextFilled(lines, blank);
    if (next == std::string_view::npos) {
        return false;
    }
    // A section may as well head a part of the directions, so the line below it decides. That line
    // must not be a section itself, since a row of dashes could pass for an amount.
    if (sectionOf(lines[next])) {
        const std::size_t after = nextFilled(lines, next);
        return after != std::string_view::npos && isIngredientColumn(lines[after]) &&
               !sectionOf(lines[after]);
    }
    // Without an amount the line could just as well be a deeply indented paragraph of the
    // directions.
    return isIngredientWithAmount(lines[next]);
}

// Three loops share the index `i`. A loop that meets a line it cannot use stops without stepping
// over it, so the next loop sees that line. The fields are 1 title, 2 yield, 4 source, 5
// ingredients and 6 steps, as in writeMealMasterRecipe.
Recipe recipeOfBlock(const LineBlock& block) {
    Recipe recipe;
    std::size_t i = 0;
    const auto& lines = block.lines;
    bool sawHeader = false;
    for (; i < lines.size(); ++i) {
        const std::string_view t = trimmed(lines[i]);
        if (t.empty()) {
            // Blank lines before the first header are skipped; the first one after a header ends
            // the headers.
            if (sawHeader) {
                ++i;
                break;
            }
            continue;
        }
        const auto colon = t.find(':');
        if (colon == std::string_view::npos) {
            break;
        }
        const std::string_view key = t.substr(0, colon);
        // Only the first colon separates: "Title: Suppe: rot" has the value "Suppe: rot".
        std::string value(trimmed(t.substr(colon + 1)));
        // Replaces what is there, so of two "Title:" lines the last one counts. It moves `value`
        // away and can be called only once per line.
        const auto onlyEntry = [&](int field) {
            recipe.fields[field].clear();
            recipe.fields[field].push_back(std::move(value));
        };
        if (equalsIgnoringCase(key, "Title")) {
            onlyEntry(1);
        } else if (equalsIgnoringCase(key, "Categories")) {
            takeCategories(std::move(value), recipe);
        } else if (equalsIgnoringCase(key, "Yield") || equalsIgnoringCase(key, "Servings")) {
            onlyEntry(2);
        } else {
            // An unknown label is no header: the line is left for the ingredients or the
            // directions.
            break;
        }
        sawHeader = true;
    }

    std::vector<std::string>& ingredients = recipe.fields[5];
    IngredientColumn left(ingredients);
    IngredientColumn right(ingredients);
    bool anyIngredient = false;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (trimmed(line).empty()) {
            if (!anyIngredient) {
                continue;
            }
            // Some programs put a blank line after each group of
            // ingredients: what follows is still ingredients when it is a
            // section line or an ingredient with an amount.
            if (!moreIngredientsAfter(lines, i)) {
                ++i;
                break;
            }
            continue;
        }
        anyIngredient = true;
        // Sections are tested before ingredients. Both columns are flushed first, so that the name
        // lands below the ingredients that came before it.
        if (const std::optional<std::string> section = sectionOf(line)) {
            left.flush();
            right.flush();
            ingredients.push_back(*section);
            continue;
        }
        if (!isIngredientColumn(line)) {
            break;
        }
        // Counted in characters: with one "ü" in the left column the right one begins at byte 42,
        // not 41.
        const std::size_t second = utf8ByteOfCharacter(line, kSecondColumn);
        // Two blanks before the column and an ingredient shape behind it are both needed,
        // otherwise a long one-column text that happens to reach column 41 would be torn apart.
        const bool twoColumns = second < line.size() && second >= 2 && line[second - 1] == ' ' &&
                                line[second - 2] == ' ' && isIngredientColumn(line.substr(second));
        if (twoColumns) {
            left.add(line.substr(0, second));
            right.add(line.substr(second));
        } else {
            // A continuation below a two-column block continues its left column.
            if (!right.empty() && !isContinuation(line)) {
                left.flush();
                right.flush();
            }
            left.add(line);
        }
    }
    left.flush();
    right.flush();

    std::vector<std::string>& steps = recipe.fields[6];
    std::string paragraph;
    // Closes the paragraph collected so far. The first one that begins with a source label becomes
    // the source, "Quelle: Oma" giving "Oma"; once the source is set, later ones stay steps.
    const auto endParagraph = [&] {
        if (paragraph.empty()) {
            return;
        }
        for (std::string_view label : {kSourceLabel, std::string_view("Source:")}) {
            if (recipe.fields[4].empty() && startsWithIgnoringCase(paragraph, label)) {
                recipe.fields[4] = {std::string(trimmed(paragraph.substr(label.size())))};
                paragraph.clear();
                return;
            }
        }
        steps.push_back(std::move(paragraph));
        paragraph.clear();
    };
    for (; i < lines.size(); ++i) {
        const std::string_view t = trimmed(lines[i]);
        if (t.empty()) {
            endParagraph();
            continue;
        }
        if (const std::optional<std::string> section = sectionOf(lines[i])) {
            endParagraph();
            steps.push_back(*section);
            continue;
        }
        // Wrapped lines are joined by a blank, which undoes the wrapping of writeParagraph.
        if (!paragraph.empty()) {
            paragraph += ' ';
        }
        paragraph += t;
    }
    // The last paragraph need not have a blank line after it.
    endParagraph();
    dropEmptyFields(recipe);
    return recipe;
}

}  // namespace

void writeMealMasterRecipe(const RecipeText& recipe, std::string& out, Notes& notes) {
    out += kStartLine;
    out += "\n\n";
    // One buffer for all onOneLine calls: each result is used up before the next call, and
    // `categories` is a string of its own because it is needed after the title has been through
    // the buffer.
    std::string scratch;
    const std::string categories =
        categoryList(onOneLine(recipe.first(3), scratch), recipe.category());
    writeHeader(out, "      Title: ", onOneLine(recipe.first(1), scratch), recipe, notes);
    writeHeader(out, " Categories: ", categories, recipe, notes);
    writeHeader(out, "      Yield: ", onOneLine(recipe.first(2), scratch), recipe, notes);
    out += '\n';
    writeIngredientItems(recipe, out, writeIngredient);
    out += '\n';
    for (const std::string_view step : recipe.field(6)) {
        if (!step.empty()) {
            writeParagraph(out, onOneLine(step, scratch));
            // The blank line separates the paragraphs; without it recipeOfBlock would join two
            // steps into one.
            out += '\n';
        }
    }
    if (const std::string_view source = onOneLine(recipe.first(4), scratch); !source.empty()) {
        writeParagraph(out, std::string(kSourceLabel) + " " + std::string(source));
        out += '\n';
    }
    out += "MMMMM\n\n";
}

std::string writeMealMaster(std::span<const Recipe> recipes, Notes& notes) {
    EachRecipeEncoder encoder(writeMealMasterRecipe);
    return encodeAll(encoder, recipes, notes);
}

bool looksLikeMealMaster(std::string_view bytes) {
    return anyLine(withoutBom(bytes), isStartLine);
}

ReadResult readMealMaster(std::string_view bytes, const InputContext& input) {
    ReadResult result;
    const std::string_view fileName = input.fileName;
    const std::optional<DecodedText> decoded = decodeInput(bytes, input.codePage, fileName, result);
    if (!decoded) {
        return result;
    }
    std::size_t outside = 0;
    std::size_t firstOutside = 0;
    const BlocksEnd end = readBlocks(
        decoded->text(), isStartLine, isEndLine,
        [&](const LineBlock& block) { result.recipes.push_back(recipeOfBlock(block)); },
        [&](std::string_view line, std::size_t number) {
            // The count goes up only for lines that are not blank, such as those between two
            // recipes; the first of them gives the place for the note.
            if (!trimmed(line).empty() && outside++ == 0) {
                firstOutside = number;
            }
        });
    // Checked before the empty result, so that a file whose only recipe lacks its end line gets
    // the more exact message. Recipes completed before it stay in the result beside the error.
    if (end.open) {
        result.error =
            endsInsideRecipe(fileName, end, recipeOfBlock(*end.open).title(),
                             end.open->startLine.starts_with("MMMMM") ? "MMMMM" : "-----");
        return result;
    }
    if (result.recipes.empty()) {
        result.error = placeOf(fileName, 1) + "kein MealMaster-Rezept gefunden.";
        return result;
    }
    if (outside > 0) {
        // The literal is split after \x9F because the "e" that follows would be read as another
        // hex digit.
        result.notes.push_back(placeOf(fileName, firstOutside) + germanNumber(outside) + " " +
                               std::string(oneOrMany(outside, "Zeile", "Zeilen")) +
                               " au\xC3\x9F"
                               "erhalb der Rezepte nicht \xC3\xBC"
                               "bernommen.");
    }
    return result;
}

}  // namespace rezepta::convert
