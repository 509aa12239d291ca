#pragma once

// The small texts of print output: record texts in the output's character
// set, rule lines and centred lines. Every conversion keeps the length.

#include <cstddef>
#include <string>
#include <string_view>

#include "print/PrintChoices.h"

namespace rezepta {

// `text` (Windows-1252) as the output writes it: unchanged for an ANSI file,
// in code page 850 otherwise.
std::string toOutputCharset(std::string_view text, OutputCharset charset);
// Appends toOutputCharset(text, charset) to `out` without a text of its own.
void appendInCharset(std::string& out, std::string_view text, OutputCharset charset);

// n copies of the code page 850 character `oemCode`, converted to its
// Windows-1252 look-alike for an ANSI file (205 becomes '=', 196 '-').
std::string ruleOfChars(std::size_t n, unsigned char oemCode, OutputCharset charset);

// (width - length) / 2 blanks and the text when the text is shorter than
// `width`; otherwise the text unchanged. No blanks follow the text.
std::string centerInLine(std::string_view text, std::size_t width);

}  // namespace rezepta
