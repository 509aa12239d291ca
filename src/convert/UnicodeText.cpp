/*
 * Checks UTF-8 and converts it to and from Windows-1252. toAnsi first composes letters with their
 * marks, then converts code point by code point, putting a look-alike where the code page has no
 * character and recording the replacement. Its decoder does not check what it reads, so it depends
 * on invalidUtf8At having accepted the text. Pure ASCII is the same in both encodings and is
 * copied directly.
 */
#include "convert/UnicodeText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "base/Charset.h"
#include "base/Require.h"
#include "convert/ByteScan.h"

namespace rezepta::convert {

namespace {

// The look-alike of a code point that Windows-1252 cannot hold; '?' when
// there is none.
char lookAlikeOf(char32_t u) {
    // '?' doubles as the sign for "no look-alike", so only then is the decomposition tried.
    if (const char c = ansiLookAlikeOf(u); c != '?') {
        return c;
    }
    // A letter with marks that Windows-1252 lacks: its base letter, or the
    // base letter with the marks it has ("ǟ" → "ä").
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString decomposed;
        // A code point without a decomposition, such as an emoji that ansiLookAlikeOf does not
        // know, falls through to '?'.
        if (nfd->getDecomposition(static_cast<UChar32>(u), decomposed) && decomposed.length() > 0) {
            const UChar32 base = decomposed.char32At(0);
            char c = 0;
            if (base != static_cast<UChar32>(u) && unicodeToAnsi(static_cast<char32_t>(base), c)) {
                return c;
            }
        }
    }
    return '?';
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Decodes one well-formed UTF-8 sequence at text[i]; advances i.
char32_t decodeAt(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte alone tells the length, which holds only for well-formed text. For "€" (E2 82
    // AC) two bytes follow, and the value grows from 0x2 over 0x82 to 0x20AC.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t u = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    ++i;
    while (extra-- > 0) {
        u = (u << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return u;
}

// Whether every character is below U+0300: no combining mark, hence
// nothing to compose. Its lead bytes are below 0xCC.
bool beforeCombiningMarks(std::string_view utf8) {
    // U+0300 is CC 80 in UTF-8. Continuation bytes end at 0xBF, so they cannot be mistaken for a
    // higher lead byte: "ä" as C3 A4 passes, "a" with a combining U+0308 (61 CC 88) does not.
    return std::all_of(utf8.begin(), utf8.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0xCC; });
}

// Joins a letter and its combining marks where Unicode has one character for them: "a" and U+0308
// become "ä", which Windows-1252 holds, while the mark alone would need a substitute. If ICU
// fails, the text is used as it is.
std::string composed(std::string_view utf8) {
    if (beforeCombiningMarks(utf8)) {
        return std::string(utf8);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return std::string(utf8);
    }
    const icu::UnicodeString in =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int>(utf8.size())));
    if (nfc->isNormalized(in, status) && U_SUCCESS(status)) {
        return std::string(utf8);
    }
    // ICU functions do nothing when handed a failed status, so an error from isNormalized must be
    // cleared before normalizing.
    status = U_ZERO_ERROR;
    const icu::UnicodeString out = nfc->normalize(in, status);
    if (U_FAILURE(status)) {
        return std::string(utf8);
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}

}  // namespace

AnsiText toAnsi(std::string_view utf8) {
    // A sequence cut off at the end would make decodeAt read past the text.
    REZEPTA_REQUIRE(invalidUtf8At(utf8) == std::string_view::npos);
    AnsiText result;
    if (isAscii(utf8)) {
        result.text.assign(utf8);
        return result;
    }
    const std::string text = composed(utf8);
    // Enough room, since each code point takes at least one byte in UTF-8 and exactly one in the
    // result.
    result.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t u = decodeAt(text, i);
        char c = 0;
        if (!unicodeToAnsi(u, c)) {
            c = lookAlikeOf(u);
            // One entry per occurrence, in text order, so a repeated character is listed
            // repeatedly. The code point is the one after composing, which may differ from the
            // input's.
            result.substitutions.push_back({u, c});
        }
        result.text += c;
    }
    return result;
}

std::string toUtf8(std::string_view ansi) {
    return isAscii(ansi) ? std::string(ansi) : ansiToUtf8(ansi);
}

std::size_t invalidUtf8At(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Eight ASCII bytes at a time, as most of a recipe text is.
        i = skipPlainWords(text, i, [](std::uint64_t word) { return word & kHighBits; });
        if (i == text.size()) {
            break;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        // The skip can stop at an ASCII byte, which is then passed singly.
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t min = 0;
        // C0 and C1 could only start overlong forms of ASCII, and F5 upwards would exceed
        // U+10FFFF; like a stray continuation byte they end in the last branch. `min` is the
        // smallest value that needs this length.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            return i;
        }
        // The last byte of the sequence must lie within the text; otherwise the position of its
        // lead byte is returned.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return i;
        }
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes.
        char32_t u = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                return i;
            }
            u = (u << 6) | (c & 0x3F);
        }
        // Refuses what the byte patterns alone let through: E0 80 AF is an overlong 0x2F, ED A0 80
        // the surrogate U+D800, and F4 90 80 80 gives 0x110000.
        if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            return i;
        }
        i += extra + 1;
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // U+00E4 becomes C3 A4: the upper bits 0x3 go into the lead byte, the lower six, 0x24,
        // into the next. Nothing is checked here, so a surrogate would yield bytes that
        // invalidUtf8At rejects.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string describeCodePoint(char32_t codePoint) {
    char hex[16];
    // At least four hex digits, more where needed; even a full 32-bit value fits the buffer.
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    std::string text;
    const icu::UnicodeString s(static_cast<UChar32>(codePoint));
    s.toUTF8String(text);
    return "\xE2\x80\x9E" + text + "\xE2\x80\x9C (" + hex + ")";
}

}  // namespace rezepta::convert
