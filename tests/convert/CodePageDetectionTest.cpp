/*
 * Checks which code page is chosen for a run of bytes, with texts that set the rules against each
 * other. Text without any special letters counts as UTF-8, and so does text with a byte order
 * mark, even if an invalid byte follows.
 */
#include "convert/CodePageDetection.h"

#include <gtest/gtest.h>

#include <string>

namespace rezepta::test {
namespace {

using convert::CodePage;

// German letters inside words decide; where they do not, the letters of
// either code page anywhere.
TEST(CodePageDetectionTest, TellsTheCodePageByItsGermanLetters) {
    // Some literals are split after a hex escape because the escape would otherwise take in a
    // following e or b as a further digit. In "K\x84se \xE4 \xE4 " one letter inside a word beats
    // two standing alone, so the answer is Dos850.
    const struct {
        const char* name;
        std::string bytes;
        CodePage page;
    } cases[] = {
        {"ASCII", "Kartoffelsuppe", CodePage::Utf8},
        {"UTF-8", "K\xC3\xA4se", CodePage::Utf8},
        {"byte order mark", "\xEF\xBB\xBFK\x84se", CodePage::Utf8},
        {"DOS", "K\x84se", CodePage::Dos850},
        {"Windows-1252", "K\xE4se", CodePage::Windows1252},
        {"a letter in a word outweighs more letters standing alone", "K\x84se \xE4 \xE4 ",
         CodePage::Dos850},
        {"sharp s in words",
         "Stra\xDF"
         "e, Stra\xDF"
         "e, a\x84"
         "b",
         CodePage::Windows1252},
        {"no letter in a word: the letters anywhere", "\x84 \x84 \xE4", CodePage::Dos850},
        {"Windows quotation marks before words",
         "\x84"
         "Bitte\x93 und \x84"
         "Danke\x93 sagt K\xE4the",
         CodePage::Windows1252},
        {"a letter at the very end", "K\x84", CodePage::Dos850},
        // Between the DOS code pages, the bytes where they differ.
        {"DOS with a frame of mixed lines", "K\x84se \xD5\xCD\xCD\xB8", CodePage::Dos437},
        {"DOS with accented capitals", "K\x84se CR\xD4ME", CodePage::Dos850},
        {"DOS with as much of either", "K\x84se \xD5\xCD CR\xD4ME", CodePage::Dos850},
    };
    for (const auto& c : cases) {
        // The row's name is printed on failure, since the bytes themselves may not be readable.
        EXPECT_EQ(convert::detectCodePage(c.bytes), c.page) << c.name;
    }
}

}  // namespace
}  // namespace rezepta::test
