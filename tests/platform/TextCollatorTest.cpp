/*
 * Checks how TextCollator orders Windows-1252 texts and how it picks its locale. A table of cases
 * fixes the expected German order by hand, and a broad cross-check then compares many pairs of
 * texts with ICU's own answer for their UTF-16 form, both through compare and through compareUtf8
 * on converted texts. The remaining tests show that the locale changes the order and that the
 * default locale is derived from LC_ALL, LC_COLLATE and LANG, which a scope guard sets and
 * restores because they belong to the whole process.
 */
#include "platform/TextCollator.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Charset.h"

namespace rezepta {
namespace {

// Reduces a comparison result to -1, 0 or 1, so that tests rely on its direction and not its size.
int sign(int x) {
    return (x > 0) - (x < 0);
}

struct OrderCase {
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::string a;
    std::string b;
    // When false, texts that differ only in case compare equal; accents still count.
    bool caseSensitive;
    int expected;  // sign of compare(a, b)
};

class GermanOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    // Opened at the first case that runs and then shared by the rest, since googletest builds a
    // new fixture object for each case.
    static const TextCollator& collator() {
        static const TextCollator german("de_DE");
        return german;
    }
};

TEST_P(GermanOrderTest, ComparesBothWays) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(sign(collator().compare(c.a, c.b, c.caseSensitive)), c.expected);
    // Swapping the texts must flip the sign, and equal texts stay at 0. This catches a comparison
    // that treats its two sides differently.
    EXPECT_EQ(sign(collator().compare(c.b, c.a, c.caseSensitive)), -c.expected);
}

// Longer than the 255 characters that TextCollatorAllocationTest expects to be compared without
// allocating, so cases built on it cover the handling of long texts.
const std::string kLongPrefix(300, 'k');

// Several rows would come out differently by plain byte value: "apfel" starts with 61 and "Birne"
// with 42, yet apfel must come first. "Apfelmus\xE4" has its umlaut as the ninth byte, just past
// one run of eight. The literal "Stra\xDF" is split before the "e" because a hex escape takes in
// every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GermanOrderTest,
    ::testing::Values(
        OrderCase{"CaseIgnored", "apfel", "Apfel", false, 0},
        OrderCase{"LowerCaseFirst", "apfel", "Apfel", true, -1},
        OrderCase{"UmlautCaseIgnored", "\xE4pfel", "\xC4pfel", false, 0},
        OrderCase{"UmlautAfterPlainLetter", "Apfel", "\xC4pfel", false, -1},
        OrderCase{"UmlautBeforeNextLetter", "\xC4pfel", "Birne", false, -1},
        OrderCase{"UmlautBeforeNextLetterCaseSensitive", "\xC4pfel", "Birne", true, -1},
        OrderCase{"LanguageNotByteOrder", "apfel", "Birne", true, -1},
        OrderCase{"LowerUmlautBeforeUpperLetter", "\xE4pfel", "Birne", true, -1},
        OrderCase{"SharpSBeforeT",
                  "Stra\xDF"
                  "e",
                  "Strate", false, -1},
        OrderCase{"PrefixFirst", "Apfel", "Apfelkuchen", false, -1},
        OrderCase{"EmptyFirst", "", "a", true, -1},
        OrderCase{"EqualTexts", "Kartoffelsuppe", "Kartoffelsuppe", true, 0},
        OrderCase{"LongTextsCaseIgnored", kLongPrefix + "a", kLongPrefix + "A", false, 0},
        OrderCase{"LongTextsDifferAtTheEnd", kLongPrefix + "b", kLongPrefix + "a", true, 1},
        OrderCase{"LongUmlautTextAgainstShortOne", kLongPrefix + "\xE4", "l", true, -1},
        OrderCase{"UndefinedBytesCompare", "\x81", "\x81", true, 0},
        // Runs of ASCII are converted eight bytes at a time: an umlaut
        // anywhere, inside the first eight bytes, past them or in the last
        // few, is seen.
        OrderCase{"UmlautAmongLaterBytesBeforeNextLetter", "Kartoffelsuppe mit K\xE4se",
                  "Kartoffelsuppe mit Kbse", false, -1},
        OrderCase{"UmlautInTheLastBytesBeforeNextLetter", "Apfelmus\xE4", "Apfelmusb", true, -1},
        OrderCase{"AsciiAgainstUmlautText", "Kartoffelsuppe mit Kbse", "Kartoffelsuppe mit K\xE4se",
                  true, 1}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// ICU's own comparison of the texts' UTF-16, decoded here byte by byte.
int icuUtf16Order(UCollator* collator, std::string_view a, std::string_view b) {
    // One byte gives exactly one UTF-16 unit, as no Windows-1252 character needs a surrogate pair.
    const auto utf16 = [](std::string_view text) {
        std::u16string out;
        for (const char c : text) {
            out += static_cast<char16_t>(ansiToUnicode(c));
        }
        return out;
    };
    const std::u16string x = utf16(a);
    const std::u16string y = utf16(b);
    // Lengths are passed explicitly, so ICU does not look for a terminator. The casts bridge
    // char16_t and UChar, which ICU can be configured to define as another 16-bit type.
    const UCollationResult r = ucol_strcoll(
        collator, reinterpret_cast<const UChar*>(x.data()), static_cast<int32_t>(x.size()),
        reinterpret_cast<const UChar*>(y.data()), static_cast<int32_t>(y.size()));
    // Mapped to the same -1, 0 and 1 that sign() gives, so the two can be compared directly.
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// The collator compares UTF-8, converted from Windows-1252 with runs of
// ASCII copied eight bytes at a time, and a sort compares the UTF-8 forms
// it made once.
// Both give ICU's order of the texts' UTF-16, for every byte alone and in
// words, at both strengths and in locales that order umlauts differently.
TEST(TextCollatorTest, OrdersAsIcuOrdersTheUtf16OfTheTexts) {
    // Chosen for near misses: pairs that differ only in case or in an accent, sharp s against ss,
    // and the single character 9C against the two letters oe.
    std::vector<std::string> texts{"",
                                   "apfel",
                                   "Apfel",
                                   "\xC4pfel",
                                   "\xE4pfel",
                                   "Apfelkuchen mit Sahne",
                                   "Apfelkuchen mit Sahn\xE9",
                                   "Stra\xDF"
                                   "e",
                                   "Strasse",
                                   "STRASSE",
                                   "\xD6l",
                                   "Ol",
                                   "\x9C"
                                   "uvre",
                                   "oeuvre",
                                   "Zucker",
                                   "\x80 5",
                                   "Kartoffelsuppe mit K\xE4se und Speck"};
    // An umlaut at every place of the first two words of eight bytes.
    for (std::size_t at = 0; at < 17; ++at) {
        // With at = 7 the umlaut is the last byte of the first eight, with at = 8 the first of the
        // next eight, and with at = 16 the first byte after both.
        texts.push_back(std::string(at, 'k') + "\xE4k");
        // The partner has a plain b in the same place. German puts the umlaut before b and Swedish
        // after it, so an umlaut that is misread or skipped shows up as a wrong order.
        texts.push_back(std::string(at, 'k') + "bk");
    }
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. Byte 0 is left out.
    for (int b = 1; b < 256; ++b) {
        texts.emplace_back(1, static_cast<char>(b));
    }
    for (const char* locale : {"de_DE", "sv_SE", ""}) {
        const TextCollator collator(locale);
        for (const bool caseSensitive : {true, false}) {
            UErrorCode status = U_ZERO_ERROR;
            // Opened anew for each strength and closed by the unique_ptr, also when an ASSERT
            // returns from the middle of the loops.
            const std::unique_ptr<UCollator, decltype(&ucol_close)> icu(ucol_open(locale, &status),
                                                                        &ucol_close);
            ASSERT_TRUE(U_SUCCESS(status)) << locale;
            // Secondary strength ignores case but still tells a from an umlaut; tertiary strength
            // tells case apart too. This is the ICU counterpart of the caseSensitive flag.
            ucol_setStrength(icu.get(), caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
            for (const std::string& a : texts) {
                // Converted once per outer text and reused for the whole inner loop, the way a
                // sort reuses the forms it has made.
                const std::string formA = ansiToUtf8(a);
                for (const std::string& b : texts) {
                    const int expected = icuUtf16Order(icu.get(), a, b);
                    // ASSERT stops at the first mismatch. The list holds 17 + 34 + 255 = 306
                    // texts, which makes 93636 pairs for each locale and strength, so carrying on
                    // after an error could flood the output.
                    ASSERT_EQ(sign(collator.compare(a, b, caseSensitive)), expected)
                        << locale << (caseSensitive ? " case " : " nocase ") << a << " / " << b;
                    // Held to the same expected value as compare, so sorting by prepared forms
                    // cannot disagree with comparing the texts directly.
                    ASSERT_EQ(sign(collator.compareUtf8(formA, ansiToUtf8(b), caseSensitive)),
                              expected)
                        << locale << (caseSensitive ? " case " : " nocase ") << a << " / " << b;
                }
            }
        }
    }
}

TEST(TextCollatorTest, LocaleDecidesTheOrder) {
    const TextCollator swedish("sv_SE");
    const TextCollator german("de_DE");
    // The same two texts get opposite answers within one process, so the order follows the locale
    // given to each collator and not a global setting.
    EXPECT_GT(swedish.compare("\xC4pfel", "Zucker", false), 0);
    EXPECT_LT(german.compare("\xC4pfel", "Zucker", false), 0);
}

// Sets or unsets the locale variables for its lifetime.
class ScopedLocaleEnv {
public:
    // All three variables are taken over, with nullptr meaning unset, so that nothing from the
    // environment of whoever runs the test can influence the result.
    ScopedLocaleEnv(const char* all, const char* collate, const char* lang) {
        set("LC_ALL", all, 0);
        set("LC_COLLATE", collate, 1);
        set("LANG", lang, 2);
    }
    ~ScopedLocaleEnv() {
        // The order must match the indexes the constructor passes to set(), or a value would be
        // restored to the wrong variable.
        const char* names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
        for (int i = 0; i < 3; ++i) {
            if (previous_[i]) {
                ::setenv(names[i], previous_[i]->c_str(), 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
    }

private:
    void set(const char* name, const char* value, int i) {
        // Copied before the change below, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) {
            previous_[i] = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // One slot per variable; an empty slot means it was not set before and must be unset again.
    std::optional<std::string> previous_[3];
};

TEST(TextCollatorTest, UserCollationLocaleComesFromTheEnvironment) {
    struct Case {
        const char* all;
        const char* collate;
        const char* lang;
        // The bare language and region: "de_AT.UTF-8@euro" loses its encoding and modifier and
        // becomes "de_AT". The first row shows LC_ALL winning over the other two. LC_ALL=C also
        // wins over LC_COLLATE=de_DE.UTF-8, so that row must not answer de_DE.
        const char* expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "sv_SE.UTF-8", "fr_FR.UTF-8", "de_DE"},
        {nullptr, "de_AT.UTF-8@euro", "fr_FR.UTF-8", "de_AT"},
        {"", "", "sv_SE.UTF-8", "sv_SE"},
        {nullptr, nullptr, "de_CH", "de_CH"},
        {"C", "de_DE.UTF-8", nullptr, ""},
        {"POSIX", nullptr, nullptr, ""},
        {"C.UTF-8", nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        const ScopedLocaleEnv env(c.all, c.collate, c.lang);
        EXPECT_EQ(TextCollator::userCollationLocale(), c.expected)
            << "LC_ALL=" << (c.all ? c.all : "(unset)")
            << " LC_COLLATE=" << (c.collate ? c.collate : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST(TextCollatorTest, DefaultIsTheUsersCollationLocale) {
    // Must come before the collator, whose default constructor takes its locale from these
    // variables.
    const ScopedLocaleEnv env("sv_SE.UTF-8", nullptr, nullptr);
    const TextCollator user;
    // Greater than zero is the Swedish answer; a collator that had fallen back to German would
    // give less than zero.
    EXPECT_GT(user.compare("\xC4pfel", "Zucker", false), 0);
}

}  // namespace
}  // namespace rezepta
