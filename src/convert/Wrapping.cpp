/*
 * Cuts a text into views of limited width, one piece per call of next(), which shortens rest_ from
 * the front; wrapAtBlanks collects the pieces.
 */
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
        // Continuation bytes (10xxxxxx) are skipped and leave chars alone. In "äb" character 1
        // starts at byte 2, as byte 1 belongs to the "ä".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n) {
            return i;
        }
    }
    return text.size();
}

bool WrappedPieces::next(std::string_view& piece) {
    if (done_) {
        return false;
    }
    const std::size_t limit = encoding_ == TextEncoding::Utf8 ? utf8ByteOfCharacter(rest_, width_)
                                                              : std::min(width_, rest_.size());
    if (limit >= rest_.size()) {
        piece = rest_;
        done_ = true;
        return true;
    }
    // The search includes the byte at limit, so a piece may fill the width: "ab cd ef" at width 5
    // gives "ab cd", then "ef".
    const std::size_t cut = rest_.rfind(' ', limit);
    // Cutting at a leading blank would give an empty piece.
    if (cut == std::string_view::npos || cut == 0) {
        piece = rest_.substr(0, limit);
        rest_.remove_prefix(limit);
    } else {
        piece = rest_.substr(0, cut);
        rest_.remove_prefix(cut + 1);
    }
    return true;
}

std::vector<std::string_view> wrapAtBlanks(std::string_view text, std::size_t width,
                                           TextEncoding encoding) {
    std::vector<std::string_view> lines;
    WrappedPieces pieces(text, width, encoding);
    for (std::string_view piece; pieces.next(piece);) {
        lines.push_back(piece);
    }
    return lines;
}

}  // namespace rezepta::convert
