#pragma once

// NUL-terminated texts in fixed slots, as records, settings and files hold
// them. A slot without a NUL (a damaged file) ends at the slot's end: no
// read ever leaves the slot.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace rezepta {

// The text of a slot: up to its first NUL, or the whole slot when it has none.
inline std::string_view slotText(std::span<const char> slot) {
    const auto* nul = static_cast<const char*>(std::memchr(slot.data(), 0, slot.size()));
    return {slot.data(), nul ? static_cast<std::size_t>(nul - slot.data()) : slot.size()};
}

// Puts `text` into the slot, cut to slot.size() - 1 characters, and ends it
// with a NUL. The bytes after the NUL are left as they were.
inline void setSlotText(std::span<char> slot, std::string_view text) {
    if (slot.empty()) {
        return;
    }
    const std::size_t n = std::min(text.size(), slot.size() - 1);
    std::memcpy(slot.data(), text.data(), n);
    slot[n] = '\0';
}

// A text of at most N - 1 characters in an N-byte buffer.
template <std::size_t N>
struct FixedText {
    std::array<char, N> bytes{};

    std::string_view view() const { return slotText(bytes); }
    std::string str() const { return std::string(view()); }
    void assign(std::string_view text) { setSlotText(bytes, text); }
    bool empty() const { return bytes[0] == '\0'; }
    static constexpr std::size_t capacity() { return N - 1; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
};

// The path buffer of the file dialogs and of the remembered file name: at
// most 79 characters and a NUL.
using PathBuffer = FixedText<80>;

// The decimal text of a number, without leading zeros or blanks.
inline std::string decimal(unsigned long value) {
    return std::to_string(value);
}

}  // namespace rezepta
