/*
 * Fills a reusable view with one recipe's texts, either by pointing at a recipe's own strings or
 * by converting a record's lines into one buffer, and hands the ingredients to a writer one by
 * one. Each fill replaces the last, so views taken earlier must not be used after it.
 */
#include "convert/RecipeText.h"

#include "base/Charset.h"
#include "base/Require.h"
#include "convert/IngredientSplit.h"
#include "convert/RecordMapping.h"
#include "convert/TextLines.h"
#include "records/Category.h"

namespace rezepta::convert {

void RecipeText::view(const Recipe& recipe) {
    entries_.clear();
    for (int f = 1; f <= kFieldCount; ++f) {
        firstEntry_[f] = entries_.size();
        entries_.insert(entries_.end(), recipe.fields[f].begin(), recipe.fields[f].end());
    }
    // This closing entry lets field 6 find its end by the same subtraction as the others.
    firstEntry_[kFieldCount + 1] = entries_.size();
    category_ = recipe.category;
    stored_ = recipe.stored ? &*recipe.stored : nullptr;
    record_ = nullptr;
}

void RecipeText::view(const Record& record, int category) {
    REZEPTA_REQUIRE(isCategoryNumber(category));
    entries_.clear();
    char* next = utf8_.data();
    for (int f = 1; f <= kFieldCount; ++f) {
        firstEntry_[f] = entries_.size();
        const int end = plainLinesEnd(record, f);
        for (int n = fieldFirstLine[f]; n < end; ++n) {
            char* const from = next;
            // Lines lie end to end in the buffer, and the next fill overwrites them from its
            // front.
            next = ansiToUtf8(record.line(n), from);
            entries_.emplace_back(from, static_cast<std::size_t>(next - from));
        }
    }
    firstEntry_[kFieldCount + 1] = entries_.size();
    category_ = category;
    stored_ = nullptr;
    record_ = &record;
}

const Record* RecipeText::stored() const {
    if (record_ != nullptr) {
        return plainRuleKeeps(*record_) ? nullptr : record_;
    }
    return stored_;
}

void writeIngredientItems(const RecipeText& recipe, std::string& out,
                          void (*write)(std::string& out, std::string_view item)) {
    std::string scratch;
    std::vector<std::string_view> items;
    for (const std::string_view entry : recipe.field(5)) {
        if (!entry.empty()) {
            // The items may point into scratch, so all are written before the next entry reuses
            // it.
            ingredientItems(onOneLine(entry, scratch), items);
            for (const std::string_view item : items) {
                write(out, item);
            }
        }
    }
}

}  // namespace rezepta::convert
