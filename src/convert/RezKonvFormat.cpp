/*
 * Writes recipes as RezKonv text and reads such text back, also from files that mix in MealMaster
 * recipes. Writing lays a recipe out in fixed columns: labelled header, ingredients, a source
 * section if there is a source, then steps parted by blank lines. Reading cuts the decoded text
 * into blocks, and recipeOfBlock tells the parts of each by labels, section lines, blank lines and
 * column shape. Lines outside the blocks go to the MealMaster reader, and the two results are
 * merged by starting line.
 */
#include "convert/RezKonvFormat.h"

#include <algorithm>
#include <optional>

#include "convert/CodePageDetection.h"
#include "convert/IngredientSplit.h"
#include "convert/MealMasterFormat.h"
#include "convert/TextLines.h"
#include "convert/UnicodeText.h"
#include "records/Category.h"

namespace rezepta::convert {

namespace {

constexpr std::string_view kStartLine = "========== REZKONV-Rezept - rezepta-convert";
constexpr std::string_view kEndLine = "=====";
constexpr std::string_view kSourceSection = "QUELLE";
// Columns count from 0: the amount fills 0 to 6, the unit 8 to 17, and the text starts at 19,
// which is 7 + 1 + 10 + 1. Writer and reader share these values, so they change together.
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kUnitColumn = 8;
constexpr std::size_t kUnitWidth = 10;
constexpr std::size_t kTextColumn = 19;
constexpr std::size_t kSourceIndent = 8;
constexpr std::size_t kSectionWidth = 70;
constexpr std::size_t kLineWidth = 79;

struct Label {
    int field;
    std::string_view written;  // right-aligned, as the reader expects
    std::string_view key;
};
// Written in this order, each label 13 characters long so that the values line up; reading takes
// them in whatever order they come.
constexpr std::array<Label, 3> kLabels{{
    {1, "      Titel: ", "Titel"},
    {3, " Kategorien: ", "Kategorien"},
    {2, "      Menge: ", "Menge"},
}};

bool framedBy(std::string_view line, std::string_view chars) {
    return line.size() >= 5 && line.substr(0, 5).find_first_not_of(chars) == std::string_view::npos;
}

bool isStartLine(std::string_view line) {
    // Refusing lines that name Meal-Master keeps this test and isMealMasterStart from both
    // claiming one line.
    return framedBy(line, "=M-") && containsIgnoringCase(line, "REZKONV") &&
           !containsIgnoringCase(line, "Meal-Master");
}

bool isMealMasterStart(std::string_view line) {
    return (line.starts_with("MMMMM") || line.starts_with("-----")) &&
           containsIgnoringCase(line, "Meal-Master");
}

// Any line of five or more "=" and nothing else.
bool isEndLine(std::string_view line) {
    const std::string_view t = trimmed(line);
    // Trailing blanks are allowed, leading ones are not: a step's "=====" that writeTextLine has
    // moved by a blank does not end the recipe.
    return t.size() >= kEndLine.size() && t.find_first_not_of('=') == std::string_view::npos &&
           line.starts_with('=');
}

// The name of a section line ("===== TEIG =====", "=====F\u00dcLLUNG====="), or
// nothing.
std::optional<std::string_view> sectionOf(std::string_view line) {
    if (!line.starts_with(kEndLine)) {
        return std::nullopt;
    }
    std::string_view name = trimmed(line);
    // For a line of nothing but "=" the search gives npos: min then removes the whole name, and
    // npos + 1 on the next line wraps to 0, so the name ends up empty.
    name.remove_prefix(std::min(name.size(), name.find_first_not_of('=')));
    name = name.substr(0, name.find_last_not_of('=') + 1);
    name = trimmed(name);
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

// Blanks up to `width` characters after the text.
void appendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    // Counted in characters, not bytes, so that a unit with an umlaut does not shift the text
    // column.
    const std::size_t chars = charactersOf(text);
    if (chars < width) {
        out.append(width - chars, ' ');
    }
}

// Only the first piece carries amount and unit; the others go below it behind a "-" in the text
// column. A word wider than the unit column is not accepted as a unit, since it would push the
// text out of line.
void writeIngredient(std::string& out, std::string_view item) {
    const IngredientColumns c = ingredientColumns(item, kAmountWidth, [](std::string_view word) {
        return isUnitWord(word) && charactersOf(word) <= kUnitWidth;
    });
    // The width is 79 - 19 - 1 = 59; the one kept back is the "-" of a continuation line, which so
    // ends within 79 columns.
    const std::vector<std::string_view> pieces = wrapAtBlanks(c.text, kLineWidth - kTextColumn - 1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t lineStart = out.size();
        if (i == 0) {
            // Without min, an amount longer than seven bytes would make the unsigned difference
            // wrap to a huge count of blanks.
            out.append(kAmountWidth - std::min(kAmountWidth, c.amount.size()), ' ');
            out += c.amount;
            out += ' ';
            appendPadded(out, c.unit, kUnitWidth);
            out += ' ';
        } else {
            out.append(kTextColumn, ' ');
            out += '-';
        }
        out += pieces[i];
        removeTrailingBlanks(out, lineStart);
        out += '\n';
    }
}

// REQUIRES: name.size() <= kSectionWidth - 2, as the subtractions are unsigned. "QUELLE" gives
// inner = 8 and 31 "=" on either side; with an odd rest the right side gets the extra one.
std::string sectionLine(std::string_view name) {
    const std::size_t inner = name.size() + 2;
    const std::size_t left = (kSectionWidth - inner) / 2;
    std::string line(left, '=');
    line += ' ';
    line += name;
    line += ' ';
    line.append(kSectionWidth - inner - left, '=');
    return line;
}

// A line of text that would read as a frame or section line is moved off
// the first column; reading drops the blank again.
void writeTextLine(std::string& out, std::string_view indent, std::string_view piece) {
    const bool frameLike = framedBy(piece, "=M-");
    out += indent.empty() && frameLike ? " " : indent;
    out += piece;
    out += '\n';
}

void writeParagraph(std::string& out, std::string_view indent, std::string_view text) {
    // One column is kept back for the blank writeTextLine may add, so text without an indent is
    // wrapped to 78.
    for (std::string_view piece : wrapAtBlanks(text, kLineWidth - indent.size() - 1)) {
        writeTextLine(out, indent, piece);
    }
}

// An ingredient line: blanks or an amount in the first seven columns and a
// blank after them.
bool isIngredientShaped(std::string_view line) {
    if (trimmed(line).empty()) {
        return false;
    }
    const std::string_view amount = line.substr(0, std::min(kAmountWidth, line.size()));
    return std::all_of(amount.begin(), amount.end(),
                       [](char c) { return c == ' ' || isAmountChar(c); }) &&
           (line.size() <= kAmountWidth || line[kAmountWidth] == ' ');
}

// The entry of an ingredient line: the amount, then the rest with the blanks
// that pad the unit column taken out.
std::string ingredientOf(std::string_view line) {
    const std::string_view amount = trimmed(line.substr(0, std::min(kAmountWidth, line.size())));
    std::string_view rest =
        line.size() > kAmountWidth ? trimmed(line.substr(kAmountWidth)) : std::string_view();
    std::string entry(amount);
    const std::size_t gap = rest.find("  ");
    // Splits only when the first blank already begins a run, that is after a single padded word:
    // in "g          Mehl" both searches give 1, so "g" and "Mehl" are added apart. In "rote
    // Zwiebeln  fein" they give 4 and 13, and the text stays as it is.
    if (gap != std::string_view::npos && rest.find(' ') == gap) {
        appendWord(entry, rest.substr(0, gap));
        rest = trimmed(rest.substr(gap));
    }
    if (!rest.empty()) {
        appendWord(entry, rest);
    }
    return entry;
}

// A "-" line below an ingredient, the amount and unit columns empty.
bool isContinuation(std::string_view line) {
    return line.size() > kUnitColumn && trimmed(line.substr(0, kUnitColumn)).empty() &&
           trimmed(line).starts_with('-');
}

// The part recipeOfBlock is in. Ingredients, once left, is not entered again, so later section
// names other than the source's become steps.
enum class Part { Ingredients, Source, Text };

// Goes through the lines once with a shared index: the header up to the first line without a known
// label, which the body loop then reads again. The start line must not be among the lines, since
// it would end the header at once. A block cut short by the file's end may be passed too.
Recipe recipeOfBlock(const std::vector<std::string_view>& lines) {
    Recipe recipe;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::string_view t = trimmed(lines[i]);
        if (t.empty()) {
            continue;
        }
        const auto colon = t.find(':');
        const auto label = colon == std::string_view::npos
                               ? kLabels.end()
                               : std::find_if(kLabels.begin(), kLabels.end(), [&](const Label& l) {
                                     return equalsIgnoringCase(trimmed(t.substr(0, colon)), l.key);
                                 });
        if (label == kLabels.end()) {
            break;
        }
        std::string value(trimmed(t.substr(colon + 1)));
        if (label->field == 3) {
            takeCategories(std::move(value), recipe);
        } else {
            // A repeated label replaces the earlier value. An empty value is stored as an empty
            // entry until dropEmptyFields takes it out at the end.
            recipe.fields[label->field] = {std::move(value)};
        }
    }

    std::vector<std::string>& ingredients = recipe.fields[5];
    std::vector<std::string>& steps = recipe.fields[6];
    std::vector<std::string> source;
    std::string paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.empty()) {
            steps.push_back(std::move(paragraph));
            paragraph.clear();
        }
    };
    Part part = Part::Ingredients;
    // Set by a blank line once there is an ingredient. From then on only a section line continues
    // the list; other text begins the preparation even when it is shaped like an ingredient.
    bool blankAfterIngredients = false;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view t = trimmed(line);
        if (const std::optional<std::string_view> section = sectionOf(line)) {
            if (equalsIgnoringCase(*section, kSourceSection)) {
                part = Part::Source;
            } else if (part == Part::Ingredients) {
                ingredients.emplace_back(*section);
                blankAfterIngredients = false;
            } else {
                endParagraph();
                steps.emplace_back(*section);
            }
            continue;
        }
        if (part == Part::Ingredients) {
            if (t.empty()) {
                blankAfterIngredients = !ingredients.empty();
                continue;
            }
            // Has to come before the shape test, which a continuation line also passes because its
            // first eight columns are blank; it would become an ingredient of its own.
            if (!blankAfterIngredients && isContinuation(line) && !ingredients.empty()) {
                appendWord(ingredients.back(), trimmed(t.substr(1)));
                continue;
            }
            if (!blankAfterIngredients && isIngredientShaped(line)) {
                ingredients.push_back(ingredientOf(line));
                continue;
            }
            // No continue here: the line that ends the ingredients is itself the first line of
            // text.
            part = Part::Text;
        }
        if (part == Part::Source) {
            // Blank lines before the source text are skipped; the first one after it ends the
            // section.
            if (!t.empty()) {
                source.emplace_back(t);
            } else if (!source.empty()) {
                part = Part::Text;
            }
            continue;
        }
        if (t.empty()) {
            endParagraph();
            continue;
        }
        // Lines up to the next blank one form one step, which undoes the writer's wrapping.
        appendWord(paragraph, t);
    }
    endParagraph();
    if (!source.empty()) {
        std::string joined;
        for (const std::string& piece : source) {
            appendWord(joined, piece);
        }
        recipe.fields[4] = {std::move(joined)};
    }
    dropEmptyFields(recipe);
    return recipe;
}

}  // namespace

// Header labels are written even when their values are empty, the source section only when there
// is a source. No notes are added, which is why writeRezKonv can drop its list.
void writeRezKonvRecipe(const RecipeText& recipe, std::string& out, Notes&) {
    out += kStartLine;
    out += "\n\n";
    std::string scratch;
    const std::string categories =
        categoryList(onOneLine(recipe.first(3), scratch), recipe.category());
    for (const Label& label : kLabels) {
        const std::size_t lineStart = out.size();
        out += label.written;
        out += label.field == 3 ? std::string_view(categories)
                                : onOneLine(recipe.first(label.field), scratch);
        removeTrailingBlanks(out, lineStart);
        out += '\n';
    }
    out += '\n';
    writeIngredientItems(recipe, out, writeIngredient);
    if (const std::string_view source = onOneLine(recipe.first(4), scratch); !source.empty()) {
        out += '\n';
        out += sectionLine(kSourceSection);
        out += '\n';
        writeParagraph(out, std::string(kSourceIndent, ' '), source);
    }
    // The reader needs this blank line to leave the ingredients or the source; without it the
    // first step after a source would be read as more source.
    out += '\n';
    for (const std::string_view step : recipe.field(6)) {
        if (!step.empty()) {
            writeParagraph(out, "", onOneLine(step, scratch));
            out += '\n';
        }
    }
    out += kEndLine;
    out += "\n\n";
}

std::string writeRezKonv(std::span<const Recipe> recipes) {
    EachRecipeEncoder encoder(writeRezKonvRecipe);
    Notes none;
    return encodeAll(encoder, recipes, none);
}

bool looksLikeRezKonv(std::string_view text) {
    return anyLine(text, isStartLine);
}

ReadResult readRezKonv(std::string_view bytes, const InputContext& input) {
    ReadResult result;
    const std::string_view fileName = input.fileName;
    const std::optional<DecodedText> decoded = decodeInput(bytes, input.codePage, fileName, result);
    if (!decoded) {
        return result;
    }
    // RezKonv recipes by the line they start on; MealMaster recipes of the
    // same file are read by the MealMaster reader from a copy in which the
    // RezKonv recipes are blank lines, so that its line numbers hold.
    std::vector<std::pair<std::size_t, Recipe>> rezKonv;
    std::vector<std::size_t> mealMasterStarts;
    std::string others;
    std::size_t othersLines = 0;
    const auto othersUpTo = [&](std::size_t lines) {
        others.append(lines - othersLines, '\n');
        othersLines = lines;
    };
    const BlocksEnd end = readBlocks(
        decoded->text(), isStartLine, isEndLine,
        [&](const LineBlock& block) {
            rezKonv.emplace_back(block.firstLine, recipeOfBlock(block.lines));
        },
        [&](std::string_view line, std::size_t number) {
            if (isMealMasterStart(line)) {
                mealMasterStarts.push_back(number);
            }
            othersUpTo(number - 1);
            others += line;
            others += '\n';
            othersLines = number;
        });
    // The recipes read so far are still only in rezKonv, so an unfinished block fails the file
    // with none returned; it is parsed just for the title in the message.
    if (end.open) {
        result.error =
            endsInsideRecipe(fileName, end, recipeOfBlock(end.open->lines).title(), kEndLine);
        return result;
    }
    othersUpTo(end.lineCount);
    std::vector<Recipe> mealMaster;
    if (!mealMasterStarts.empty()) {
        // The copy is made from text already decoded, so its character set is given instead of
        // being detected again.
        ReadResult read = readMealMaster(others, InputContext{fileName, CodePage::Utf8});
        for (std::string& note : read.notes) {
            result.notes.push_back(std::move(note));
        }
        if (read.error) {
            result.error = std::move(read.error);
            return result;
        }
        mealMaster = std::move(read.recipes);
    }
    if (rezKonv.empty() && mealMaster.empty()) {
        result.error = placeOf(fileName, 1) + "kein RezKonv-Rezept gefunden.";
        return result;
    }
    // In file order; should the MealMaster reader have found another number
    // of recipes than start lines, its recipes follow the RezKonv ones.
    const bool ordered = mealMaster.size() == mealMasterStarts.size();
    std::size_t k = 0;
    for (auto& [line, recipe] : rezKonv) {
        // Testing `ordered` first also keeps k within mealMasterStarts. With starts at 5 and 40
        // and a RezKonv recipe at 20, the one from 5 goes in front of it here, and the loop below
        // adds the one from 40.
        while (ordered && k < mealMaster.size() && mealMasterStarts[k] < line) {
            result.recipes.push_back(std::move(mealMaster[k++]));
        }
        result.recipes.push_back(std::move(recipe));
    }
    for (; k < mealMaster.size(); ++k) {
        result.recipes.push_back(std::move(mealMaster[k]));
    }
    return result;
}

}  // namespace rezepta::convert
