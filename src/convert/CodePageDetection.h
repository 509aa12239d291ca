#pragma once

// The character set of an old text file. Exchange files from the DOS and
// early Windows years are in a DOS code page (437 or 850, which agree on
// every German letter) or in Windows-1252; newer ones in UTF-8. Which one a
// file is in is told by its bytes: valid UTF-8 with non-ASCII characters is
// UTF-8; otherwise the German letters decide, "ä" being 0x84 in DOS and
// 0xE4 in Windows-1252. Between the DOS code pages the bytes where they
// differ decide: 437 has line frames of mixed single and double lines
// there, 850 accented capitals. A file that shows neither is read as 850.

#include <optional>
#include <string>
#include <string_view>

namespace rezepta::convert {

// Dos asks for a DOS code page without naming it (--zeichensatz dos): the
// bytes tell 437 from 850. Detecting and decoding give the one they took.
enum class CodePage { Utf8, Windows1252, Dos, Dos437, Dos850 };

// The code page of a --zeichensatz value ("utf8", "ansi", "dos"); nothing
// for any other.
std::optional<CodePage> codePageNamed(std::string_view name);

// The code page the bytes are most likely in (a leading UTF-8 byte order
// mark counts as UTF-8). ASCII alone is UTF-8.
CodePage detectCodePage(std::string_view bytes);

// Which of the DOS code pages the bytes are in: Dos437 when more of the
// bytes where the two differ stand in line frames (beside another
// box-drawing character, as 437 reads them) than in words (beside a letter,
// as 850 reads them); Dos850 otherwise.
CodePage dosCodePageOf(std::string_view bytes);

// How a note names it: "UTF-8", "Windows-1252", "DOS (Codepage 437)",
// "DOS (Codepage 850)".
std::string_view nameOf(CodePage page);

struct DecodedText {
    // The text in UTF-8, without a byte order mark: a view of the bytes
    // given when they are UTF-8, else the converted text.
    std::string_view text() const { return converted ? *converted : original; }

    std::string_view original;
    std::optional<std::string> converted;
    CodePage page = CodePage::Utf8;  // the one it was read in, never Dos
    // For a forced UTF-8 that is not: the offset of the first bad byte.
    std::optional<std::size_t> invalidAt;
};

// The bytes as UTF-8 (without a byte order mark), in `forced` when given,
// else in the detected code page. The result may view `bytes`, which must
// outlive it.
DecodedText decodeText(std::string_view bytes, std::optional<CodePage> forced);

}  // namespace rezepta::convert
