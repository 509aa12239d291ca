/*
 * Prepares text for print output by converting its character set, repeating one character as a
 * rule, or indenting it towards the middle of a line.
 */
#include "print/PrintText.h"

#include "base/Charset.h"

namespace rezepta {

std::string toOutputCharset(std::string_view text, OutputCharset charset) {
    if (charset == OutputCharset::Ansi) {
        return std::string(text);
    }
    return ansiToOem(text);
}

std::string ruleOfChars(std::size_t n, unsigned char oemCode, OutputCharset charset) {
    const char oem = static_cast<char>(oemCode);
    return std::string(n, charset == OutputCharset::Ansi ? oemToAnsi(oem) : oem);
}

std::string centerInLine(std::string_view text, std::size_t width) {
    if (text.size() >= width) {
        return std::string(text);
    }
    // The division rounds down, so 5 characters in a width of 10 get 2 blanks.
    std::string out((width - text.size()) / 2, ' ');
    out += text;
    return out;
}

}  // namespace rezepta
