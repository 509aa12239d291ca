/*
 * Tests parseJson against nlohmann's parser, which serves as the reference. parses gives only the
 * verdict on a text, while parsed also rebuilds a document through documentOf, so that both
 * results can be compared with ==. Since parseJson hands values to a callback and splits an
 * outermost array into its elements, parsed has to put them together again first. The later tests
 * pin down what comparing documents doesn't show, such as the order of the callbacks and the depth
 * limit.
 */
#include "convert/JsonValue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rezepta::convert {
namespace {

using Json = nlohmann::ordered_json;

// The value as nlohmann's document would hold it: a key that comes twice
// keeps its first place and its last value.
Json documentOf(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Null:
            return nullptr;
        case JsonValue::Kind::String:
            return std::string(v.string());
        case JsonValue::Kind::Array: {
            Json array = Json::array();
            for (const JsonValue& item : v.items()) {
                array.push_back(documentOf(item));
            }
            return array;
        }
        case JsonValue::Kind::Object: {
            Json object = Json::object();
            for (const JsonMember& member : v.members()) {
                object[std::string(member.key)] = documentOf(member.value);
            }
            return object;
        }
        // Numbers and booleans go through their text. nlohmann's == takes 4 and 4.0 as equal, so a
        // wrong number kind would pass unseen here; NumbersKeepTheKindNlohmannGivesThem checks the
        // kinds directly.
        default:
            return Json::parse(v.scalarText());
    }
}

bool parses(std::string_view text, std::size_t maxDepth = 64) {
    return parseJson(text, maxDepth, [](const JsonValue&) {});
}

// What parseJson hands on, put together as one document: the elements of
// an array in their order, or the one value. REQUIRES: the text is JSON.
Json parsed(std::string_view text) {
    std::vector<Json> handed;
    EXPECT_TRUE(parseJson(text, 64, [&](const JsonValue& v) { handed.push_back(documentOf(v)); }))
        << text;
    // The callbacks alone can't tell an array from a single value: "[1]" and "1" both hand on just
    // 1, and "[]" hands on nothing. nlohmann's reading of the text decides, and it throws on text
    // that isn't JSON.
    if (Json::parse(text).is_array()) {
        Json array = Json::array();
        for (Json& element : handed) {
            array.push_back(std::move(element));
        }
        return array;
    }
    EXPECT_EQ(handed.size(), 1u) << text;
    // front() on an empty vector is undefined, so after a failed count the result is a null
    // document.
    return handed.empty() ? Json() : handed.front();
}

// Texts at the edges of the grammar, each parsed by both parsers: they must
// agree on every one, and on what it holds.
TEST(JsonValueTest, TakesExactlyWhatNlohmannTakes) {
    // The entry with a NUL byte states its length, 5, because a string built from the bare literal
    // would end at the NUL. 18446744073709551615 is the largest unsigned 64-bit value and
    // -9223372036854775808 the smallest signed one; the entry after each lies one beyond it.
    const std::vector<std::string> texts{
        "{}",
        "[]",
        " \t\r\n{ } ",
        "\"\"",
        "0",
        "-0",
        "-0.0",
        "01",
        "1.",
        ".5",
        "1e5",
        "1E+5",
        "1e-5",
        "1e",
        "-",
        "+1",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e999",
        "-1e999",
        std::string(400, '9'),
        "1e-400",
        "true",
        "tru",
        "nul",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{\"a\":1 \"b\":2}",
        "[1] [2]",
        "[1]x",
        "",
        "   ",
        "\"\\u00e4\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"\\u12\"",
        "\"\\uGGGG\"",
        "\"\\x\"",
        "\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"",
        "\"\\u0000\"",
        std::string("\"a\0b\"", 5),
        "\"\x1F\"",
        "\"\x7F\"",
        "\"\xC3\xA4\"",
        "\"\xC3\"",
        "\"\xC0\x80\"",
        "\"\xE0\x80\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF0\x9F\x98\x80\"",
        "\"\xFF\"",
        "\xEF\xBB\xBF[1]",
        "\xEF\xBB[1]",
        "[1]\xEF\xBB\xBF",
        "// x\n[1]",
        "{\"a\":1,\"a\":2,\"b\":[true,false,null]}",
        "[\"unterminated]",
        // Strings longer than a word of eight bytes, with what ends the
        // plain run at each place.
        "\"abcdefghijklmnop\"",
        "\"abcdefghijklmno\\\"q\"",
        "\"abcdefgh\x01ijkl\"",
        "\"abcdefghijklmno\xC3\xA4\"",
        "\"abcdefghijklmno\xC3\"",
        "\"abcdefghijklmnop",
        "\"abcdefg\"",
        "[\"abcdefghijkl\",\"mnopqrstuvwxyz0123\"]",
    };
    for (const std::string& text : texts) {
        const bool nlohmannTakes = Json::accept(text);
        EXPECT_EQ(parses(text), nlohmannTakes) << text;
        if (nlohmannTakes) {
            EXPECT_EQ(parsed(text), Json::parse(text)) << text;
        }
    }
}

// Every text one byte away from a document that uses all of the grammar:
// a byte left out, another put in its place, or one more put before it.
TEST(JsonValueTest, AgreesWithNlohmannOnEveryTextOneByteAway) {
    const std::string document =
        "{\"a\":[1,-2,3.5e2,true,false,null],\"s\":\"x\\u00e4\\ud83d\\ude00\\n\\\"\xC3\xA4\","
        "\"k\":{\"\":\"\"},\"n\":-0.25E-3}";
    ASSERT_TRUE(Json::accept(document));
    // The literal is split before the "a" because a hex escape takes every hex digit that follows,
    // and "\xFFa" would be read as one escape.
    const std::string bytes =
        "\"\\{}[],: 0-e.u\x01\x80\xC3\xFF"
        "a";
    std::vector<std::string> texts;
    // i runs up to the size itself so that a byte is also put after the last one. Leaving out and
    // replacing stop one earlier: there substr(i + 1) would start past the end and throw.
    for (std::size_t i = 0; i <= document.size(); ++i) {
        if (i < document.size()) {
            texts.push_back(document.substr(0, i) + document.substr(i + 1));
        }
        for (const char b : bytes) {
            texts.push_back(document.substr(0, i) + b + document.substr(i));
            if (i < document.size()) {
                texts.push_back(document.substr(0, i) + b + document.substr(i + 1));
            }
        }
    }
    for (const std::string& text : texts) {
        const bool nlohmannTakes = Json::accept(text);
        ASSERT_EQ(parses(text), nlohmannTakes) << text;
        if (nlohmannTakes) {
            ASSERT_EQ(parsed(text), Json::parse(text)) << text;
        }
    }
}

TEST(JsonValueTest, NumbersKeepTheKindNlohmannGivesThem) {
    struct Case {
        const char* text;
        JsonValue::Kind kind;
        const char* written;
    };
    // 18446744073709551616 is 2 to the 64th, one too many for an unsigned 64-bit integer, so it
    // becomes a Float and is written with its rounded digits. "-0" counts as an Integer for its
    // sign, but loses the sign when written.
    const Case cases[] = {
        {"4", JsonValue::Kind::Unsigned, "4"},
        {"-4", JsonValue::Kind::Integer, "-4"},
        {"-0", JsonValue::Kind::Integer, "0"},
        {"4.0", JsonValue::Kind::Float, "4.0"},
        {"1e2", JsonValue::Kind::Float, "100.0"},
        {"18446744073709551616", JsonValue::Kind::Float, "1.8446744073709552e+19"},
        {"1e-400", JsonValue::Kind::Float, "0.0"},
        {"true", JsonValue::Kind::Boolean, "true"},
    };
    for (const Case& c : cases) {
        // Stays empty if the callback never runs, and then equals no kind in the table.
        std::optional<JsonValue::Kind> kind;
        std::string written;
        ASSERT_TRUE(parseJson(c.text, 64, [&](const JsonValue& v) {
            kind = v.kind();
            written = v.scalarText();
        })) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(written, c.written) << c.text;
        // Holds the table itself against nlohmann, so that a wrong entry in "written" can't pass.
        EXPECT_EQ(written, Json::parse(c.text).dump()) << c.text;
    }
}

TEST(JsonValueTest, AnArraysElementsAreHandedOnOneByOne) {
    // Only the outermost array is taken apart: [3] arrives whole, as does the array inside the
    // object further down.
    std::vector<std::string> seen;
    ASSERT_TRUE(parseJson("[{\"a\":\"\\u00e4\"}, 2, [3], \"x\"]", 64,
                          [&](const JsonValue& v) { seen.push_back(documentOf(v).dump()); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"{\"a\":\"\xC3\xA4\"}", "2", "[3]", "\"x\""}));
    seen.clear();
    ASSERT_TRUE(parseJson("{\"a\":[1]}", 64,
                          [&](const JsonValue& v) { seen.push_back(documentOf(v).dump()); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"{\"a\":[1]}"}));
    seen.clear();
    // Elements go out while the text is still being read, so a caller has already received 1 and 2
    // when false comes back. It must be ready to discard them.
    EXPECT_FALSE(parseJson("[1, 2, x]", 64,
                           [&](const JsonValue& v) { seen.push_back(documentOf(v).dump()); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"})) << "those before the fault";
}

TEST(JsonValueTest, FindsTheLastMemberOfAKey) {
    const JsonValue* found = nullptr;
    std::string value;
    ASSERT_TRUE(parseJson("{\"a\":1,\"b\":2,\"a\":\"zwei\"}", 64, [&](const JsonValue& v) {
        // members() keeps all three entries, both "a" included, and find picks the later one. Had
        // it picked the first, the number 1 would fail isString and leave value empty.
        found = v.find("a");
        value = found != nullptr && found->isString() ? std::string(found->string()) : "";
        EXPECT_EQ(v.find("c"), nullptr);
        EXPECT_EQ(v.members().size(), 3u);
    }));
    EXPECT_EQ(value, "zwei");
}

TEST(JsonValueTest, NestingIsBoundedByTheDepthGiven) {
    // Even levels are arrays and odd ones objects, so both kinds count towards the depth:
    // nested(2) gives [{"k":0}]. The closing loop runs backwards to match the innermost bracket
    // first.
    const auto nested = [](std::size_t levels) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i) {
            text += i % 2 == 0 ? "[" : "{\"k\":";
        }
        text += "0";
        for (std::size_t i = levels; i-- > 0;) {
            text += i % 2 == 0 ? "]" : "}";
        }
        return text;
    };
    for (const std::size_t levels : {1u, 2u, 63u, 64u}) {
        EXPECT_TRUE(parses(nested(levels))) << levels;
    }
    // 65 is the first depth above the default limit of 64. The far larger one must be refused by
    // the same limit, without using up the stack.
    for (const std::size_t levels : {65u, 100'000u}) {
        EXPECT_FALSE(parses(nested(levels))) << levels;
    }
    // The outermost array counts as level one and the 0 in the middle adds none, so three levels
    // just fit a limit of 3.
    EXPECT_TRUE(parses(nested(3), 3));
    EXPECT_FALSE(parses(nested(4), 3));
}

}  // namespace
}  // namespace rezepta::convert
