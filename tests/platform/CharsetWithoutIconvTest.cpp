// The character sets on a host whose iconv has no code pages at all: this
// executable's iconv_open refuses every conversion, as a system without the
// gconv modules does.

#include <errno.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/Charset.h"

extern "C" iconv_t iconv_open(const char*, const char*) noexcept {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

namespace rezepta {
namespace {

TEST(CharsetWithoutIconvTest, ConvertsByTheProgramsOwnTables) {
    ASSERT_EQ(iconv_open("UTF-32LE", "CP850"), reinterpret_cast<iconv_t>(-1));
    EXPECT_EQ(ansiToOem("K\xE4se \xDF \xC4 \x84gut\x93"), "K\x84se \xE1 \x8E \"gut\"");
    EXPECT_EQ(oemToAnsi("\x84\x94\x81\xE1\xCD"), "\xE4\xF6\xFC\xDF=");
    EXPECT_EQ(ansiToUtf8("\x80 \xE4"), "\xE2\x82\xAC \xC3\xA4");
    EXPECT_EQ(oemToUtf8("\x84\xC9"), "\xC3\xA4\xE2\x95\x94");
    std::string ansi;
    ASSERT_TRUE(utf8ToAnsi("\xC3\xBC\xE2\x82\xAC", ansi));
    EXPECT_EQ(ansi, "\xFC\x80");
    EXPECT_EQ(ansiUpper("\xE4\xFF"), "\xC4\x9F");
}

}  // namespace
}  // namespace rezepta
