#include "convert/CodePageDetection.h"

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

constexpr std::array kCodePages{
    CodePageName{"utf8", CodePage::Utf8, "UTF-8"},
    CodePageName{"ansi", CodePage::Windows1252, "Windows-1252"},
    CodePageName{"dos", CodePage::Dos, "DOS (Codepage 437/850)"},
};

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
        if (c.option == name) {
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

CodePage detectCodePage(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF") || isAscii(bytes) ||
        invalidUtf8At(bytes) == std::string_view::npos) {
        return CodePage::Utf8;
    }
    const std::size_t dos = lettersInWords(bytes, kDosLetters);
    const std::size_t ansi = lettersInWords(bytes, kAnsiLetters);
    if (dos != ansi) {
        return dos > ansi ? CodePage::Dos : CodePage::Windows1252;
    }
    return occurrences(bytes, kDosLetters) > occurrences(bytes, kAnsiLetters)
               ? CodePage::Dos
               : CodePage::Windows1252;
}

DecodedText decodeText(std::string_view bytes, std::optional<CodePage> forced) {
    DecodedText decoded;
    decoded.page = forced.value_or(detectCodePage(bytes));
    switch (decoded.page) {
        case CodePage::Utf8: {
            const std::string_view text = withoutBom(bytes);
            if (const std::size_t bad = invalidUtf8At(text); bad != std::string_view::npos) {
                decoded.invalidAt = bad;
            }
            decoded.original = text;
            break;
        }
        case CodePage::Windows1252:
            decoded.converted = toUtf8(bytes);
            break;
        case CodePage::Dos:
            decoded.converted = oemToUtf8(bytes);
            break;
    }
    return decoded;
}

}  // namespace rezepta::convert
