#include "convert/Wrapping.h"

#include <algorithm>

namespace rezepta::convert {

std::size_t utf8ByteOfCharacter(std::string_view text, std::size_t n) {
    // Every character takes a byte at least.
    if (text.size() <= n) {
        return text.size();
    }
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n) {
            return i;
        }
    }
    return text.size();
}

std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width,
                                           TextEncoding encoding) {
    const auto byteOfCharacter = [encoding](std::string_view t, std::size_t n) {
        return encoding == TextEncoding::Utf8 ? utf8ByteOfCharacter(t, n) : std::min(n, t.size());
    };
    std::vector<std::string_view> lines;
    for (std::size_t limit = byteOfCharacter(text, width); limit < text.size();
         limit = byteOfCharacter(text, width)) {
        const std::size_t cut = text.rfind(' ', limit);
        if (cut == std::string_view::npos || cut == 0) {
            lines.push_back(text.substr(0, limit));
            text.remove_prefix(limit);
        } else {
            lines.push_back(text.substr(0, cut));
            text.remove_prefix(cut + 1);
        }
    }
    lines.push_back(text);
    return lines;
}

}  // namespace rezepta::convert
