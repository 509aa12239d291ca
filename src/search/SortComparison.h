#pragma once

// The comparison of two sort keys under the sort options: the system's
// language-dependent comparison, with or without case, or the plain order of
// the Windows-1252 codes, with or without folding a … z to A … Z.

#include <string_view>

#include "base/Platform.h"
#include "records/SortSettings.h"

namespace rezepta {

class SortComparison {
public:
    // Chooses the rule from languageOrder and caseSensitive of `settings`.
    SortComparison(Platform& platform, const SortSettings& settings);

    // -1, 0 or 1 as `a` sorts before, with or after `b`.
    int operator()(std::string_view a, std::string_view b) const;

    using Rule = int (*)(Platform&, std::string_view, std::string_view);

private:
    Platform& platform_;
    Rule rule_;
};

}  // namespace rezepta
