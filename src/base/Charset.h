#pragma once

// Character sets of the program: Windows-1252 ("ANSI") inside, code page 850
// ("OEM") for the printer, DOS text files and the manual window. Every
// conversion maps one byte to one byte, so lengths never change. The tables
// are built once, on first use, from the committed code pages of
// CodePageTables.h; the host's iconv is not consulted.

#include <cstdint>
#include <string>
#include <string_view>

namespace rezepta {

// Windows-1252 byte to its code page 850 counterpart. Characters that code
// page 850 lacks become a single look-alike ("„" → '"', "Š" → 'S', …) or '?'.
char ansiToOem(char c);
std::string ansiToOem(std::string_view text);
// Appends the code page 850 form of `text` to `out`.
void appendAnsiToOem(std::string& out, std::string_view text);
// Writes the code page 850 form of `text` at `to`, which has room for
// text.size() bytes; the end of what was written.
char* copyAnsiToOem(std::string_view text, char* to);

// Code page 850 byte to its Windows-1252 counterpart; characters that
// Windows-1252 lacks (box drawing and the like) become a look-alike.
char oemToAnsi(char c);
std::string oemToAnsi(std::string_view text);

// Upper case by the rules of Windows-1252 ("ä" → "Ä", "ÿ" → "Ÿ", "ß" stays).
char ansiUpper(char c);
std::string ansiUpper(std::string_view text);

// Windows-1252 byte to its Unicode code point. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// code points of the same value, so every byte survives a round trip.
char32_t ansiToUnicode(char c);
// The UTF-16 form of `text` into `out`, which holds text.size() units: every
// Windows-1252 character is one UTF-16 unit.
void ansiToUtf16(std::string_view text, char16_t* out);
// The inverse; false when Windows-1252 cannot hold the code point.
bool unicodeToAnsi(char32_t codePoint, char& out);

// Code page 850 byte to its Unicode code point.
char32_t oemToUnicode(char c);
// Code page 437 byte to its Unicode code point: the DOS code page before
// 850, with box drawing and Greek letters where 850 has accented capitals.
char32_t dos437ToUnicode(char c);

// The Windows-1252 character that stands for a code point Windows-1252 lacks
// (the box drawing, blocks and the few letters of code page 850 among them,
// letters with a stroke, dashes, spaces and arrows): '=', '-', '|' or '+' for
// lines, '#' for blocks, "L" for "Ł", or '?' when none does. Letters with
// marks are left to their decomposition.
char ansiLookAlikeOf(char32_t codePoint);

// UTF-8 <-> Windows-1252 for whole texts (file names, the printer, the
// collator). utf8ToAnsi returns false when the text is not valid UTF-8 or
// holds a character that Windows-1252 cannot hold.
std::string ansiToUtf8(std::string_view ansi);
// Writes the UTF-8 form of `ansi` to `out`, which holds 3 * ansi.size()
// bytes (no character takes more); returns the end of what was written.
char* ansiToUtf8(std::string_view ansi, char* out);
void appendAnsiToUtf8(std::string& out, std::string_view ansi);
bool utf8ToAnsi(std::string_view utf8, std::string& ansi);
std::string oemToUtf8(std::string_view oem);
// As ansiToUtf8 into a buffer, for code page 850.
char* oemToUtf8(std::string_view oem, char* out);
std::string dos437ToUtf8(std::string_view dos437);

}  // namespace rezepta
