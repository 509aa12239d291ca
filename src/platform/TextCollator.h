#pragma once

// The language-dependent comparison of Windows-1252 texts through ICU, by
// the rules of one locale, on their UTF-8 form. Made once; comparing
// allocates nothing for texts of up to 255 characters.

#include <string>
#include <string_view>

struct UCollator;

namespace rezepta {

class TextCollator {
public:
    // The locale's name as ICU knows it ("de_DE"); empty for the user's
    // collation locale (LC_ALL, LC_COLLATE, LANG).
    explicit TextCollator(const std::string& locale = {});
    ~TextCollator();
    TextCollator(const TextCollator&) = delete;
    TextCollator& operator=(const TextCollator&) = delete;

    // Negative, zero or positive. Ignoring case, texts that differ only in
    // case compare equal.
    int compare(std::string_view a, std::string_view b, bool caseSensitive) const;
    // The same for the UTF-8 forms of the texts (ansiToUtf8), as a sort
    // makes them once for the many comparisons of each.
    int compareUtf8(std::string_view a, std::string_view b, bool caseSensitive) const;

    // The user's collation locale as ICU names it ("de_DE" for "de_DE.UTF-8").
    static std::string userCollationLocale();

private:
    UCollator* caseSensitive_ = nullptr;
    UCollator* ignoringCase_ = nullptr;
};

}  // namespace rezepta
