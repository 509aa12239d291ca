/*
 * Splits the text of an exchange file into lines and recipe blocks, and breaks up, measures or
 * joins single lines for the column layouts. Reading runs through eachLine, which strips the line
 * end and numbers the lines; anyLine and readBlocks supply what is done with each one. Most
 * results are views into the caller's text, so that text has to outlive them. No state is kept
 * between calls.
 */
#include "convert/TextLines.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "convert/Recipe.h"

namespace rezepta::convert {

// By hand rather than with find_first_not_of, which searches its set of
// characters for every character of the line.
std::string_view trimmed(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0;
    while (first < s.size() && isBlank(s[first])) {
        ++first;
    }
    if (first == s.size()) {
        return {};
    }
    std::size_t end = s.size();
    // Blanks and CRs are taken in any mix, so "Salz \r" becomes "Salz". A line holding only a CR
    // passes the check above and ends up empty here.
    while (end > first && (isBlank(s[end - 1]) || s[end - 1] == '\r')) {
        --end;
    }
    return s.substr(first, end - first);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as much of `b` as `a` is long.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

bool containsIgnoringCase(std::string_view s, std::string_view part) {
    // The sum on the left avoids an unsigned wrap-around when `part` is longer than `s`. An empty
    // `part` is found at once, even in an empty `s`.
    for (std::size_t i = 0; i + part.size() <= s.size(); ++i) {
        if (equalsIgnoringCase(s.substr(i, part.size()), part)) {
            return true;
        }
    }
    return false;
}

bool isAmountChar(char c) {
    return (c >= '0' && c <= '9') || c == '/' || c == '.' || c == ',' || c == '-';
}

bool isAmount(std::string_view word) {
    return !word.empty() && word[0] >= '0' && word[0] <= '9' &&
           std::all_of(word.begin(), word.end(), isAmountChar);
}

std::size_t charactersOf(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "Käse" has five bytes
        // but gives 4. A combining mark counts as a character of its own.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    while (text.size() > width) {
        // A blank at index `width` still counts, as the piece before it is exactly `width` bytes
        // long: "ab cd ef" at width 5 gives "ab cd" and "ef".
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) {
            // No usable blank in reach: the overlong word runs on to the next blank, or to the end
            // of the text. A cut at 0 would only produce an empty piece.
            cut = text.find(' ', width);
            if (cut == std::string_view::npos) {
                break;
            }
        }
        lines.push_back(text.substr(0, cut));
        // Only the blank at the cut is dropped; further blanks stay in the next piece, so joining
        // with single blanks restores the text.
        text.remove_prefix(cut + 1);
    }
    // The rest is added even when empty, so an empty text gives one empty piece.
    lines.push_back(text);
    return lines;
}

IngredientColumns ingredientColumns(std::string_view item, std::size_t amountWidth,
                                    bool (*isUnit)(std::string_view word)) {
    // The word that starts at `from`: up to the next blank.
    const auto wordAt = [&](std::size_t from) {
        return item.substr(from, std::min(item.find(' ', from), item.size()) - from);
    };
    // Where the word after the one ending at `end` starts; npos after the last.
    const auto after = [&](std::size_t end) {
        // For an item ending in a blank this is item.size(), not npos. wordAt then gives an empty
        // word, and the check at the end can tell the two cases apart.
        return end < item.size() ? end + 1 : std::string_view::npos;
    };
    IngredientColumns c;
    std::size_t next = 0;
    // With width 7 and "EL" as a unit, "1 1/2 EL Butter" gives amount "1 1/2" (2 + 3 = 5 bytes),
    // unit "EL" and text "Butter". Without a leading amount no unit is looked for, and the whole
    // item is text.
    if (isAmount(wordAt(0))) {
        c.amount = wordAt(0);
        next = after(c.amount.size());
        if (next != std::string_view::npos) {
            const std::string_view fraction = wordAt(next);
            // A second number without a slash is not joined to the amount, nor is a fraction that
            // would make it too wide; both are left for the unit check and the text.
            if (fraction.find('/') != std::string_view::npos && isAmount(fraction) &&
                next + fraction.size() <= amountWidth) {
                c.amount = item.substr(0, next + fraction.size());
                next = after(c.amount.size());
            }
        }
        if (next != std::string_view::npos && isUnit(wordAt(next))) {
            c.unit = wordAt(next);
            next = after(next + c.unit.size());
        }
    }
    if (next != std::string_view::npos) {
        c.text = item.substr(next);
    }
    // Amount, unit and text follow each other with a blank between them;
    // put back together they are the item unless it ends in a blank after
    // the amount or the unit.
    const bool rebuilt = next == std::string_view::npos || !c.text.empty() || next == 0;
    // The first word's width is tested only here. "500 g " with unit "g" also falls back to plain
    // text, since its last blank would be lost.
    if (c.amount.size() > amountWidth || !rebuilt) {
        return IngredientColumns{{}, {}, item};
    }
    return c;
}

void appendWord(std::string& text, std::string_view word) {
    if (!text.empty()) {
        text += ' ';
    }
    text += word;
}

std::string_view onOneLine(std::string_view text, std::string& scratch) {
    // Two searches for one byte each run far faster than one for either.
    if (text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
        return text;
    }
    // Each CR and each LF becomes a blank, so a CRLF leaves two. The returned view then refers to
    // `scratch`, which must stay unchanged while the view is in use.
    scratch.assign(text);
    std::replace_if(
        scratch.begin(), scratch.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return scratch;
}

void removeTrailingBlanks(std::string& out, std::size_t lineStart) {
    // The bound keeps an all-blank line from eating into the lines before it.
    while (out.size() > lineStart && out.back() == ' ') {
        out.pop_back();
    }
}

namespace {

// Calls `take` with each line of the text and its number (from 1) until it
// returns false; the number of lines gone through.
template <typename Take>
std::size_t eachLine(std::string_view text, const Take& take) {
    std::size_t number = 0;
    // A final LF opens no further line: "a\nb" and "a\nb\n" both have two, and an empty text has
    // none.
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        from = end + 1;
        // The number goes up before the answer is looked at, so the line that stops the run is
        // counted too.
        if (!take(line, ++number)) {
            break;
        }
    }
    return number;
}

}  // namespace

bool anyLine(std::string_view text, LineRule rule) {
    bool found = false;
    eachLine(text, [&](std::string_view line, std::size_t) {
        found = rule(line);
        return !found;
    });
    return found;
}

BlocksEnd readBlocks(
    std::string_view text, LineRule isStart, LineRule isEnd,
    const std::function<void(const LineBlock& block)>& onBlock,
    const std::function<void(std::string_view line, std::size_t number)>& onOutside) {
    BlocksEnd end;
    // One block's lines after the other in the same room.
    LineBlock block;
    bool open = false;
    end.lineCount = eachLine(text, [&](std::string_view line, std::size_t number) {
        if (!open) {
            // Start lines are looked for only outside a block; within one, such a line is stored
            // like any other. An end line outside a block goes to `onOutside`.
            if (isStart(line)) {
                block.firstLine = number;
                block.startLine = line;
                // The vector is reused for the next block, so `onBlock` must copy the list if it
                // is needed later; the views themselves point into `text`.
                block.lines.clear();
                open = true;
            } else {
                onOutside(line, number);
            }
        } else if (isEnd(line)) {
            onBlock(block);
            open = false;
        } else {
            block.lines.push_back(line);
        }
        return true;
    });
    // Still open after the last line means the end line is missing. The block is handed over so
    // that the caller can name the recipe in its error.
    if (open) {
        end.open = std::move(block);
    }
    return end;
}

std::string endsInsideRecipe(std::string_view fileName, const BlocksEnd& end,
                             std::string_view title, std::string_view endLine) {
    // The place is the text's last line, where the end was missed; the recipe's own start line
    // follows in the message. The 0 only avoids reading an empty optional.
    return placeOf(fileName, end.lineCount) + "das Rezept " + inQuotes(title) + " ab Zeile " +
           std::to_string(end.open ? end.open->firstLine : 0) + " endet ohne die Schlusszeile " +
           inQuotes(endLine) + ".";
}

}  // namespace rezepta::convert
