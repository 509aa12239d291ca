#include "convert/CodePageDetection.h"

#include <gtest/gtest.h>

#include <string>

namespace rezepta::test {
namespace {

using convert::CodePage;

// German letters inside words decide; where they do not, the letters of
// either code page anywhere.
TEST(CodePageDetectionTest, TellsTheCodePageByItsGermanLetters) {
    const struct {
        const char* name;
        std::string bytes;
        CodePage page;
    } cases[] = {
        {"ASCII", "Kartoffelsuppe", CodePage::Utf8},
        {"UTF-8", "K\xC3\xA4se", CodePage::Utf8},
        {"byte order mark", "\xEF\xBB\xBFK\x84se", CodePage::Utf8},
        {"DOS", "K\x84se", CodePage::Dos},
        {"Windows-1252", "K\xE4se", CodePage::Windows1252},
        {"a letter in a word outweighs more letters standing alone", "K\x84se \xE4 \xE4 ",
         CodePage::Dos},
        {"sharp s in words",
         "Stra\xDF"
         "e, Stra\xDF"
         "e, a\x84"
         "b",
         CodePage::Windows1252},
        {"no letter in a word: the letters anywhere", "\x84 \x84 \xE4", CodePage::Dos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::detectCodePage(c.bytes), c.page) << c.name;
    }
}

}  // namespace
}  // namespace rezepta::test
