/*
 * Reads and writes numbers and raw characters at byte offsets of a span, building each number byte
 * by byte so that the host's byte order and alignment play no part; the caller must ensure that
 * the offset plus the field's size stays within the span.
 */
#pragma once

// Little-endian fields of fixed layouts, read and written one at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace rezepta {

inline std::uint8_t getU8(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]);
}

inline std::uint16_t getU16(std::span<const std::byte> b, std::size_t at) {
    // The low byte comes first: 0x34 followed by 0x12 gives 0x34 | 0x1200 = 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned>(b[at]) |
                                      (static_cast<unsigned>(b[at + 1]) << 8));
}

inline void putU8(std::span<std::byte> b, std::size_t at, std::uint8_t v) {
    b[at] = static_cast<std::byte>(v);
}

inline void putU16(std::span<std::byte> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::byte>(v & 0xFF);
    b[at + 1] = static_cast<std::byte>(v >> 8);
}

// The size of `out` sets how many bytes are copied; no terminator is added.
inline void getBytes(std::span<const std::byte> b, std::size_t at, std::span<char> out) {
    std::memcpy(out.data(), b.data() + at, out.size());
}

inline void putBytes(std::span<std::byte> b, std::size_t at, std::span<const char> in) {
    std::memcpy(b.data() + at, in.data(), in.size());
}

}  // namespace rezepta
