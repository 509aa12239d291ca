/*
 * Checks the conversions between Windows-1252, code pages 850 and 437, Unicode and UTF-8, and the
 * upper-casing of Windows-1252 text. Expected values come from the host's iconv through decode and
 * encode, from ICU for upper case, and from tables written out here for characters that the other
 * set lacks. Tests that consult iconv ask iconvHasTheCodePages first and skip themselves where a
 * code page is missing; the others compare with literal values or convert there and back, and run
 * on any host.
 */
#include "base/Charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <unicode/uchar.h>
#include <functional>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "base/CodePageTables.h"

namespace rezepta {
namespace {

// Independent expectations: iconv consulted here, one byte at a time.
std::optional<char32_t> decode(const char* charset, int byte) {
    // The name states the byte order, so iconv puts no byte order mark in front and one character
    // fills exactly the four bytes of `out`.
    iconv_t cd = iconv_open("UTF-32LE", charset);
    // iconv_open reports failure as -1 cast to the handle type, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv lacks " << charset;
        return std::nullopt;
    }
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    // A byte the charset leaves undefined makes iconv fail. Checking outLeft as well ensures that
    // all four bytes were written before they are put together.
    if (!ok || outLeft != 0) {
        return std::nullopt;
    }
    // The lowest byte comes first: 0x80 in CP1252 gives AC 20 00 00, which becomes 0x20AC. The
    // last byte is widened before its shift, since as an int it could reach the sign bit.
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<char32_t>(out[3]) << 24));
}

// The reverse of decode: the single byte that stands for `u` in the charset, or nullopt when the
// charset has no such character.
std::optional<unsigned char> encode(const char* charset, char32_t u) {
    iconv_t cd = iconv_open(charset, "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv lacks " << charset;
        return std::nullopt;
    }
    // Splitting by shifts gives the little-endian order named above on any host: 0x20AC becomes AC
    // 20 00 00.
    unsigned char in[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                           static_cast<unsigned char>(u >> 16),
                           static_cast<unsigned char>(u >> 24)};
    char out = 0;
    char* inPtr = reinterpret_cast<char*>(in);
    char* outPtr = &out;
    std::size_t inLeft = sizeof in;
    // There is room for one byte only, so a result that needs more counts as a failure.
    std::size_t outLeft = 1;
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok || outLeft != 0) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(out);
}

// Whether the host's iconv has the code pages; the tests that consult it are
// skipped where it has not.
bool iconvHasTheCodePages() {
    // This is asked before decode and encode are used, because those record a test failure when a
    // charset can't be opened. Each descriptor is closed again at once.
    for (const char* charset : {"CP1252", "CP850", "CP437"}) {
        iconv_t cd = iconv_open("UTF-32LE", charset);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            return false;
        }
        iconv_close(cd);
    }
    return true;
}

constexpr const char* kWithoutIconv =
    "the host's iconv lacks Windows-1252, code page 850 or code page 437";

std::string hex(int byte) {
    // A byte value needs four characters and the terminator, as 10 gives "0x0A"; snprintf would
    // cut off anything beyond the array.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Each position holds its own value, so a result can be compared by index. The text starts with a
// NUL, which shows whether a conversion goes by the length or stops at a terminator.
std::string allBytes() {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) {
        all[b] = static_cast<char>(b);
    }
    return all;
}

// Where char is signed, '\xE4' is -28 and would not equal 0xE4, which is 228.
unsigned char u8(char c) {
    return static_cast<unsigned char>(c);
}

// The bytes that Windows-1252 leaves undefined. They are ints, so they can be compared directly
// with the loop counters.
constexpr std::array kUndefinedAnsi{0x81, 0x8D, 0x8F, 0x90, 0x9D};

// The Windows-1252 characters that code page 850 lacks, by their byte, and
// the one character that stands for each on the printer.
struct AnsiLookAlike {
    // An int like the loop counters; kept as a signed char, 0x84 would be negative and never
    // match.
    int ansi;
    char oem;
};
// The rows cover 0x80 to 0x9F except 0x83, the florin sign, which code page 850 holds as well.
// Their order is free, since the table is searched from front to back.
constexpr std::array kAnsiLookAlikes{
    AnsiLookAlike{0x84, '"'},  AnsiLookAlike{0x93, '"'},  AnsiLookAlike{0x94, '"'},   // „ “ ”
    AnsiLookAlike{0x82, '\''}, AnsiLookAlike{0x91, '\''}, AnsiLookAlike{0x92, '\''},  // ‚ ‘ ’
    AnsiLookAlike{0x96, '-'},  AnsiLookAlike{0x97, '-'},                              // – —
    AnsiLookAlike{0x85, '.'},                                                         // …
    AnsiLookAlike{0x8A, 'S'},  AnsiLookAlike{0x9A, 's'},  AnsiLookAlike{0x8E, 'Z'},   // Š š Ž
    AnsiLookAlike{0x9E, 'z'},  AnsiLookAlike{0x8C, 'O'},  AnsiLookAlike{0x9C, 'o'},   // ž Œ œ
    AnsiLookAlike{0x9F, 'Y'},                                                         // Ÿ
    AnsiLookAlike{0x8B, '<'},  AnsiLookAlike{0x9B, '>'},                              // ‹ ›
    AnsiLookAlike{0x88, '^'},  AnsiLookAlike{0x98, '~'},  AnsiLookAlike{0x89, '%'},   // ˆ ˜ ‰
    AnsiLookAlike{0x80, '?'},  AnsiLookAlike{0x86, '?'},  AnsiLookAlike{0x87, '?'},   // € † ‡
    AnsiLookAlike{0x95, '?'},  AnsiLookAlike{0x99, '?'},                              // • ™
    AnsiLookAlike{0x81, '?'},  AnsiLookAlike{0x8D, '?'},  AnsiLookAlike{0x8F, '?'},
    AnsiLookAlike{0x90, '?'},  AnsiLookAlike{0x9D, '?'},
};

// An empty result means that code page 850 has the very same character, so callers can demand an
// exact match or a full round trip.
std::optional<char> ansiLookAlike(int ansi) {
    for (const AnsiLookAlike& l : kAnsiLookAlikes) {
        if (l.ansi == ansi) {
            return l.oem;
        }
    }
    return std::nullopt;
}

TEST(CodePageTablesTest, AreThoseOfTheHostsIconv) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int b = 0; b < 256; ++b) {
        const std::optional<char32_t> ansi = decode("CP1252", b);
        // Where decode gives nothing, as for 0x81 in Windows-1252, the table must hold
        // kUndefinedByte; otherwise it must hold the code point iconv found.
        EXPECT_EQ(kWindows1252CodePoints[b], ansi ? *ansi : kUndefinedByte)
            << "Windows-1252 byte " << hex(b);
        const std::optional<char32_t> oem = decode("CP850", b);
        EXPECT_EQ(kCodePage850CodePoints[b], oem ? *oem : kUndefinedByte)
            << "code page 850 byte " << hex(b);
        const std::optional<char32_t> dos437 = decode("CP437", b);
        EXPECT_EQ(kCodePage437CodePoints[b], dos437 ? *dos437 : kUndefinedByte)
            << "code page 437 byte " << hex(b);
    }
}

TEST(AnsiToOemTest, EveryByteMapsToTheSameCharacterOrItsLookAlike) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int a = 0; a < 256; ++a) {
        const char actual = ansiToOem(static_cast<char>(a));
        // The look-alikes are settled first, because the assertions below demand an exact
        // counterpart and would end the test at such a byte.
        if (const std::optional<char> lookAlike = ansiLookAlike(a)) {
            EXPECT_EQ(actual, *lookAlike) << "Windows-1252 byte " << hex(a);
            continue;
        }
        const std::optional<char32_t> u = decode("CP1252", a);
        // An assertion and not an expectation, since the next line dereferences `u`, which must
        // not be empty.
        ASSERT_TRUE(u) << hex(a) << " is defined in Windows-1252";
        const std::optional<unsigned char> oem = encode("CP850", *u);
        ASSERT_TRUE(oem) << "code page 850 holds the character of " << hex(a);
        EXPECT_EQ(u8(actual), *oem) << "Windows-1252 byte " << hex(a);
    }
}

TEST(AnsiToOemTest, GermanLetters) {
    struct Case {
        const char* name;
        char ansi;
        unsigned char oem;
    };
    // Both directions are checked from one row: ä goes from 0xE4 to 0x84 and back to 0xE4. The
    // values are written out, so this test doesn't depend on iconv.
    const Case cases[] = {
        {"ä", '\xE4', 0x84}, {"ö", '\xF6', 0x94}, {"ü", '\xFC', 0x81}, {"Ä", '\xC4', 0x8E},
        {"Ö", '\xD6', 0x99}, {"Ü", '\xDC', 0x9A}, {"ß", '\xDF', 0xE1}, {"é", '\xE9', 0x82},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(ansiToOem(c.ansi)), c.oem) << c.name;
        EXPECT_EQ(u8(oemToAnsi(static_cast<char>(c.oem))), u8(c.ansi)) << c.name;
    }
}

TEST(AnsiToOemTest, TextKeepsItsLengthAndMapsEachByte) {
    const std::string all = allBytes();
    const std::string oem = ansiToOem(all);
    // The loop below indexes both texts up to 255, so a shorter result has to end the test here.
    ASSERT_EQ(oem.size(), all.size());
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(oem[b], ansiToOem(all[b])) << hex(b);
    }
    // 0x84 has two meanings here: in the source it is a low quotation mark, which becomes '"',
    // while in the result it is the ä of code page 850.
    EXPECT_EQ(ansiToOem("K\xE4se \x84gut\x93"), "K\x84se \"gut\"");
}

TEST(AnsiToOemTest, AppendingKeepsWhatWasThere) {
    std::string out = "Zutaten: ";
    appendAnsiToOem(out, "K\xE4se");
    // Appending an empty text must change nothing; the text after it contains a NUL, which must
    // not end the appending.
    appendAnsiToOem(out, "");
    appendAnsiToOem(out, allBytes());
    EXPECT_EQ(out, "Zutaten: K\x84se" + ansiToOem(allBytes()));
}

// The code page 850 characters that Windows-1252 lacks, and their stand-ins.
struct OemLookAlike {
    int oem;
    char ansi;
};
constexpr std::array kOemLookAlikes{
    OemLookAlike{0xCD, '='}, OemLookAlike{0xC4, '-'},  // ═ ─
    OemLookAlike{0xB3, '|'}, OemLookAlike{0xBA, '|'},  // │ ║
    OemLookAlike{0xB4, '+'}, OemLookAlike{0xB9, '+'}, OemLookAlike{0xBB, '+'},
    OemLookAlike{0xBC, '+'}, OemLookAlike{0xBF, '+'}, OemLookAlike{0xC0, '+'},
    OemLookAlike{0xC1, '+'}, OemLookAlike{0xC2, '+'}, OemLookAlike{0xC3, '+'},
    OemLookAlike{0xC5, '+'}, OemLookAlike{0xC8, '+'}, OemLookAlike{0xC9, '+'},
    OemLookAlike{0xCA, '+'}, OemLookAlike{0xCB, '+'}, OemLookAlike{0xCC, '+'},
    OemLookAlike{0xCE, '+'}, OemLookAlike{0xD9, '+'}, OemLookAlike{0xDA, '+'},
    OemLookAlike{0xB0, '#'}, OemLookAlike{0xB1, '#'}, OemLookAlike{0xB2, '#'},  // ░ ▒ ▓
    OemLookAlike{0xDB, '#'}, OemLookAlike{0xDC, '#'}, OemLookAlike{0xDF, '#'},  // █ ▄ ▀
    OemLookAlike{0xFE, '#'},                                                    // ■
    OemLookAlike{0xD5, 'i'},                                                    // ı
    OemLookAlike{0xF2, '_'},                                                    // ‗
};

TEST(OemToAnsiTest, EveryByteMapsToTheSameCharacterOrItsLookAlike) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int o = 0; o < 256; ++o) {
        const char actual = oemToAnsi(static_cast<char>(o));
        // The flag is needed because a `continue` inside the inner loop would only move on to the
        // next row of the table.
        bool lookedAlike = false;
        for (const OemLookAlike& l : kOemLookAlikes) {
            if (l.oem == o) {
                EXPECT_EQ(actual, l.ansi) << "code page 850 byte " << hex(o);
                lookedAlike = true;
            }
        }
        if (lookedAlike) {
            continue;
        }
        const std::optional<char32_t> u = decode("CP850", o);
        ASSERT_TRUE(u) << hex(o);
        const std::optional<unsigned char> ansi = encode("CP1252", *u);
        // A byte without a row above must have an exact counterpart, so a row missing from the
        // table shows up here.
        ASSERT_TRUE(ansi) << "Windows-1252 holds the character of " << hex(o);
        EXPECT_EQ(u8(actual), *ansi) << "code page 850 byte " << hex(o);
    }
}

TEST(OemToAnsiTest, UndoesAnsiToOemForEveryCharacterBothSetsHold) {
    for (int a = 0; a < 256; ++a) {
        // A look-alike can't find its way back: 0x96 becomes '-', which returns as '-' and not as
        // 0x96.
        if (ansiLookAlike(a)) {
            continue;
        }
        EXPECT_EQ(u8(oemToAnsi(ansiToOem(static_cast<char>(a)))), a) << hex(a);
    }
    EXPECT_EQ(oemToAnsi("\xCD\xCD\xC4\x84"), "==-\xE4");
}

TEST(AnsiUpperTest, EveryByteAgreesWithUnicodeSimpleUpperCase) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int a = 0; a < 256; ++a) {
        // A byte keeps its value in two cases: it is undefined, or its upper case has no place in
        // Windows-1252. The second applies to µ, whose upper case is the Greek capital letter
        // U+039C.
        int expected = a;
        if (const std::optional<char32_t> u = decode("CP1252", a)) {
            // This maps one code point to one code point, so ß stays ß and does not become two
            // letters. ÿ goes from U+00FF to U+0178, which is byte 0x9F.
            const char32_t upper = static_cast<char32_t>(u_toupper(static_cast<UChar32>(*u)));
            if (const std::optional<unsigned char> b = encode("CP1252", upper)) {
                expected = *b;
            }
        }
        EXPECT_EQ(u8(ansiUpper(static_cast<char>(a))), expected) << hex(a);
    }
}

TEST(AnsiUpperTest, NamedLetters) {
    struct Case {
        const char* name;
        char lower;
        char upper;
    };
    // No single offset fits all letters: ä drops by 0x20 from 0xE4 to 0xC4, š by 0x10 from 0x9A to
    // 0x8A, and ÿ by 0x60 to 0x9F. The ÷ must stay because 0xF7 less 0x20 is 0xD7, the
    // multiplication sign.
    const Case cases[] = {
        {"a", 'a', 'A'},
        {"z", 'z', 'Z'},
        {"ä", '\xE4', '\xC4'},
        {"þ", '\xFE', '\xDE'},
        {"š", '\x9A', '\x8A'},
        {"œ", '\x9C', '\x8C'},
        {"ž", '\x9E', '\x8E'},
        {"ÿ", '\xFF', '\x9F'},
        {"ß stays", '\xDF', '\xDF'},
        {"µ stays", '\xB5', '\xB5'},
        {"÷ stays", '\xF7', '\xF7'},
        {"Ä stays", '\xC4', '\xC4'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansiUpper(c.lower), c.upper) << c.name;
    }
    EXPECT_EQ(ansiUpper("Stra\xDF"
                        "e m\xFC\xDFig"),
              "STRA\xDF"
              "E M\xDC\xDFIG");
}

TEST(UnicodeTest, EveryByteSurvivesTheRoundTrip) {
    for (int a = 0; a < 256; ++a) {
        // This includes the five undefined bytes, which come back because each takes the code
        // point of its own value: 0x81 is U+0081.
        const char32_t u = ansiToUnicode(static_cast<char>(a));
        char back = 0;
        ASSERT_TRUE(unicodeToAnsi(u, back)) << hex(a);
        EXPECT_EQ(u8(back), a) << hex(a);
    }
}

TEST(UnicodeTest, TextBecomesOneUtf16UnitPerByte) {
    const std::string all = allBytes();
    // One unit more than the text needs. ansiToUtf16 is given no size, so the caller must provide
    // a unit per byte, and the last '#' shows that neither a character nor a terminator is written
    // behind them.
    std::u16string units(all.size() + 1, u'#');
    ansiToUtf16(all, units.data());
    for (int a = 0; a < 256; ++a) {
        EXPECT_EQ(static_cast<char32_t>(units[a]), ansiToUnicode(all[a])) << hex(a);
    }
    EXPECT_EQ(units.back(), u'#') << "written past the text";
}

TEST(UnicodeTest, CodePointsAreThoseOfWindows1252AndC1ForUndefinedBytes) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int a = 0; a < 256; ++a) {
        const bool undefined =
            std::find(kUndefinedAnsi.begin(), kUndefinedAnsi.end(), a) != kUndefinedAnsi.end();
        // iconv refuses the undefined bytes, so their expected value is the byte itself: 0x81
        // gives U+0081, whereas 0x80 is decoded to U+20AC.
        const std::optional<char32_t> expected =
            undefined ? std::optional<char32_t>(static_cast<char32_t>(a)) : decode("CP1252", a);
        ASSERT_TRUE(expected) << hex(a);
        EXPECT_EQ(ansiToUnicode(static_cast<char>(a)), *expected) << hex(a);
    }
}

TEST(UnicodeTest, RefusesCodePointsWindows1252CannotHold) {
    // U+0080 and U+009F are refused because the bytes 0x80 and 0x9F stand for € and Ÿ. The others
    // are the first value above a byte, a box line, the neighbour of €, a surrogate, a code point
    // beyond 16 bits and the first one beyond Unicode.
    for (const char32_t u :
         {char32_t{0x80}, char32_t{0x9F}, char32_t{0x100}, char32_t{0x2550}, char32_t{0x20AD},
          char32_t{0xD800}, char32_t{0x1F34E}, char32_t{0x110000}}) {
        char out = 'x';
        EXPECT_FALSE(unicodeToAnsi(u, out)) << "U+" << std::hex << static_cast<unsigned>(u);
    }
}

TEST(Utf8Test, AllBytesRoundTrip) {
    const std::string all = allBytes();
    const std::string utf8 = ansiToUtf8(all);
    std::string back;
    ASSERT_TRUE(utf8ToAnsi(utf8, back));
    EXPECT_EQ(back, all);
}

TEST(Utf8Test, NamedTexts) {
    struct Case {
        const char* ansi;
        const char* utf8;
    };
    // A character takes one to three bytes: € needs three as U+20AC, while the undefined 0x81
    // needs two as U+0081.
    const Case cases[] = {
        {"K\xE4se", "K\xC3\xA4se"},
        {"Stra\xDF"
         "e",
         "Stra\xC3\x9F"
         "e"},
        {"\x80", "\xE2\x82\xAC"},
        {"\x84Zitat\x93", "\xE2\x80\x9EZitat\xE2\x80\x9C"},
        {"\x81", "\xC2\x81"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansiToUtf8(c.ansi), c.utf8) << c.utf8;
        std::string back;
        EXPECT_TRUE(utf8ToAnsi(c.utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.ansi) << c.utf8;
    }
}

// Runs of ASCII go across eight bytes at a time: every text of up to 24
// bytes with one other character at any place, or none, comes out as its
// characters converted one by one, from each of the conversions.
TEST(CharsetTest, ACharacterAtAnyPlaceAmongAsciiRuns) {
    using Whole = std::string (*)(std::string_view);
    using Append = std::function<void(std::string&, std::string_view)>;
    // Each row pairs a conversion that returns a new text with one that appends to an existing
    // text; both must agree on the same input.
    struct Case {
        const char* name;
        Whole whole;
        Append append;
    };
    // The conversions into a buffer of three bytes per character.
    const auto inBuffer = [](char* (*convert)(std::string_view, char*)) {
        // Gives a conversion that writes to a buffer and returns its end the shape of an appending
        // one. `convert` is captured by value, since the outer call has ended when the result is
        // used. For an empty text the end is the start, and nothing is appended.
        return [convert](std::string& out, std::string_view text) {
            std::string buffer(3 * text.size(), '?');
            const char* end = convert(text, buffer.data());
            out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
        };
    };
    using Buffered = char* (*)(std::string_view, char*);
    // The cast picks the overload that writes to a buffer; the bare name would be ambiguous, as
    // another one returns a string.
    const std::function<void(std::string&, std::string_view)> ansiBuffered =
        inBuffer(static_cast<Buffered>(ansiToUtf8));
    const std::function<void(std::string&, std::string_view)> oemBuffered =
        inBuffer(static_cast<Buffered>(oemToUtf8));
    const Case cases[] = {
        {"ansi to utf-8", static_cast<Whole>(ansiToUtf8), appendAnsiToUtf8},
        {"ansi to utf-8 in a buffer", static_cast<Whole>(ansiToUtf8), ansiBuffered},
        {"oem to utf-8 in a buffer", static_cast<Whole>(oemToUtf8), oemBuffered},
        {"ansi to oem", static_cast<Whole>(ansiToOem), appendAnsiToOem},
    };
    for (const Case& c : cases) {
        // 24 bytes make three runs of eight, so the other character meets every position in a
        // first, middle and last run, and lengths such as 13 leave a remainder of ASCII.
        for (std::size_t length = 0; length <= 24; ++length) {
            // The last value, `at` equal to `length`, is the case without another character; for
            // length 0 it is the only one.
            for (std::size_t at = 0; at <= length; ++at) {
                // All five have the high bit set, but they don't grow alike: from Windows-1252 to
                // UTF-8, 0x80 becomes three bytes and 0xE4 two.
                for (const char other : {'\x80', '\xE4', '\x81', '\xCD', '\xFF'}) {
                    std::string text(length, 'k');
                    std::string expected(length, 'k');
                    if (at < length) {
                        text[at] = other;
                        // Only the one byte is converted, on its own, and the ASCII around it is
                        // copied: for length 10 and place 3 that is three k, the converted byte
                        // and six k.
                        expected = std::string(at, 'k') + c.whole(std::string_view(&other, 1)) +
                                   std::string(length - at - 1, 'k');
                    }
                    const std::string trace = std::string(c.name) + ", length " +
                                              std::to_string(length) + " at " + std::to_string(at);
                    EXPECT_EQ(c.whole(text), expected) << trace;
                    // The text in front must survive, and it makes the output start behind
                    // existing bytes.
                    std::string appended = "vor ";
                    c.append(appended, text);
                    EXPECT_EQ(appended, "vor " + expected) << trace;
                }
            }
        }
    }
}

TEST(Utf8Test, RefusesInvalidOrUnholdableText) {
    struct Case {
        const char* name;
        std::string utf8;
    };
    // The overlong rows hold ASCII in too many bytes: C0 AF is '/', and E0 81 A4 is 'd'. ED A0 80
    // would be U+D800 and F4 90 80 80 would be U+110000. The last three rows are valid UTF-8,
    // refused because Windows-1252 lacks their characters.
    const Case cases[] = {
        {"truncated two-byte sequence", "K\xC3"},
        {"truncated three-byte sequence", "\xE2\x82"},
        {"truncated four-byte sequence", "\xF0\x9F\x8D"},
        {"stray continuation byte",
         "a\x80"
         "b"},
        {"lead byte without continuation", "\xC3(x"},
        {"invalid lead byte", "\xFF"},
        {"overlong NUL", std::string("a\xC0\x80"
                                     "b")},
        {"overlong slash", "..\xC0\xAF.."},
        {"overlong three-byte", "\xE0\x81\xA4"},
        {"overlong four-byte", "\xF0\x80\x81\xA4"},
        {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"emoji", "\xF0\x9F\x8D\x8E"},
        {"box drawing", "\xE2\x95\x90"},
    };
    for (const Case& c : cases) {
        std::string out = "unchanged";
        EXPECT_FALSE(utf8ToAnsi(c.utf8, out)) << c.name;
        // A refusal must leave the output as it was, even when a good part came first, like the K
        // before the truncated sequence.
        EXPECT_EQ(out, "unchanged") << c.name;
    }
}

TEST(OemToUtf8Test, EveryByteIsItsCodePage850Character) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int o = 0; o < 256; ++o) {
        const std::optional<char32_t> u = decode("CP850", o);
        // Unlike Windows-1252, code page 850 defines all 256 bytes, so an empty result is a
        // failure here.
        ASSERT_TRUE(u) << hex(o);
        EXPECT_EQ(oemToUnicode(static_cast<char>(o)), *u) << hex(o);
    }
    // The lines come out as real box characters, not as the '=' and '-' that oemToAnsi puts in
    // their place, and the line end passes unchanged.
    EXPECT_EQ(oemToUtf8("\x84\xCD\xCD\xC4\r\n"),
              "\xC3\xA4\xE2\x95\x90\xE2\x95\x90\xE2\x94\x80\r\n");  // ä══─
}

TEST(Dos437ToUtf8Test, EveryByteIsItsCodePage437Character) {
    if (!iconvHasTheCodePages()) {
        GTEST_SKIP() << kWithoutIconv;
    }
    for (int d = 0; d < 256; ++d) {
        const std::optional<char32_t> u = decode("CP437", d);
        // Code page 437 has no undefined byte either, so every value must decode.
        ASSERT_TRUE(u) << hex(d);
        EXPECT_EQ(dos437ToUnicode(static_cast<char>(d)), *u) << hex(d);
    }
    // Where 850 has "ı", "Ë" and "Ó": corners of mixed lines and a Greek letter.
    EXPECT_EQ(dos437ToUtf8("\x84\xD5\xD3\xE0\r\n"),
              "\xC3\xA4\xE2\x95\x92\xE2\x95\x99\xCE\xB1\r\n");  // ä╒╙α
}

}  // namespace
}  // namespace rezepta
