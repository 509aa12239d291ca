#pragma once

// "Rezepta.ini" and its settings blocks laid out by hand, field by field at
// the offsets of the file's documented layout, without the program's codec:
// a test that compares the program's bytes with these catches a field put in
// the wrong place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/PrintSettings.h"
#include "records/SearchSettings.h"
#include "records/SortSettings.h"

namespace rezepta::test {

// A block of bytes, zero until set.
class ByteImage {
public:
    explicit ByteImage(std::size_t size) : bytes_(size, '\0') {}

    ByteImage& u8(std::size_t at, std::uint8_t v) {
        bytes_.at(at) = static_cast<char>(v);
        return *this;
    }
    ByteImage& u16(std::size_t at, std::uint16_t v) {
        bytes_.at(at) = static_cast<char>(v & 0xFF);
        bytes_.at(at + 1) = static_cast<char>(v >> 8);
        return *this;
    }
    ByteImage& raw(std::size_t at, std::string_view v) {
        bytes_.replace(at, v.size(), v);
        return *this;
    }
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

template <std::size_t N>
std::string_view slotBytes(const FixedText<N>& text) {
    return {text.bytes.data(), N};
}

inline std::string searchBlock(const SearchSettings& s) {
    ByteImage b(76);
    b.raw(0, slotBytes(s.searchText));
    b.u16(56, s.caseSensitive).u16(58, s.wholeWords).u16(60, s.fromStart).u16(62, s.fromCurrent);
    for (std::size_t f = 0; f < 6; ++f) {
        b.u16(64 + 2 * f, s.searchField[f]);
    }
    return b.str();
}

inline std::string sortBlock(const SortSettings& s) {
    ByteImage b(16);
    b.u16(0, s.useQuicksort).u16(2, s.useHeapsort).u16(4, s.ascending).u16(6, s.descending);
    b.u16(8, s.caseSensitive).u16(10, s.languageOrder);
    for (std::size_t k = 0; k < 4; ++k) {
        b.u8(12 + k, s.sortKey[k]);
    }
    return b.str();
}

inline std::string printBlock(const PrintSettings& s) {
    ByteImage b(125);
    b.raw(0, slotBytes(s.title));
    b.u8(81, s.leftMargin).u8(82, s.topMargin).u8(83, s.bottomMargin).u8(84, s.copies);
    b.u16(85, s.pageLines).u16(87, s.firstRecord).u16(89, s.lastRecord);
    b.u16(91, s.formatList).u16(93, s.formatForm).u16(95, s.formatLabels);
    b.u16(97, s.formatMailMerge);
    b.u16(99, s.toPrinter).u16(101, s.toAsciiFile).u16(103, s.toAnsiFile);
    b.u16(105, s.withFieldNames).u16(107, s.withLineNumbers).u16(109, s.withPageNumbers);
    b.u16(111, s.singleSheet);
    for (std::size_t f = 0; f < 6; ++f) {
        b.u16(113 + 2 * f, s.printField[f]);
    }
    return b.str();
}

// The 80 bytes of a file-name field: `name`, a NUL and then `rest`.
inline std::string nameField(const std::string& name, const std::string& rest = "") {
    std::string field = name;
    if (field.size() < 80) {
        field += '\0';
        field += rest;
    }
    field.resize(80, '\0');
    return field;
}

// The 329 bytes of a configuration file.
struct ConfigImage {
    std::uint8_t category = 1;
    std::uint16_t position = 0;
    SearchSettings search;
    SortSettings sort;
    PrintSettings print;
    std::string reserved = std::string(11, '\0');
    std::string fileName = nameField("");

    std::string bytes() const {
        ByteImage b(329);
        b.raw(0, "Rezepta_01.00_").raw(14, "INI").u8(17, 0x1A);
        b.u8(18, category).u16(19, position);
        b.raw(21, searchBlock(search)).raw(97, sortBlock(sort)).raw(113, printBlock(print));
        b.raw(238, reserved).raw(249, fileName);
        return b.str();
    }
};

}  // namespace rezepta::test
