#pragma once

// The character set of an old text file. Exchange files from the DOS and
// early Windows years are in a DOS code page (437 or 850, which agree on
// every German letter) or in Windows-1252; newer ones in UTF-8. Which one a
// file is in is told by its bytes: valid UTF-8 with non-ASCII characters is
// UTF-8; otherwise the German letters decide, "ä" being 0x84 in DOS and
// 0xE4 in Windows-1252.

#include <optional>
#include <string>
#include <string_view>

namespace rezepta::convert {

enum class CodePage { Utf8, Windows1252, Dos };

// The code page of a --zeichensatz value ("utf8", "ansi", "dos"); nothing
// for any other.
std::optional<CodePage> codePageNamed(std::string_view name);

// The code page the bytes are most likely in (a leading UTF-8 byte order
// mark counts as UTF-8). ASCII alone is UTF-8.
CodePage detectCodePage(std::string_view bytes);

// How a note names it: "UTF-8", "Windows-1252", "DOS (Codepage 437/850)".
std::string_view nameOf(CodePage page);

struct DecodedText {
    // The text in UTF-8, without a byte order mark: a view of the bytes
    // given when they are UTF-8, else the converted text.
    std::string_view text() const { return converted ? *converted : original; }

    std::string_view original;
    std::optional<std::string> converted;
    CodePage page = CodePage::Utf8;
    // For a forced UTF-8 that is not: the offset of the first bad byte.
    std::optional<std::size_t> invalidAt;
};

// The bytes as UTF-8 (without a byte order mark), in `forced` when given,
// else in the detected code page. The result may view `bytes`, which must
// outlive it.
DecodedText decodeText(std::string_view bytes, std::optional<CodePage> forced);

}  // namespace rezepta::convert
