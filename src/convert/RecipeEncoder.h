#pragma once

// Writing one output file as its recipes come: each recipe's bytes are
// appended as soon as it is converted, so that a long collection is handed
// on to the file in pieces instead of being held whole.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "convert/Recipe.h"
#include "convert/RecipeText.h"
#include "convert/RecordMapping.h"

namespace rezepta::convert {

class RecipeEncoder {
public:
    virtual ~RecipeEncoder() = default;
    // Appends to `out` what is complete once `recipe` has been added (for
    // the first recipe, what comes before it too); cuts and substitutions go
    // to `notes`.
    virtual void add(const Recipe& recipe, std::string& out, Notes& notes) = 0;
    // Appends what add(recipeOfRecord(record, category), …) appends, the
    // same bytes and the same notes; an encoder that can write a record
    // without making its recipe does so. REQUIRES: isCategoryNumber(category).
    virtual void addRecord(const Record& record, int category, std::string& out, Notes& notes) {
        add(recipeOfRecord(record, category), out, notes);
    }
    // Appends the rest of the file after the last recipe: its end, or all of
    // it when no recipe came or the format's bytes depend on every recipe.
    virtual void finish(std::string& out, Notes& notes) = 0;
    // An encoder that goes on as this format's would after `before` recipes,
    // so that runs of recipes can be encoded apart and their bytes joined in
    // order; nullptr for a format whose bytes depend on every recipe.
    virtual std::unique_ptr<RecipeEncoder> continuing(std::size_t before) const {
        (void)before;
        return nullptr;
    }
};

// An encoder for formats that write each recipe on its own from its texts,
// with nothing before the first or after the last; a record is written
// without making its recipe.
class EachRecipeEncoder : public RecipeEncoder {
public:
    using Write = void (*)(const RecipeText& recipe, std::string& out, Notes& notes);
    explicit EachRecipeEncoder(Write write) : write_(write) {}
    void add(const Recipe& recipe, std::string& out, Notes& notes) override {
        text_.view(recipe);
        write_(text_, out, notes);
    }
    void addRecord(const Record& record, int category, std::string& out, Notes& notes) override {
        text_.view(record, category);
        write_(text_, out, notes);
    }
    void finish(std::string&, Notes&) override {}
    std::unique_ptr<RecipeEncoder> continuing(std::size_t) const override {
        return std::make_unique<EachRecipeEncoder>(write_);
    }

private:
    Write write_;
    RecipeText text_;
};

// The whole file of `recipes` through `encoder`.
inline std::string encodeAll(RecipeEncoder& encoder, std::span<const Recipe> recipes,
                             Notes& notes) {
    std::string out;
    for (const Recipe& recipe : recipes) {
        encoder.add(recipe, out, notes);
    }
    encoder.finish(out, notes);
    return out;
}

}  // namespace rezepta::convert
