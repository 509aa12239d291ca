#pragma once

// The small texts of print output: record texts in the output's character
// set, rule lines and centred lines. Every conversion keeps the length.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Charset.h"
#include "print/PrintChoices.h"

namespace rezepta {

// `text` (Windows-1252) as the output writes it: unchanged for an ANSI file,
// in code page 850 otherwise.
std::string toOutputCharset(std::string_view text, OutputCharset charset);

// One line of output as it is built: pieces are appended with one check of
// the room each, for the thousands of lines of a print run. It grows as a
// line needs; nothing is ever cut.
class LineBuffer {
public:
    LineBuffer() : bytes_(512, '\0') {}

    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {bytes_.data(), size_}; }

    void append(std::string_view text) {
        if (!text.empty()) {
            std::memcpy(room(text.size()), text.data(), text.size());
        }
    }
    void append(char c) { *room(1) = c; }
    // n blanks; none for n <= 0.
    void appendBlanks(int n) {
        if (n > 0) {
            std::memset(room(static_cast<std::size_t>(n)), ' ', static_cast<std::size_t>(n));
        }
    }
    // toOutputCharset(text, charset), without a text of its own.
    void appendInCharset(std::string_view text, OutputCharset charset) {
        if (charset == OutputCharset::Ansi) {
            append(text);
        } else if (!text.empty()) {
            copyAnsiToOem(text, room(text.size()));
        }
    }

private:
    // The place for the next n bytes, which count as appended.
    char* room(std::size_t n) {
        if (n > bytes_.size() - size_) {
            bytes_.resize(std::max(2 * bytes_.size(), size_ + n));
        }
        char* const at = bytes_.data() + size_;
        size_ += n;
        return at;
    }

    std::string bytes_;  // the line in its first size_ bytes
    std::size_t size_ = 0;
};

// n copies of the code page 850 character `oemCode`, converted to its
// Windows-1252 look-alike for an ANSI file (205 becomes '=', 196 '-').
std::string ruleOfChars(std::size_t n, unsigned char oemCode, OutputCharset charset);

// (width - length) / 2 blanks and the text when the text is shorter than
// `width`; otherwise the text unchanged. No blanks follow the text.
std::string centerInLine(std::string_view text, std::size_t width);

}  // namespace rezepta
