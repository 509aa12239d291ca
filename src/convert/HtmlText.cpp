/*
 * Turns HTML into plain text by decoding character references and dropping tags, and escapes plain
 * text for the opposite way. Both directions ask the same two recognisers, entityAt and tagAt, so
 * the escaping touches just those "&" and "<" that the reading would take for markup. A change to
 * what either recogniser accepts therefore changes both directions together. Whatever they do not
 * recognise passes through as ordinary text, so malformed markup is never an error.
 */
#include "convert/HtmlText.h"

#include <algorithm>
#include <array>
#include <optional>

#include "convert/UnicodeText.h"

namespace rezepta::convert {

namespace {

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

// HTML 4's Latin-1 entities, U+00A0 … U+00FF in order.
constexpr std::array<std::string_view, 96> kLatin1Names{
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Names stand without "&" and ";" and are matched with their case: "dagger" is U+2020, "Dagger"
// U+2021.
constexpr std::array kOtherEntities{
    NamedEntity{"amp", U'&'},      NamedEntity{"lt", U'<'},       NamedEntity{"gt", U'>'},
    NamedEntity{"quot", U'"'},     NamedEntity{"apos", U'\''},    NamedEntity{"euro", 0x20AC},
    NamedEntity{"ndash", 0x2013},  NamedEntity{"mdash", 0x2014},  NamedEntity{"lsquo", 0x2018},
    NamedEntity{"rsquo", 0x2019},  NamedEntity{"sbquo", 0x201A},  NamedEntity{"ldquo", 0x201C},
    NamedEntity{"rdquo", 0x201D},  NamedEntity{"bdquo", 0x201E},  NamedEntity{"hellip", 0x2026},
    NamedEntity{"bull", 0x2022},   NamedEntity{"trade", 0x2122},  NamedEntity{"minus", 0x2212},
    NamedEntity{"lsaquo", 0x2039}, NamedEntity{"rsaquo", 0x203A}, NamedEntity{"permil", 0x2030},
    NamedEntity{"dagger", 0x2020}, NamedEntity{"Dagger", 0x2021}, NamedEntity{"OElig", 0x0152},
    NamedEntity{"oelig", 0x0153},  NamedEntity{"Scaron", 0x0160}, NamedEntity{"scaron", 0x0161},
    NamedEntity{"Yuml", 0x0178},   NamedEntity{"fnof", 0x0192},   NamedEntity{"circ", 0x02C6},
    NamedEntity{"tilde", 0x02DC},  NamedEntity{"ensp", 0x2002},   NamedEntity{"emsp", 0x2003},
    NamedEntity{"thinsp", 0x2009}, NamedEntity{"zwnj", 0x200C},   NamedEntity{"zwj", 0x200D},
    NamedEntity{"frasl", 0x2044},
};

// Tags after which a text goes on on a new line.
constexpr std::array<std::string_view, 12> kLineEndingTags{
    "br", "/p", "/div", "/li", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/tr", "hr"};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<char32_t> namedEntity(std::string_view name) {
    for (std::size_t i = 0; i < kLatin1Names.size(); ++i) {
        if (kLatin1Names[i] == name) {
            // The index is the offset from U+00A0, so no entry may be added, dropped or moved:
            // "auml" at index 68 gives 0xA0 + 68 = 0xE4.
            return static_cast<char32_t>(0xA0 + i);
        }
    }
    for (const NamedEntity& e : kOtherEntities) {
        if (e.name == name) {
            return e.codePoint;
        }
    }
    return std::nullopt;
}

struct Entity {
    std::size_t length;  // "&" to ";" inclusive
    char32_t codePoint;
};

// The entity that starts at text[i] (an "&"), if one does.
std::optional<Entity> entityAt(std::string_view text, std::size_t i) {
    // Greatest distance from "&" to ";", which leaves up to nine characters between them. That is
    // enough for every name in the tables and for "#x10FFFF", while an "&" in running text is not
    // paired with a semicolon far behind it.
    constexpr std::size_t kLongest = 10;
    const std::size_t semicolon = text.find(';', i + 1);
    if (semicolon == std::string_view::npos || semicolon - i > kLongest) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(i + 1, semicolon - i - 1);
    const std::size_t length = semicolon - i + 1;
    // A lone "#" fails the size test and falls through to the name lookup, which does not know it.
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return std::nullopt;
        }
        char32_t u = 0;
        for (char c : digits) {
            int d = -1;
            if (isAsciiDigit(c)) {
                d = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            }
            if (d < 0) {
                return std::nullopt;
            }
            u = u * (hex ? 16 : 10) + static_cast<char32_t>(d);
            // Checked after every digit, so that the next multiplication starts from at most
            // 0x10FFFF and cannot overflow 32 bits. For "&#xE4;" the steps are 14, then 14 * 16 +
            // 4 = 228.
            if (u > 0x10FFFF) {
                return std::nullopt;
            }
        }
        // Zero and the surrogates are not characters that UTF-8 text should carry, so such a
        // reference stays in the text as written.
        if (u == 0 || (u >= 0xD800 && u <= 0xDFFF)) {
            return std::nullopt;
        }
        return Entity{length, u};
    }
    if (const std::optional<char32_t> u = namedEntity(body)) {
        return Entity{length, *u};
    }
    return std::nullopt;
}

struct Tag {
    std::size_t length;  // "<" to ">" inclusive
    bool endsLine;
};

// The tag that starts at text[i] (a "<"): "<" and a letter, "</" and a
// letter, or "<!", up to the next ">".
std::optional<Tag> tagAt(std::string_view text, std::size_t i) {
    // Skips the slash of an end tag. The test below then wants a letter at this place, so "a < b"
    // and "<3" stay text; "!" counts only directly after "<".
    const std::size_t nameAt = i + 1 < text.size() && text[i + 1] == '/' ? i + 2 : i + 1;
    if (nameAt >= text.size() ||
        !(isAsciiLetter(text[nameAt]) || (nameAt == i + 1 && text[nameAt] == '!'))) {
        return std::nullopt;
    }
    const std::size_t close = text.find('>', nameAt);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t nameEnd = nameAt;
    while (nameEnd < close && (isAsciiLetter(text[nameEnd]) || isAsciiDigit(text[nameEnd]))) {
        ++nameEnd;
    }
    // The name keeps the slash of an end tag, so "</P>" becomes "/p" and matches kLineEndingTags
    // while "<p>" does not. "<br/>" stops at its slash and gives "br". For "<!" the name is empty
    // and ends no line.
    std::string name(text.substr(i + 1, nameEnd - i - 1));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    bool endsLine = false;
    for (std::string_view t : kLineEndingTags) {
        endsLine = endsLine || t == name;
    }
    return Tag{close - i + 1, endsLine};
}

}  // namespace

// Works in one pass and does not look again at what it has written, so "&amp;lt;" becomes "&lt;"
// and not "<". With `lines`, a line-ending tag becomes a line feed, otherwise a blank:
// "<p>a</p><p>b</p>" gives "a" and "b" on two lines, or "a b".
std::string textOfHtml(std::string_view html, bool lines) {
    if (std::none_of(html.begin(), html.end(), [](char c) { return c == '&' || c == '<'; })) {
        return std::string(html);
    }
    std::string out;
    out.reserve(html.size());
    bool droppedTag = false;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '&') {
            if (const std::optional<Entity> e = entityAt(html, i)) {
                appendUtf8(out, e->codePoint);
                i += e->length;
                continue;
            }
        } else if (html[i] == '<') {
            if (const std::optional<Tag> t = tagAt(html, i)) {
                if (t->endsLine) {
                    out += lines ? '\n' : ' ';
                }
                droppedTag = true;
                i += t->length;
                continue;
            }
        }
        // Also reached by an "&" or "<" that starts nothing known; it is copied as it stands.
        out += html[i++];
    }
    // Removes the breaks that tags such as a final "</p>" leave at the ends. Text without a
    // dropped tag keeps its outer blanks, and a no-break space is not trimmed in either case.
    if (droppedTag) {
        const auto first = out.find_first_not_of(" \n");
        const auto last = out.find_last_not_of(" \n");
        out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
    }
    return out;
}

// The replacement for the one character at i, or an empty view when it can stay; i must lie inside
// the text. In "&uuml;" the "&" becomes "&amp;", in "Salz & Pfeffer" it stays.
std::string_view htmlEscapeAt(std::string_view text, std::size_t i) {
    if (text[i] == '&' && entityAt(text, i)) {
        return "&amp;";
    }
    if (text[i] == '<' && tagAt(text, i)) {
        return "&lt;";
    }
    return {};
}

std::string escapeForHtml(std::string_view text) {
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '&' || c == '<'; })) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks at the original text and not at `out`, so an inserted "&amp;" is not escaped
        // again.
        const std::string_view escaped = htmlEscapeAt(text, i);
        if (escaped.empty()) {
            out += text[i];
        } else {
            out += escaped;
        }
    }
    return out;
}

}  // namespace rezepta::convert
