#include "convert/TextLines.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "convert/Recipe.h"

namespace rezepta::convert {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

bool containsIgnoringCase(std::string_view s, std::string_view part) {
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
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string_view> wordsOf(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t end = std::min(s.find(' ', from), s.size());
        words.push_back(s.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    while (text.size() > width) {
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) {
            cut = text.find(' ', width);
            if (cut == std::string_view::npos) {
                break;
            }
        }
        lines.push_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    lines.push_back(text);
    return lines;
}

IngredientColumns ingredientColumns(std::string_view item, std::size_t amountWidth,
                                    bool (*isUnit)(std::string_view word)) {
    const std::vector<std::string_view> words = wordsOf(item);
    IngredientColumns c;
    std::size_t next = 0;
    if (isAmount(words[0])) {
        c.amount = words[0];
        next = 1;
        if (words.size() > 1 && words[1].find('/') != std::string_view::npos &&
            isAmount(words[1]) && c.amount.size() + 1 + words[1].size() <= amountWidth) {
            c.amount += ' ';
            c.amount += words[1];
            next = 2;
        }
        if (next < words.size() && isUnit(words[next])) {
            c.unit = words[next++];
        }
    }
    for (std::size_t i = next; i < words.size(); ++i) {
        if (i > next) {
            c.text += ' ';
        }
        c.text += words[i];
    }
    std::string rebuilt = c.amount;
    for (const std::string* part : {&c.unit, &c.text}) {
        if (!part->empty()) {
            appendWord(rebuilt, *part);
        }
    }
    if (c.amount.size() > amountWidth || rebuilt != item) {
        return IngredientColumns{"", "", std::string(item)};
    }
    return c;
}

void appendWord(std::string& text, std::string_view word) {
    if (!text.empty()) {
        text += ' ';
    }
    text += word;
}

std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string firstOf(const std::vector<std::string>& entries) {
    return entries.empty() ? std::string() : oneLine(entries.front());
}

namespace {

// Calls `take` with each line of the text and its number (from 1) until it
// returns false; the number of lines gone through.
std::size_t eachLine(std::string_view text,
                     const std::function<bool(std::string_view, std::size_t)>& take) {
    std::size_t number = 0;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        from = end + 1;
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
    end.lineCount = eachLine(text, [&](std::string_view line, std::size_t number) {
        if (!end.open) {
            if (isStart(line)) {
                end.open = LineBlock{number, line, {}};
            } else {
                onOutside(line, number);
            }
        } else if (isEnd(line)) {
            onBlock(*end.open);
            end.open.reset();
        } else {
            end.open->lines.push_back(line);
        }
        return true;
    });
    return end;
}

std::string endsInsideRecipe(std::string_view fileName, const BlocksEnd& end,
                             std::string_view title, std::string_view endLine) {
    return placeOf(fileName, end.lineCount) + "das Rezept " + inQuotes(title) + " ab Zeile " +
           std::to_string(end.open ? end.open->firstLine : 0) + " endet ohne die Schlusszeile " +
           inQuotes(endLine) + ".";
}

}  // namespace rezepta::convert
