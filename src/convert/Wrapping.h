#pragma once

// Texts broken at blanks into lines of a given width, for the category
// files' fixed lines (Windows-1252, a character a byte) and for MealMaster's
// columns (UTF-8).

#include <cstddef>
#include <string_view>
#include <vector>

namespace rezepta::convert {

enum class TextEncoding { SingleByte, Utf8 };

// The byte at which character `n` (from 0) of a UTF-8 text starts; the
// text's size when it is shorter.
std::size_t utf8ByteOfCharacter(std::string_view text, std::size_t n);

// Breaks `text` into pieces of at most `width` characters, at the last blank
// that lets a piece fit (the blank is dropped) or, in a word longer than a
// line, after `width` characters; one piece at a time, each referring into
// `text`: while (pieces.next(piece)) … An empty text is one empty piece.
class WrappedPieces {
public:
    WrappedPieces(std::string_view text, std::size_t width, TextEncoding encoding)
        : rest_(text), width_(width), encoding_(encoding) {}
    // The next piece; false when there is none left.
    bool next(std::string_view& piece);

private:
    std::string_view rest_;
    std::size_t width_;
    TextEncoding encoding_;
    bool done_ = false;
};

// All the pieces of WrappedPieces.
std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width,
                                           TextEncoding encoding);

}  // namespace rezepta::convert
