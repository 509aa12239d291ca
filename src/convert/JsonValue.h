#pragma once

// JSON values as the readers of the exchange formats walk them, parsed from
// a text without a copy of it: a string without escapes views the text, and
// every value of one document lives in one arena. The grammar is RFC 8259,
// exactly what nlohmann's parser takes: UTF-8 only, no comments, no
// trailing commas, a leading byte order mark skipped. A number is kept as
// nlohmann keeps it: a non-negative integer that fits 64 bits unsigned, a
// negative one that fits signed, anything else a double.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rezepta::convert {

struct JsonMember;

class JsonValue {
public:
    enum class Kind : std::uint8_t {
        Null,
        Boolean,
        Unsigned,
        Integer,
        Float,
        String,
        Array,
        Object
    };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isUnsigned() const { return kind_ == Kind::Unsigned; }

    // REQUIRES: isString().
    std::string_view string() const { return {static_cast<const char*>(data_), size_}; }
    // REQUIRES: isUnsigned().
    std::uint64_t unsignedNumber() const { return number_.whole; }
    // The elements of an array in their order; empty for any other kind.
    std::span<const JsonValue> items() const;
    // The members of an object in their order (a key may come twice);
    // empty for any other kind.
    std::span<const JsonMember> members() const;
    // The number of elements or members; 0 for a scalar.
    std::size_t size() const { return isArray() || isObject() ? size_ : 0; }
    // The value of the last member named `key`, as a parser that keeps one
    // value per key ends up with; nullptr when there is none or this is no
    // object.
    const JsonValue* find(std::string_view key) const;
    // A scalar that is no string as JSON writes it: "true", "42", "1.5".
    // REQUIRES: Boolean or a number.
    std::string scalarText() const;

private:
    friend class JsonParser;

    union Number {
        bool boolean;
        std::uint64_t whole;       // Unsigned
        std::int64_t signedWhole;  // Integer
        double real;               // Float
    };

    Kind kind_ = Kind::Null;
    Number number_{};
    const void* data_ = nullptr;  // the characters, elements or members
    std::size_t size_ = 0;
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// Parses the JSON document `text`. When it is an array, `onValue` is called
// with each element as soon as that is complete, and what it holds is freed
// afterwards; otherwise once with the whole document. Every value handed on
// lives only during the call. Returns false as soon as the text is found to
// be no JSON, a number is beyond a double, or arrays and objects nest more
// than `maxDepth` levels deep: the elements handed on before stay handed on.
bool parseJson(std::string_view text, std::size_t maxDepth,
               const std::function<void(const JsonValue&)>& onValue);

}  // namespace rezepta::convert
