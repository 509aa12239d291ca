#include "convert/RecordMapping.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "base/Require.h"
#include "convert/UnicodeText.h"
#include "convert/Wrapping.h"
#include "records/Category.h"

namespace rezepta::convert {

namespace {

int lineCountOf(int field) {
    return fieldFirstLine[field + 1] - fieldFirstLine[field];
}

// What joins entries that have to share lines.
std::string_view joinerOf(int field) {
    return field == 6 ? " " : ", ";
}

std::string fieldNameOf(int field) {
    return toUtf8(kFieldNames[field]);
}

// The entries of field f by the plain rule, as Windows-1252 lines.
std::vector<std::string_view> plainLines(const Record& record, int field) {
    std::vector<std::string_view> lines;
    for (int n = fieldFirstLine[field]; n < fieldFirstLine[field + 1]; ++n) {
        lines.push_back(record.line(n));
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

bool sameEntries(const std::vector<std::string>& entries, const Record& record, int field) {
    const std::vector<std::string_view> lines = plainLines(record, field);
    if (lines.size() != entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (toUtf8(lines[i]) != entries[i]) {
            return false;
        }
    }
    return true;
}

// The lines of a Windows-1252 text wrapped at blanks to `width` characters.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    const std::vector<std::string_view> pieces =
        wrapAtBlanks(text, width, TextEncoding::SingleByte);
    return {pieces.begin(), pieces.end()};
}

// Entries side by side, joined as the field joins them, on a new line where
// the next one no longer fits; an entry longer than a line is wrapped onto
// lines of its own. Empty entries are left out.
std::vector<std::string> packEntries(const std::vector<std::string>& entries, int field,
                                     std::size_t width) {
    const std::string_view joiner = joinerOf(field);
    std::vector<std::string> lines;
    for (const std::string& entry : entries) {
        if (entry.empty()) {
            continue;
        }
        if (!lines.empty() && lines.back().size() + joiner.size() + entry.size() <= width) {
            lines.back() += joiner;
            lines.back() += entry;
            continue;
        }
        for (std::string& line : wrap(entry, width)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The substitutions of one recipe: the first few are named one by one, the
// rest only counted, so that a text full of foreign characters gives a few
// readable notes rather than one per character.
class SubstitutionNotes {
public:
    SubstitutionNotes(const Recipe& recipe, Notes& notes) : recipe_(recipe), notes_(notes) {}

    void add(const std::string& where, const Substitution& s) {
        if (named_ == kNamed) {
            ++more_;
            return;
        }
        ++named_;
        notes_.push_back(where + describeCodePoint(s.codePoint) + " als " +
                         inQuotes(toUtf8(std::string_view(&s.replacement, 1))) + " gespeichert.");
    }
    // The count of those not named, when there are any.
    void finish() {
        if (more_ > 0) {
            notes_.push_back(
                "Rezept " + inQuotes(recipe_.title()) + ": \xE2\x80\xA6 und " +
                germanNumber(more_) +
                std::string(oneOrMany(more_, " weiteres Zeichen", " weitere Zeichen")) +
                " ersetzt.");
        }
    }

private:
    static constexpr std::size_t kNamed = 3;
    const Recipe& recipe_;
    Notes& notes_;
    std::size_t named_ = 0;
    std::size_t more_ = 0;
};

// The lines of one field from its entries; notes for substitutions and cuts.
std::vector<std::string> fitField(const Recipe& recipe, int field, SubstitutionNotes& replaced,
                                  Notes& notes) {
    const std::size_t width = lineCapacity(fieldFirstLine[field]);
    const auto lineCount = static_cast<std::size_t>(lineCountOf(field));
    // Only a note needs it.
    const auto where = [&] {
        return "Rezept " + inQuotes(recipe.title()) + ", Feld " + fieldNameOf(field) + ": ";
    };

    std::vector<std::string> entries;
    for (const std::string& entry : recipe.fields[field]) {
        AnsiText ansi = toAnsi(entry);
        for (const Substitution& s : ansi.substitutions) {
            replaced.add(where(), s);
        }
        // A line break or tab inside an entry is a word boundary.
        std::replace_if(
            ansi.text.begin(), ansi.text.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
        entries.push_back(std::move(ansi.text));
    }

    const bool eachFits = entries.size() <= lineCount &&
                          std::all_of(entries.begin(), entries.end(),
                                      [&](const std::string& e) { return e.size() <= width; });
    if (eachFits) {
        return entries;
    }
    std::vector<std::string> lines;
    for (const std::string& entry : entries) {
        for (std::string& line : wrap(entry, width)) {
            lines.push_back(std::move(line));
        }
    }
    if (lines.size() <= lineCount) {
        return lines;
    }
    lines = packEntries(entries, field, width);
    if (lines.size() <= lineCount) {
        return lines;
    }
    std::string joined;
    for (const std::string& entry : entries) {
        if (entry.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += joinerOf(field);
        }
        joined += entry;
    }
    lines = wrap(joined, width);
    if (lines.size() > lineCount) {
        std::string rest;
        for (std::size_t i = lineCount; i < lines.size(); ++i) {
            rest += (i > lineCount ? " " : "") + lines[i];
        }
        notes.push_back(where() + "passt nicht in " + std::to_string(lineCount) + " " +
                        std::string(oneOrMany(lineCount, "Zeile", "Zeilen")) + " zu " +
                        std::to_string(width) +
                        " Zeichen; abgeschnitten: " + inQuotes(excerpt(toUtf8(rest), 40)) + " (" +
                        std::to_string(rest.size()) + " Zeichen).");
        lines.resize(lineCount);
    }
    return lines;
}

}  // namespace

bool plainRuleKeeps(const Record& record) {
    for (int n = 1; n <= kLineCount; ++n) {
        const std::string_view line = record.line(n);
        const LineSlot& slot = kLineSlots[n];
        const auto* end = record.bytes.data() + slot.offset + slot.size;
        // Every Windows-1252 character from the blank up comes back from
        // UTF-8 as it was; what is below the blank becomes one.
        const bool plain =
            line.size() < slot.size &&
            std::all_of(line.data() + line.size(), end, [](char c) { return c == '\0'; }) &&
            std::none_of(line.begin(), line.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (!plain) {
            return false;
        }
    }
    return true;
}

Recipe recipeOfRecord(const Record& record, int category) {
    REZEPTA_REQUIRE(isCategoryNumber(category));
    Recipe recipe;
    recipe.category = category;
    for (int f = 1; f <= kFieldCount; ++f) {
        for (std::string_view line : plainLines(record, f)) {
            recipe.fields[f].push_back(toUtf8(line));
        }
    }
    if (!plainRuleKeeps(record)) {
        recipe.stored = record;
    }
    return recipe;
}

Record recordOfRecipe(const Recipe& recipe, Notes& notes) {
    Record record;
    SubstitutionNotes replaced(recipe, notes);
    for (int f = 1; f <= kFieldCount; ++f) {
        if (recipe.stored && sameEntries(recipe.fields[f], *recipe.stored, f)) {
            const std::size_t from = kLineSlots[fieldFirstLine[f]].offset;
            const LineSlot& last = kLineSlots[fieldFirstLine[f + 1] - 1];
            std::memcpy(record.bytes.data() + from, recipe.stored->bytes.data() + from,
                        last.offset + last.size - from);
            continue;
        }
        const std::vector<std::string> lines = fitField(recipe, f, replaced, notes);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            record.setLine(fieldFirstLine[f] + static_cast<int>(i), lines[i]);
        }
    }
    replaced.finish();
    return record;
}

void addToKind(Recipe& recipe, std::span<const std::string> words, WordsCalled what, Notes& notes) {
    const std::size_t room = lineCapacity(fieldFirstLine[3]);
    std::vector<std::string>& kind = recipe.fields[3];
    std::string text = kind.empty() ? std::string() : kind.front();
    std::string leftOut;
    std::size_t leftOutCount = 0;
    for (const std::string& word : words) {
        const std::string longer = text.empty() ? word : text + ", " + word;
        if (toAnsi(longer).text.size() <= room) {
            text = longer;
        } else {
            leftOut += (leftOut.empty() ? "" : ", ") + word;
            ++leftOutCount;
        }
    }
    if (!text.empty()) {
        kind = {text};
    }
    if (!leftOut.empty()) {
        notes.push_back("Rezept " + inQuotes(recipe.title()) + ": " +
                        std::string(oneOrMany(leftOutCount, what.one, what.many)) +
                        " ohne Platz im Feld Kategorie nicht \xC3\xBC"
                        "bernommen: " +
                        excerpt(leftOut, 200) + ".");
    }
}

}  // namespace rezepta::convert
