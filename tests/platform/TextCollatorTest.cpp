#include "platform/TextCollator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace rezepta {
namespace {

int sign(int x) {
    return (x > 0) - (x < 0);
}

struct OrderCase {
    const char* name;
    std::string a;
    std::string b;
    bool caseSensitive;
    int expected;  // sign of compare(a, b)
};

class GermanOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    static const TextCollator& collator() {
        static const TextCollator german("de_DE");
        return german;
    }
};

TEST_P(GermanOrderTest, ComparesBothWays) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(sign(collator().compare(c.a, c.b, c.caseSensitive)), c.expected);
    EXPECT_EQ(sign(collator().compare(c.b, c.a, c.caseSensitive)), -c.expected);
}

const std::string kLongPrefix(300, 'k');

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
        OrderCase{"UndefinedBytesCompare", "\x81", "\x81", true, 0},
        // ASCII texts take a way of their own: an umlaut anywhere, inside
        // the first eight bytes, past them or in the last few, is seen.
        OrderCase{"UmlautAmongLaterBytesBeforeNextLetter", "Kartoffelsuppe mit K\xE4se",
                  "Kartoffelsuppe mit Kbse", false, -1},
        OrderCase{"UmlautInTheLastBytesBeforeNextLetter", "Apfelmus\xE4", "Apfelmusb", true, -1},
        OrderCase{"AsciiAgainstUmlautText", "Kartoffelsuppe mit Kbse", "Kartoffelsuppe mit K\xE4se",
                  true, 1}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(TextCollatorTest, LocaleDecidesTheOrder) {
    const TextCollator swedish("sv_SE");
    const TextCollator german("de_DE");
    EXPECT_GT(swedish.compare("\xC4pfel", "Zucker", false), 0);
    EXPECT_LT(german.compare("\xC4pfel", "Zucker", false), 0);
}

// Sets or unsets the locale variables for its lifetime.
class ScopedLocaleEnv {
public:
    ScopedLocaleEnv(const char* all, const char* collate, const char* lang) {
        set("LC_ALL", all, 0);
        set("LC_COLLATE", collate, 1);
        set("LANG", lang, 2);
    }
    ~ScopedLocaleEnv() {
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
        if (const char* old = std::getenv(name)) {
            previous_[i] = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> previous_[3];
};

TEST(TextCollatorTest, UserCollationLocaleComesFromTheEnvironment) {
    struct Case {
        const char* all;
        const char* collate;
        const char* lang;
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
    const ScopedLocaleEnv env("sv_SE.UTF-8", nullptr, nullptr);
    const TextCollator user;
    EXPECT_GT(user.compare("\xC4pfel", "Zucker", false), 0);
}

}  // namespace
}  // namespace rezepta
