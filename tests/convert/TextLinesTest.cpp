/*
 * Runs trimmed() over a table of lines: a carriage return goes with the blanks at the end of a
 * line but counts as text at its start.
 */
#include "convert/TextLines.h"

#include <gtest/gtest.h>

namespace rezepta::convert {
namespace {

TEST(TextLinesTest, TrimmedDropsBlanksAndTabsAtBothEndsAndCarriageReturnsAtTheEnd) {
    struct Case {
        std::string_view line;
        std::string_view text;
    };
    // Blanks and returns leave the end in whatever order they are mixed.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t Mehl \t", "Mehl"},
        {"Mehl\r", "Mehl"},
        {"  Mehl \r\r", "Mehl"},
        {"\r", ""},
        {"  \r", ""},
        {" \r \t\r", ""},
        {"\rMehl", "\rMehl"},
        {"1 kg  Mehl", "1 kg  Mehl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.line), c.text) << "\"" << c.line << "\"";
    }
}

}  // namespace
}  // namespace rezepta::convert
