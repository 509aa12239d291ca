#include "convert/RecordMapping.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "base/Charset.h"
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
    const int end = plainLinesEnd(record, field);
    for (int n = fieldFirstLine[field]; n < end; ++n) {
        lines.push_back(record.line(n));
    }
    return lines;
}

// The longest line a record gives: a slot without a NUL is a line of the
// slot's whole size.
constexpr std::size_t kLongestLine = [] {
    std::size_t longest = 0;
    for (int n = 1; n <= kLineCount; ++n) {
        longest = std::max(longest, kLineSlots[n].size);
    }
    return longest;
}();

bool sameEntries(const std::vector<std::string>& entries, const Record& record, int field) {
    const std::vector<std::string_view> lines = plainLines(record, field);
    if (lines.size() != entries.size()) {
        return false;
    }
    std::array<char, 3 * kLongestLine> utf8{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char* end = ansiToUtf8(lines[i], utf8.data());
        if (std::string_view(utf8.data(), static_cast<std::size_t>(end - utf8.data())) !=
            entries[i]) {
            return false;
        }
    }
    return true;
}

// Puts each entry of the field on a line of its own, as fitField does when
// every entry fits, for entries that need neither composing nor a
// look-alike: characters below U+0300 that Windows-1252 holds. False, and
// the field's slots zero again, when an entry is not such or does not fit.
// REQUIRES: the field's slots are zero, as in a new record.
bool putEachOnItsLine(const std::vector<std::string>& entries, int field, Record& record) {
    const int first = fieldFirstLine[field];
    if (entries.size() > static_cast<std::size_t>(lineCountOf(field))) {
        return false;
    }
    const std::size_t width = lineCapacity(first);
    char* const from = record.bytes.data() + kLineSlots[first].offset;
    const auto giveUp = [&] {
        const LineSlot& last = kLineSlots[fieldFirstLine[field + 1] - 1];
        std::fill(from, record.bytes.data() + last.offset + last.size, '\0');
        return false;
    };
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string_view entry = entries[e];
        char* const line = record.bytes.data() + kLineSlots[first + static_cast<int>(e)].offset;
        std::size_t size = 0;
        for (std::size_t i = 0; i < entry.size();) {
            const auto lead = static_cast<unsigned char>(entry[i]);
            char32_t u = lead;
            if (lead >= 0x80) {
                // Two-byte sequences only: U+0080 … U+02FF, lead bytes below 0xCC.
                if (lead >= 0xCC || i + 1 >= entry.size()) {
                    return giveUp();
                }
                u = static_cast<char32_t>(((lead & 0x1F) << 6) |
                                          (static_cast<unsigned char>(entry[i + 1]) & 0x3F));
                i += 2;
            } else {
                ++i;
            }
            char c = static_cast<char>(u);
            if (size == width || (u >= 0x80 && !unicodeToAnsi(u, c))) {
                return giveUp();
            }
            // A line break or tab inside an entry is a word boundary.
            line[size++] = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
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

int plainLinesEnd(const Record& record, int field) {
    int end = fieldFirstLine[field + 1];
    while (end > fieldFirstLine[field] && record.line(end - 1).empty()) {
        --end;
    }
    return end;
}

bool plainRuleKeeps(const Record& record) {
    for (int n = 1; n <= kLineCount; ++n) {
        const std::string_view line = record.line(n);
        const LineSlot& slot = kLineSlots[n];
        if (line.size() == slot.size) {
            return false;
        }
        // Every Windows-1252 character from the blank up comes back from
        // UTF-8 as it was; what is below the blank becomes one. The loops
        // look at every byte, without stopping early, so that they run on
        // whole words.
        unsigned char least = 0xFF;
        for (const char c : line) {
            least = std::min(least, static_cast<unsigned char>(c));
        }
        char after = 0;
        for (std::size_t i = slot.offset + line.size(); i < slot.offset + slot.size; ++i) {
            after |= record.bytes[i];
        }
        if (least < 0x20 || after != 0) {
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
        if (putEachOnItsLine(recipe.fields[f], f, record)) {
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
