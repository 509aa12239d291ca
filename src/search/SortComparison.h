#pragma once

// The comparison of two sort keys under the sort options: the system's
// language-dependent comparison, with or without case, or the plain order of
// the Windows-1252 codes, with or without folding a … z to A … Z.

#include <string>
#include <string_view>

#include "base/Platform.h"
#include "records/SortSettings.h"

namespace rezepta {

class SortComparison {
public:
    // Chooses the rule from languageOrder and caseSensitive of `settings`.
    SortComparison(Platform& platform, const SortSettings& settings);

    // -1, 0 or 1 as key `a` sorts before, with or after key `b`.
    int operator()(std::string_view a, std::string_view b) const;

    // For a sort, which compares each key many times: appends to `out` the
    // form of `key` that compareForms compares, made once per key (the
    // platform's collation form for the language order, else the key).
    void appendForm(std::string& out, std::string_view key) const;
    // operator() of the keys whose forms are `a` and `b`.
    int compareForms(std::string_view a, std::string_view b) const;

    using Rule = int (*)(Platform&, std::string_view, std::string_view);

    // A rule on the keys, and the same rule on their forms.
    struct Rules {
        Rule onKeys;
        Rule onForms;
        bool collationForm;  // whether a key's form is the platform's collation form
    };

private:
    Platform& platform_;
    const Rules& rules_;
};

}  // namespace rezepta
