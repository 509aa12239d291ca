#pragma once

// The print job settings, a 125-byte block of the configuration file
// (storage/ConfigCodec.h); and the print dialog's working state.

#include <array>
#include <cstdint>

#include "base/FixedText.h"

namespace rezepta {

struct PrintSettings {
    FixedText<81> title;
    std::uint8_t leftMargin = 5;
    std::uint8_t topMargin = 1;
    std::uint8_t bottomMargin = 1;
    std::uint8_t copies = 1;
    std::uint16_t pageLines = 64;
    std::uint16_t firstRecord = 1;
    std::uint16_t lastRecord = 0;
    std::uint16_t formatList = 0;
    std::uint16_t formatForm = 1;
    std::uint16_t formatLabels = 0;
    std::uint16_t formatMailMerge = 0;
    std::uint16_t toPrinter = 1;
    std::uint16_t toAsciiFile = 0;
    std::uint16_t toAnsiFile = 0;
    std::uint16_t withFieldNames = 1;
    std::uint16_t withLineNumbers = 1;
    std::uint16_t withPageNumbers = 1;
    std::uint16_t singleSheet = 1;
    std::array<std::uint16_t, 6> printField{1, 1, 1, 1, 1, 1};  // field f at index f - 1

    bool operator==(const PrintSettings&) const = default;
};

// What the print dialog's controls show, kept between openings.
struct PrintDialogState {
    FixedText<81> title;  // the working print title
    FixedText<3> leftMargin;
    FixedText<3> topMargin;
    FixedText<4> pageLines;
    FixedText<3> bottomMargin;
    FixedText<5> firstRecord;
    FixedText<5> lastRecord;
    FixedText<3> copies;
    std::array<std::uint16_t, 4> format{};   // list, form, labels, mail merge
    std::array<std::uint16_t, 6> field{};    // fields 1 … 6
    std::array<std::uint16_t, 3> output{};   // printer, ASCII file, ANSI file
    std::array<std::uint16_t, 4> options{};  // names, line numbers, page numbers, single sheet

    bool operator==(const PrintDialogState&) const = default;
};

}  // namespace rezepta
