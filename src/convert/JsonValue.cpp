#include "convert/JsonValue.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <memory_resource>
#include <vector>

#include "convert/ByteScan.h"
#include "convert/UnicodeText.h"

namespace rezepta::convert {

std::span<const JsonValue> JsonValue::items() const {
    return isArray() ? std::span(static_cast<const JsonValue*>(data_), size_)
                     : std::span<const JsonValue>();
}

std::span<const JsonMember> JsonValue::members() const {
    return isObject() ? std::span(static_cast<const JsonMember*>(data_), size_)
                      : std::span<const JsonMember>();
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const std::span<const JsonMember> all = members();
    for (std::size_t i = all.size(); i-- > 0;) {
        if (all[i].key == key) {
            return &all[i].value;
        }
    }
    return nullptr;
}

std::string JsonValue::scalarText() const {
    // nlohmann's dump(), whose shortest round-trip form of a double is what
    // the writers of JSON put there too.
    switch (kind_) {
        case Kind::Boolean:
            return number_.boolean ? "true" : "false";
        case Kind::Unsigned:
            return std::to_string(number_.whole);
        case Kind::Integer:
            return std::to_string(number_.signedWhole);
        case Kind::Float:
            return nlohmann::json(number_.real).dump();
        default:
            return {};
    }
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Enough for the values of one recipe without asking the heap for more.
constexpr std::size_t kArenaStart = std::size_t{64} << 10;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length (2 to 4) of the UTF-8 sequence at `p`, as RFC 3629 allows it
// (no overlong form, no surrogate, nothing beyond U+10FFFF); 0 when there
// is none.
std::size_t sequenceAt(const char* p, const char* end) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(p[k]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Recursive descent over the text, at most maxDepth levels of it. The
// elements and members of the arrays and objects being read wait on two
// stacks, innermost last, and move into the arena when their container
// closes.
class JsonParser {
public:
    JsonParser(std::string_view text, std::size_t maxDepth)
        : p_(text.data()),
          end_(text.data() + text.size()),
          maxDepth_(maxDepth),
          initial_(kArenaStart),
          arena_(initial_.data(), initial_.size()) {
        if (text.starts_with(kByteOrderMark)) {
            p_ += kByteOrderMark.size();
        }
    }

    bool parse(const std::function<void(const JsonValue&)>& onValue) {
        skipBlanks();
        if (p_ < end_ && *p_ == '[') {
            return listUpTo(']',
                            [&] {
                                JsonValue element;
                                if (!value(element, 2)) {
                                    return false;
                                }
                                onValue(element);
                                arena_.release();
                                return true;
                            }) &&
                   atEnd();
        }
        JsonValue root;
        if (!value(root, 1) || !atEnd()) {
            return false;
        }
        onValue(root);
        return true;
    }

private:
    void skipBlanks() {
        while (p_ < end_ && isBlank(*p_)) {
            ++p_;
        }
    }

    bool atEnd() {
        skipBlanks();
        return p_ == end_;
    }

    // A value starting at p_ (no blanks before it); `depth` is the level an
    // array or object there would have.
    bool value(JsonValue& out, std::size_t depth) {
        if (p_ == end_) {
            return false;
        }
        switch (*p_) {
            case '{':
                return depth <= maxDepth_ && object(out, depth);
            case '[':
                return depth <= maxDepth_ && array(out, depth);
            case '"': {
                std::string_view text;
                if (!string(text)) {
                    return false;
                }
                out.kind_ = JsonValue::Kind::String;
                out.data_ = text.data();
                out.size_ = text.size();
                return true;
            }
            case 't':
                out.kind_ = JsonValue::Kind::Boolean;
                out.number_.boolean = true;
                return literal("true");
            case 'f':
                out.kind_ = JsonValue::Kind::Boolean;
                out.number_.boolean = false;
                return literal("false");
            case 'n':
                out.kind_ = JsonValue::Kind::Null;
                return literal("null");
            default:
                return number(out);
        }
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word) {
            return false;
        }
        p_ += word.size();
        return true;
    }

    // The comma-separated entries after the opening character at p_ up to
    // `close`, each read by `entry` from its first character on.
    template <typename Entry>
    bool listUpTo(char close, const Entry& entry) {
        ++p_;
        skipBlanks();
        if (p_ < end_ && *p_ == close) {
            ++p_;
            return true;
        }
        while (true) {
            if (!entry()) {
                return false;
            }
            skipBlanks();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                skipBlanks();
                continue;
            }
            if (p_ < end_ && *p_ == close) {
                ++p_;
                return true;
            }
            return false;
        }
    }

    bool array(JsonValue& out, std::size_t depth) {
        const std::size_t first = items_.size();
        const bool read = listUpTo(']', [&] {
            JsonValue element;
            if (!value(element, depth + 1)) {
                return false;
            }
            items_.push_back(element);
            return true;
        });
        return read && close(out, JsonValue::Kind::Array, items_, first);
    }

    bool object(JsonValue& out, std::size_t depth) {
        const std::size_t first = members_.size();
        const bool read = listUpTo('}', [&] {
            JsonMember member;
            if (p_ == end_ || *p_ != '"' || !string(member.key)) {
                return false;
            }
            skipBlanks();
            if (p_ == end_ || *p_ != ':') {
                return false;
            }
            ++p_;
            skipBlanks();
            if (!value(member.value, depth + 1)) {
                return false;
            }
            members_.push_back(member);
            return true;
        });
        return read && close(out, JsonValue::Kind::Object, members_, first);
    }

    // Makes `out` the array or object of the entries of `stack` from
    // `first` on, which move to the arena.
    template <typename T>
    bool close(JsonValue& out, JsonValue::Kind kind, std::vector<T>& stack, std::size_t first) {
        out.kind_ = kind;
        out.data_ = moveToArena(stack, first);
        out.size_ = stack.size() - first;
        stack.resize(first);
        return true;
    }

    template <typename T>
    const T* moveToArena(const std::vector<T>& stack, std::size_t first) {
        const std::size_t n = stack.size() - first;
        if (n == 0) {
            return nullptr;
        }
        T* placed = static_cast<T*>(arena_.allocate(n * sizeof(T), alignof(T)));
        std::uninitialized_copy(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end(),
                                placed);
        return placed;
    }

    // A string starting at the '"' at p_: a view of the text when it holds
    // no escape, else its decoded characters in the arena.
    bool string(std::string_view& out) {
        const char* const start = ++p_;
        // Plain ASCII eight bytes at a time, up to where a quote, a
        // backslash, a control character or a non-ASCII byte may be.
        p_ += skipPlainWords(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0,
                             [](std::uint64_t word) {
                                 return bytesEqual(word, '"') | bytesEqual(word, '\\') |
                                        bytesBelow(word, 0x20) | (word & kHighBits);
                             });
        while (true) {
            if (p_ == end_) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\') {
                break;
            }
            if (!plainCharacter()) {
                return false;
            }
        }
        decoded_.assign(start, p_);
        while (true) {
            if (p_ == end_) {
                return false;
            }
            const char c = *p_;
            if (c == '"') {
                ++p_;
                char* placed = static_cast<char*>(arena_.allocate(decoded_.size(), 1));
                std::copy(decoded_.begin(), decoded_.end(), placed);
                out = std::string_view(placed, decoded_.size());
                return true;
            }
            if (c == '\\') {
                if (!escape()) {
                    return false;
                }
                continue;
            }
            const char* from = p_;
            if (!plainCharacter()) {
                return false;
            }
            decoded_.append(from, p_);
        }
    }

    // Steps over one unescaped character of a string: printable ASCII or a
    // whole UTF-8 sequence; false for a control character or broken UTF-8.
    bool plainCharacter() {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20) {
            return false;
        }
        if (c < 0x80) {
            ++p_;
            return true;
        }
        const std::size_t length = sequenceAt(p_, end_);
        p_ += length;
        return length != 0;
    }

    // Four hex digits after "\u".
    bool hexQuad(char32_t& out) {
        if (end_ - p_ < 4) {
            return false;
        }
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *p_++;
            const int digit = isDigit(c)             ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return false;
            }
            out = out * 16 + static_cast<char32_t>(digit);
        }
        return true;
    }

    // An escape at the '\' at p_, decoded into decoded_; a surrogate pair
    // becomes one character, half of one is refused.
    bool escape() {
        ++p_;
        if (p_ == end_) {
            return false;
        }
        constexpr std::string_view kFrom = "\"\\/bfnrt";
        constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = kFrom.find(*p_); k != std::string_view::npos) {
            decoded_ += kTo[k];
            ++p_;
            return true;
        }
        if (*p_ != 'u') {
            return false;
        }
        ++p_;
        char32_t u = 0;
        if (!hexQuad(u) || (u >= 0xDC00 && u <= 0xDFFF)) {
            return false;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            char32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                return false;
            }
            p_ += 2;
            if (!hexQuad(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(decoded_, u);
        return true;
    }

    // A number as RFC 8259 writes it, kept as nlohmann keeps it.
    bool number(JsonValue& out) {
        const char* const start = p_;
        if (p_ < end_ && *p_ == '-') {
            ++p_;
        }
        if (p_ == end_ || !isDigit(*p_)) {
            return false;
        }
        if (*p_ == '0') {
            ++p_;
        } else {
            skipDigits();
        }
        bool whole = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            whole = false;
            if (!skipDigits()) {
                return false;
            }
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            whole = false;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
            }
            if (!skipDigits()) {
                return false;
            }
        }
        if (whole && *start == '-') {
            std::int64_t n = 0;
            if (std::from_chars(start, p_, n).ec == std::errc()) {
                out.kind_ = JsonValue::Kind::Integer;
                out.number_.signedWhole = n;
                return true;
            }
        } else if (whole) {
            std::uint64_t n = 0;
            if (std::from_chars(start, p_, n).ec == std::errc()) {
                out.kind_ = JsonValue::Kind::Unsigned;
                out.number_.whole = n;
                return true;
            }
        }
        out.kind_ = JsonValue::Kind::Float;
        return realOf(std::string_view(start, static_cast<std::size_t>(p_ - start)),
                      out.number_.real);
    }

    bool skipDigits() {
        const char* from = p_;
        while (p_ < end_ && isDigit(*p_)) {
            ++p_;
        }
        return p_ != from;
    }

    // The double of a number's text; false beyond the range of a double. A
    // number too small for one is 0, as strtod makes it.
    static bool realOf(std::string_view text, double& out) {
        const std::from_chars_result r =
            std::from_chars(text.data(), text.data() + text.size(), out);
        if (r.ec == std::errc()) {
            return true;
        }
        const std::string copy(text);
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
        out = ::strtod_l(copy.c_str(), nullptr, c);
        return std::isfinite(out);
    }

    const char* p_;
    const char* const end_;
    const std::size_t maxDepth_;
    std::vector<std::byte> initial_;
    std::pmr::monotonic_buffer_resource arena_;
    std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;
    std::string decoded_;
};

bool parseJson(std::string_view text, std::size_t maxDepth,
               const std::function<void(const JsonValue&)>& onValue) {
    JsonParser parser(text, maxDepth);
    return parser.parse(onValue);
}

}  // namespace rezepta::convert
