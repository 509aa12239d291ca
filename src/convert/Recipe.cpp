/*
 * Small helpers around Recipe, its categories and the German messages about input files, working
 * on UTF-8 text. takeCategories() and categoryList() are counterparts: one splits a category name
 * off the end of a list, the other appends it. decodeInput() turns a file's bytes into text and
 * reports trouble through the ReadResult, with placeOf() and lineAt() naming the spot.
 */
#include "convert/Recipe.h"

#include <algorithm>
#include <array>

#include "base/Require.h"
#include "convert/UnicodeText.h"
#include "records/Category.h"

namespace rezepta::convert {

std::string Recipe::title() const {
    return titleOfName(fields[1].empty() ? std::string_view() : fields[1].front());
}

std::string titleOfName(std::string_view name) {
    return name.empty() ? "(ohne Bezeichnung)" : excerpt(name, Recipe::kTitleShown);
}

std::string excerpt(std::string_view utf8, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == characters) {
            return std::string(utf8.substr(0, i)) + "\xE2\x80\xA6";
        }
    }
    return std::string(utf8);
}

std::string germanNumber(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes where a multiple of three digits is left: 1234567 gets them at i = 1 and 4,
        // giving 1.234.567. The test for i > 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += '.';
        }
        grouped += digits[i];
    }
    return grouped;
}

int categoryNumberNamed(std::string_view utf8Name) {
    for (const Category& c : kCategories) {
        if (utf8Name == categoryName(c.number)) {
            return c.number;
        }
    }
    return 0;
}

// Takes at most one category name, the whole value or its last item after ", "; a name further
// forward stays in the text. Without a match recipe.category keeps its value. A value that was
// just the name leaves one empty entry, the kind that dropEmptyFields() clears.
void takeCategories(std::string value, Recipe& recipe) {
    for (const Category& c : kCategories) {
        const std::string& name = categoryName(c.number);
        if (value == name) {
            recipe.category = c.number;
            value.clear();
            break;
        }
        if (value.ends_with(", " + name)) {
            recipe.category = c.number;
            value.resize(value.size() - name.size() - 2);
            break;
        }
    }
    recipe.fields[3] = {value};
}

std::string categoryList(std::string_view kind, int category) {
    std::string list(kind);
    if (isCategoryNumber(category)) {
        // An empty kind gives the category name alone, without a leading comma.
        list += list.empty() ? "" : ", ";
        list += categoryName(category);
    }
    return list;
}

void dropEmptyFields(Recipe& recipe) {
    for (std::vector<std::string>& entries : recipe.fields) {
        // Empty entries among several are kept.
        if (entries.size() == 1 && entries.front().empty()) {
            entries.clear();
        }
    }
}

// Nothing is returned exactly when result.error has been set here. A page other than UTF-8 is no
// error but is noted.
std::optional<DecodedText> decodeInput(std::string_view bytes, std::optional<CodePage> page,
                                       std::string_view fileName, ReadResult& result) {
    DecodedText decoded = decodeText(bytes, page);
    if (decoded.invalidAt) {
        result.error = placeOf(fileName, lineAt(decoded.text(), *decoded.invalidAt)) +
                       "kein g\xC3\xBCltiges UTF-8.";
        return std::nullopt;
    }
    if (decoded.page != CodePage::Utf8) {
        result.notes.push_back("Datei " + inQuotes(fileName) + ": als " +
                               std::string(nameOf(decoded.page)) + " gelesen.");
    }
    return decoded;
}

std::string placeOf(std::string_view fileName, std::size_t line) {
    return "Datei " + inQuotes(fileName) + ", Zeile " + std::to_string(line) + ": ";
}

std::size_t lineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

const std::string& categoryName(int number) {
    // Converted once, on the first call, even if several threads make it together; the references
    // stay valid afterwards. The lookup by number - 1 needs kCategories to be in the order of its
    // numbers, starting at 1.
    static const std::array<std::string, kCategories.size()> names = [] {
        std::array<std::string, kCategories.size()> utf8;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            utf8[i] = toUtf8(kCategories[i].name);
        }
        return utf8;
    }();
    REZEPTA_REQUIRE(isCategoryNumber(number));
    return names[static_cast<std::size_t>(number - 1)];
}

std::string_view withoutBom(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::string inQuotes(std::string_view utf8) {
    return "\xE2\x80\x9E" + std::string(utf8) + "\xE2\x80\x9C";
}

}  // namespace rezepta::convert
