#pragma once

// Texts between the Windows-1252 bytes of records and the UTF-8 of exchange
// files. Every Windows-1252 byte has a code point (the five undefined ones
// their C1 code points), so that direction is exact. The other direction
// first composes decomposed letters ("a" and a combining diaeresis → "ä"),
// then puts a look-alike in place of what Windows-1252 cannot hold, the way
// the OEM tables do: "ł" → "l", "‐" → "-", box drawing → "+", and "?" for
// anything without one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rezepta::convert {

// A character that Windows-1252 cannot hold, and the byte stored instead.
struct Substitution {
    char32_t codePoint;
    char replacement;
};

struct AnsiText {
    std::string text;
    std::vector<Substitution> substitutions;
};

// REQUIRES: utf8 is valid UTF-8 (see invalidUtf8At).
AnsiText toAnsi(std::string_view utf8);

std::string toUtf8(std::string_view ansi);

// The offset of the first byte that is not part of a well-formed UTF-8
// sequence, or npos when the whole text is well formed.
std::size_t invalidUtf8At(std::string_view text);

// The character as UTF-8 and as "U+XXXX", for reports.
std::string describeCodePoint(char32_t codePoint);

// Appends the UTF-8 bytes of a code point. REQUIRES: codePoint <= 0x10FFFF.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace rezepta::convert
