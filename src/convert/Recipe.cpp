#include "convert/Recipe.h"

#include <algorithm>

#include "convert/UnicodeText.h"
#include "records/Category.h"

namespace rezepta::convert {

std::string Recipe::title() const {
    const std::vector<std::string>& name = fields[1];
    return name.empty() || name.front().empty() ? "(ohne Bezeichnung)" : name.front();
}

std::string placeOf(std::string_view fileName, std::size_t line) {
    return "Datei " + inQuotes(fileName) + ", Zeile " + std::to_string(line) + ": ";
}

std::size_t lineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

std::string categoryName(int number) {
    return toUtf8(category(number).name);
}

std::string_view withoutBom(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::string inQuotes(std::string_view utf8) {
    return "\xE2\x80\x9E" + std::string(utf8) + "\xE2\x80\x9C";
}

}  // namespace rezepta::convert
