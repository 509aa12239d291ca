/*
 * Turns bytes into padded Base64 text and back, three bytes against four characters, with each
 * group passing through the low 24 bits of one unsigned value. Decoding gives all or nothing: a
 * line break or other foreign character rejects the whole text.
 */
#include "convert/Base64.h"

#include <algorithm>
#include <array>

namespace rezepta::convert {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> kValues = [] {
    std::array<int, 256> v{};
    v.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return v;
}();

}  // namespace

std::string base64Encode(std::span<const char> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n + 1 characters and '=' the rest: the single byte 0x4D gives v =
            // 0x4D0000, whose first six-bit values 19 and 16 make "TQ==".
            out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

std::optional<std::vector<char>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<char> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Accepts '=' only at the end of the last group; anywhere else it falls through to the
            // table, where its -1 rejects the text.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++padding;
                v <<= 6;
                continue;
            }
            const int value = kValues[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            v = (v << 6) | static_cast<unsigned>(value);
        }
        // Each '=' takes one byte off the end: "TQ==" has two, so only the top byte, 0x4D, is
        // kept.
        for (int k = 0; k < 3 - padding; ++k) {
            out.push_back(static_cast<char>((v >> (16 - 8 * k)) & 0xFF));
        }
    }
    return out;
}

std::optional<Record> base64Record(std::string_view text) {
    const std::optional<std::vector<char>> bytes = base64Decode(text);
    // The copy below has no bound of its own, so the size is settled first.
    if (!bytes || bytes->size() != kRecordSize) {
        return std::nullopt;
    }
    Record record;
    std::copy(bytes->begin(), bytes->end(), record.bytes.begin());
    return record;
}

}  // namespace rezepta::convert
