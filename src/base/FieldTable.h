#pragma once

// Fixed layouts described as tables: each row names the offset, the width and
// the member that holds the field. The same table encodes and decodes, so a
// layout is written down once. Integers are little-endian; a text slot goes
// out and comes in byte for byte, bytes after its NUL included.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "base/Bytes.h"
#include "base/FixedText.h"

namespace rezepta {

// How many bytes a member of each kind takes in a layout; 0 for a kind that
// has no encoding, so that a table row of that kind fails its check.
template <typename T>
inline constexpr std::size_t kEncodedWidth = 0;
template <>
inline constexpr std::size_t kEncodedWidth<std::uint8_t> = 1;
template <>
inline constexpr std::size_t kEncodedWidth<std::uint16_t> = 2;
template <std::size_t N>
inline constexpr std::size_t kEncodedWidth<FixedText<N>> = N;
template <typename T, std::size_t N>
inline constexpr std::size_t kEncodedWidth<std::array<T, N>> = N* kEncodedWidth<T>;

namespace detail {

inline void putField(std::span<std::byte> out, std::size_t at, std::uint8_t v) {
    putU8(out, at, v);
}
inline void putField(std::span<std::byte> out, std::size_t at, std::uint16_t v) {
    putU16(out, at, v);
}
template <std::size_t N>
void putField(std::span<std::byte> out, std::size_t at, const FixedText<N>& v) {
    putBytes(out, at, v.bytes);
}
template <typename T, std::size_t N>
void putField(std::span<std::byte> out, std::size_t at, const std::array<T, N>& v) {
    for (std::size_t i = 0; i < N; ++i) {
        putField(out, at + i * kEncodedWidth<T>, v[i]);
    }
}

inline void getField(std::span<const std::byte> in, std::size_t at, std::uint8_t& v) {
    v = getU8(in, at);
}
inline void getField(std::span<const std::byte> in, std::size_t at, std::uint16_t& v) {
    v = getU16(in, at);
}
template <std::size_t N>
void getField(std::span<const std::byte> in, std::size_t at, FixedText<N>& v) {
    getBytes(in, at, v.bytes);
}
template <typename T, std::size_t N>
void getField(std::span<const std::byte> in, std::size_t at, std::array<T, N>& v) {
    for (std::size_t i = 0; i < N; ++i) {
        getField(in, at + i * kEncodedWidth<T>, v[i]);
    }
}

}  // namespace detail

// One row of a layout table.
template <typename Owner, typename Member>
struct Field {
    std::size_t offset;
    std::size_t width;
    Member Owner::*member;

    constexpr bool widthFitsMember() const { return width == kEncodedWidth<Member>; }
};

template <typename Owner, typename Member>
constexpr Field<Owner, Member> field(std::size_t offset, std::size_t width, Member Owner::*member) {
    return {offset, width, member};
}

// A layout of `size` bytes as a table of rows in the order of their offsets.
template <typename Owner, std::size_t Size, typename... Members>
class FieldTable {
public:
    explicit constexpr FieldTable(Field<Owner, Members>... rows) : rows_(rows...) {}

    // True when the rows cover the layout without gap or overlap, from byte
    // 0 to its end, and every row's width is that of its member.
    constexpr bool isContiguous() const {
        std::size_t next = 0;
        bool ok = true;
        std::apply(
            [&](const auto&... row) {
                ((ok = ok && row.offset == next && row.widthFitsMember(), next += row.width), ...);
            },
            rows_);
        return ok && next == Size;
    }

    void encode(const Owner& record, std::span<std::byte, Size> out) const {
        std::apply(
            [&](const auto&... row) {
                (detail::putField(out, row.offset, record.*row.member), ...);
            },
            rows_);
    }

    Owner decode(std::span<const std::byte, Size> in) const {
        Owner record;
        std::apply(
            [&](const auto&... row) {
                (detail::getField(in, row.offset, record.*row.member), ...);
            },
            rows_);
        return record;
    }

private:
    std::tuple<Field<Owner, Members>...> rows_;
};

// fieldTable<Owner, Size>(field(…), …): the table of a Size-byte layout.
template <typename Owner, std::size_t Size, typename... Members>
constexpr FieldTable<Owner, Size, Members...> fieldTable(Field<Owner, Members>... rows) {
    return FieldTable<Owner, Size, Members...>(rows...);
}

}  // namespace rezepta
