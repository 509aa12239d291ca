#pragma once

// The test of one record against the options of a search: the chosen fields
// in ascending order, each field's lines in order; the first line that holds
// the search text decides, and only the first occurrence in it counts.

#include <array>
#include <cstddef>
#include <string_view>

#include "base/AsciiCase.h"
#include "records/Record.h"
#include "records/SearchSettings.h"

namespace rezepta {

// Whether `c` may stand before or after a whole word. NUL counts, so the end
// of a line is a separator.
bool isWordSeparator(char c);

class SearchMatcher {
public:
    // Takes the search text, the case and whole-word rules and the chosen
    // fields from `settings`. Without the case rule the matcher folds its own
    // copy of the search text; `settings` is not changed.
    explicit SearchMatcher(const SearchSettings& settings);

    // The number of chosen fields; a matcher without any matches nothing.
    int fieldCount() const { return fieldCount_; }

    // True when the line that first holds the search text accepts it. An
    // empty search text matches nothing.
    bool matches(const Record& record) const;

private:
    // 0 when the line does not hold the text, 1 when its first occurrence
    // stands as required, -1 when it does not.
    int testLine(std::string_view line) const;

    std::array<char, 56> text_{};
    std::size_t textLength_ = 0;
    bool caseSensitive_ = false;
    bool wholeWords_ = false;
    std::array<int, kFieldCount> fields_{};
    int fieldCount_ = 0;
};

}  // namespace rezepta
