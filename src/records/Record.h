#pragma once

// One recipe: a 900-byte block of ten NUL-terminated Windows-1252 lines in
// fixed slots. The block is also the record of the category data file, so the
// slot table below is part of that file format.
//
//  line  offset  slot  max chars  field
//     1       0    71         70  1 "Bezeichnung"
//     2      71    26         25  2 "Menge"
//     3      97    41         40  3 "Kategorie"
//     4     138    36         35  4 "Quelle"
//     5     174   121        120  5 "Zutaten"
//     6     295   121        120  5
//     7     416   121        120  6 "Zubereitung"
//     8     537   121        120  6
//     9     658   121        120  6
//    10     779   121        120  6

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/FixedText.h"

namespace rezepta {

inline constexpr std::size_t kRecordSize = 900;
inline constexpr int kLineCount = 10;
inline constexpr int kFieldCount = 6;

struct LineSlot {
    std::size_t offset;
    std::size_t size;
};

// Indexed by line number 1 … 10; entry 0 is unused.
inline constexpr std::array<LineSlot, kLineCount + 1> kLineSlots{{
    {0, 0},
    {0, 71},
    {71, 26},
    {97, 41},
    {138, 36},
    {174, 121},
    {295, 121},
    {416, 121},
    {537, 121},
    {658, 121},
    {779, 121},
}};

static_assert(kLineSlots[10].offset + kLineSlots[10].size == kRecordSize);
static_assert([] {
    for (int n = 2; n <= kLineCount; ++n) {
        if (kLineSlots[n].offset != kLineSlots[n - 1].offset + kLineSlots[n - 1].size) {
            return false;
        }
    }
    return true;
}());

// The first line of each field 1 … 6, and the end as a seventh entry; field f
// covers the lines fieldFirstLine[f] … fieldFirstLine[f + 1] - 1. Entry 0 is
// unused.
inline constexpr std::array<int, kFieldCount + 2> fieldFirstLine{0, 1, 2, 3, 4, 5, 7, 11};

// The names of the fields 1 … 6; entry 0 is empty.
inline constexpr std::array<std::string_view, kFieldCount + 1> kFieldNames{
    "", "Bezeichnung", "Menge", "Kategorie", "Quelle", "Zutaten", "Zubereitung"};

// The name of line n (1 … 10): its field's name, followed by the line's
// number within the field when the field has several lines ("Zutaten 2").
inline std::string lineName(int n) {
    int f = 1;
    while (fieldFirstLine[f + 1] <= n) {
        ++f;
    }
    std::string name(kFieldNames[f]);
    if (fieldFirstLine[f + 1] - fieldFirstLine[f] > 1) {
        name += ' ';
        name += decimal(static_cast<unsigned long>(n - fieldFirstLine[f] + 1));
    }
    return name;
}

// The most characters line n (1 … 10) holds.
constexpr std::size_t lineCapacity(int n) {
    return kLineSlots[n].size - 1;
}

struct Record {
    std::array<char, kRecordSize> bytes{};

    // Line n (1 … 10); an empty text for any other n.
    std::string_view line(int n) const {
        if (n < 1 || n > kLineCount) {
            return {};
        }
        return slotText(
            std::span<const char>(bytes).subspan(kLineSlots[n].offset, kLineSlots[n].size));
    }

    // Puts text into line n, cut to the line's capacity. Other n are ignored.
    void setLine(int n, std::string_view text) {
        if (n < 1 || n > kLineCount) {
            return;
        }
        setSlotText(std::span<char>(bytes).subspan(kLineSlots[n].offset, kLineSlots[n].size), text);
    }
};

static_assert(sizeof(Record) == kRecordSize);

}  // namespace rezepta
