/*
 * Checks Base64 in both directions over the same pairs, with no, one and two padding characters,
 * and checks that malformed text gives no result instead of a partial one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/Base64.h"

namespace rezepta::test {
namespace {

TEST(Base64Test, EncodesAndDecodesWithEachAmountOfPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // "A" is 0x41: its bits 010000 and 01, filled up to 010000, give "QQ", and two padding
    // characters complete the group of four.
    const Case cases[] = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {"ABCD", "QUJDRA=="},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
        {"\xFB\xEF", "++8="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convert::base64Encode(std::span(c.bytes.data(), c.bytes.size())), c.text);
        const std::optional<std::vector<char>> decoded = convert::base64Decode(c.text);
        // Stops the test on a failed decoding, because the next line dereferences the result.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
    }
}

TEST(Base64Test, RefusesTextThatIsNotWellFormed) {
    for (const char* text : {"QQ=", "QQ=A", "Q===", "====", "=QQQ", "QQ==QUJD", "QU J", "QUI-"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(convert::base64Decode(text));
    }
}

}  // namespace
}  // namespace rezepta::test
