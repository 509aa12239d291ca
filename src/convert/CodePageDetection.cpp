#include "convert/CodePageDetection.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "base/Charset.h"
#include "convert/Recipe.h"
#include "convert/UnicodeText.h"

namespace rezepta::convert {

namespace {

// ä ö ü Ä Ö Ü ß in each single-byte code page.
constexpr std::array<unsigned char, 7> kDosLetters{0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1};
constexpr std::array<unsigned char, 7> kAnsiLetters{0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF};

struct CodePageName {
    std::string_view option;
    CodePage page;
    std::string_view shown;
};

// The pages a --zeichensatz value names, and the two DOS pages that "dos"
// leaves to the bytes.
constexpr std::array kCodePages{
    CodePageName{"utf8", CodePage::Utf8, "UTF-8"},
    CodePageName{"ansi", CodePage::Windows1252, "Windows-1252"},
    CodePageName{"dos", CodePage::Dos, "DOS"},
    CodePageName{"", CodePage::Dos437, "DOS (Codepage 437)"},
    CodePageName{"", CodePage::Dos850, "DOS (Codepage 850)"},
};

bool isBoxDrawing(char32_t u) {
    return u >= 0x2500 && u <= 0x259F;
}

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How many of the page's German letters stand inside a word, between two
// letters. Inside words they are told apart from the quotation marks and
// symbols that share their bytes in the other page ("„" is 0x84 in
// Windows-1252, DOS's "ä").
std::size_t lettersInWords(std::string_view text, const std::array<unsigned char, 7>& letters) {
    const auto isLetter = [&](unsigned char c) {
        return isAsciiLetter(c) || std::find(letters.begin(), letters.end(), c) != letters.end();
    };
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 && std::find(letters.begin(), letters.end(), c) != letters.end() &&
            isLetter(static_cast<unsigned char>(text[i - 1])) &&
            isLetter(static_cast<unsigned char>(text[i + 1]))) {
            ++count;
        }
    }
    return count;
}

std::size_t occurrences(std::string_view text, const std::array<unsigned char, 7>& letters) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [&](char c) {
        return std::find(letters.begin(), letters.end(), static_cast<unsigned char>(c)) !=
               letters.end();
    }));
}

}  // namespace

std::optional<CodePage> codePageNamed(std::string_view name) {
    for (const CodePageName& c : kCodePages) {
        if (!c.option.empty() && c.option == name) {
            return c.page;
        }
    }
    return std::nullopt;
}

std::string_view nameOf(CodePage page) {
    for (const CodePageName& c : kCodePages) {
        if (c.page == page) {
            return c.shown;
        }
    }
    return {};
}

namespace {

// The single-byte code page of bytes that are not UTF-8: the one whose
// German letters stand inside words more often.
CodePage singleBytePageOf(std::string_view bytes) {
    const std::size_t dos = lettersInWords(bytes, kDosLetters);
    const std::size_t ansi = lettersInWords(bytes, kAnsiLetters);
    const bool isDos = dos != ansi
                           ? dos > ansi
                           : occurrences(bytes, kDosLetters) > occurrences(bytes, kAnsiLetters);
    return isDos ? dosCodePageOf(bytes) : CodePage::Windows1252;
}

}  // namespace

CodePage detectCodePage(std::string_view bytes) {
    const std::string_view text = withoutBom(bytes);
    return text.size() < bytes.size() || invalidUtf8At(text) == std::string_view::npos
               ? CodePage::Utf8
               : singleBytePageOf(bytes);
}

CodePage dosCodePageOf(std::string_view bytes) {
    const auto besideOne = [&](std::size_t i, auto is) {
        return (i > 0 && is(bytes[i - 1])) || (i + 1 < bytes.size() && is(bytes[i + 1]));
    };
    const auto inFrame437 = [](char c) { return isBoxDrawing(dos437ToUnicode(c)); };
    const auto letter850 = [](char c) { return u_isalpha(static_cast<UChar32>(oemToUnicode(c))); };
    std::size_t frames = 0;
    std::size_t words = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (dos437ToUnicode(c) == oemToUnicode(c)) {
            continue;
        }
        if (inFrame437(c) && besideOne(i, inFrame437)) {
            ++frames;
        } else if (letter850(c) && besideOne(i, letter850)) {
            ++words;
        }
    }
    return frames > words ? CodePage::Dos437 : CodePage::Dos850;
}

DecodedText decodeText(std::string_view bytes, std::optional<CodePage> forced) {
    DecodedText decoded;
    const std::string_view text = withoutBom(bytes);
    // One pass over the bytes tells the detection and the decoding alike
    // whether they are UTF-8; a byte order mark is UTF-8 too.
    const std::size_t bad = forced.value_or(CodePage::Utf8) == CodePage::Utf8
                                ? invalidUtf8At(text)
                                : std::string_view::npos;
    decoded.page = forced ? *forced
                   : bad == std::string_view::npos || text.size() < bytes.size()
                       ? CodePage::Utf8
                       : singleBytePageOf(bytes);
    if (decoded.page == CodePage::Dos) {
        decoded.page = dosCodePageOf(bytes);
    }
    if (decoded.page == CodePage::Utf8) {
        if (bad != std::string_view::npos) {
            decoded.invalidAt = bad;
        }
        decoded.original = text;
        return decoded;
    }
    decoded.converted = decoded.page == CodePage::Windows1252 ? toUtf8(bytes)
                        : decoded.page == CodePage::Dos437    ? dos437ToUtf8(bytes)
                                                              : oemToUtf8(bytes);
    return decoded;
}

}  // namespace rezepta::convert
