#pragma once

// A recipe's texts as the writers of exchange files read them: each field's
// entries in UTF-8, the category and the stored record, viewed where they
// are instead of copied. Made from a recipe, or from a record of a category
// file, whose lines are converted into a buffer of the view's own; one view
// is refilled for every recipe, so that writing one costs no allocation.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Recipe.h"
#include "records/Record.h"

namespace rezepta::convert {

class RecipeText {
public:
    RecipeText() = default;
    // The views may point into the object's own buffer.
    RecipeText(const RecipeText&) = delete;
    RecipeText& operator=(const RecipeText&) = delete;

    // Views of the recipe's entries; valid while the recipe is unchanged.
    void view(const Recipe& recipe);
    // The entries, category and stored record that recipeOfRecord(record,
    // category) gives, without making the recipe; valid while the record
    // is unchanged. REQUIRES: isCategoryNumber(category).
    void view(const Record& record, int category);

    // The entries of field 1 … 6.
    std::span<const std::string_view> field(int f) const {
        return std::span(entries_).subspan(firstEntry_[f], firstEntry_[f + 1] - firstEntry_[f]);
    }
    // The field's first entry, "" when it has none.
    std::string_view first(int f) const {
        return firstEntry_[f] == firstEntry_[f + 1] ? std::string_view() : entries_[firstEntry_[f]];
    }
    int category() const { return category_; }
    // The record the recipe carries (Recipe::stored), nullptr for none;
    // for a record, looked at only when asked.
    const Record* stored() const;
    // As Recipe::title().
    std::string title() const { return titleOfName(first(1)); }

private:
    std::vector<std::string_view> entries_;
    // Where each field's entries start in entries_, the end as entry 7.
    std::array<std::size_t, kFieldCount + 2> firstEntry_{};
    int category_ = 0;
    const Record* stored_ = nullptr;
    const Record* record_ = nullptr;  // the record viewed, if it was one
    // A record's lines in UTF-8: three bytes a character at most.
    std::array<char, 3 * kRecordSize> utf8_{};
};

// Calls write(out, item) for each ingredient of the recipe, in order: every
// non-empty entry of field 5 on one line, cut into its items
// (IngredientSplit.h). The column formats write one line for each.
void writeIngredientItems(const RecipeText& recipe, std::string& out,
                          void (*write)(std::string& out, std::string_view item));

}  // namespace rezepta::convert
