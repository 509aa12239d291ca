#pragma once

// The six categories ("Rubrik"), numbered 1 to 6.

#include <array>
#include <optional>
#include <string_view>

#include "base/Require.h"

namespace rezepta {

inline constexpr int kCategoryCount = 6;

struct Category {
    int number;
    std::string_view name;
    std::string_view code;  // two ASCII letters, as in a data file's header
    char suffixLetter;      // the file suffix is ".rz" and this letter
    std::string_view defaultPrintTitle;
    std::string_view buttonBitmap;
    std::string_view titleBitmap;
};

// Texts are Windows-1252 ("\xFC" is ü, "\xE4" is ä).
// clang-format off
inline constexpr std::array<Category, kCategoryCount> kCategories{{
    {1, "Men\xFCs & Tellergerichte", "MT", 'm', "Men\xFCs & Tellergerichte: #D!", "btn-1",
     "titel-1"},
    {2, "Aufl\xE4ufe & Pfannengerichte", "AP", 'a', "Aufl\xE4ufe & Pfannengerichte: #D!",
     "btn-2", "titel-2"},
    {3, "Suppen & Eint\xF6pfe", "SE", 's', "Suppen & Eint\xF6pfe: #D!", "btn-3", "titel-3"},
    {4, "Salate & Desserts", "SD", 'd', "Salate & Desserts: #D!", "btn-4", "titel-4"},
    {5, "Kuchen & Geb\344ck", "KG", 'k', "Kuchen & Geb\344ck: #D!", "btn-5", "titel-5"},
    {6, "Getr\xE4nke & Cocktails", "GC", 'g', "Getr\xE4nke & Cocktails: #D!", "btn-6",
     "titel-6"},
}};
// clang-format on

inline constexpr std::string_view kGeneralFileMask = "*.rz*";

constexpr bool isCategoryNumber(int n) {
    return n >= 1 && n <= kCategoryCount;
}

// REQUIRES: isCategoryNumber(n).
constexpr const Category& category(int n) {
    REZEPTA_REQUIRE(isCategoryNumber(n));
    return kCategories[n - 1];
}

// The category whose two-letter code this is, if any.
constexpr std::optional<int> categoryOfCode(std::string_view code) {
    for (const Category& c : kCategories) {
        if (c.code == code) {
            return c.number;
        }
    }
    return std::nullopt;
}

}  // namespace rezepta
