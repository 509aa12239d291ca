#pragma once

// The layout of one print run, measured from the records before anything is
// written: the fields to print, the column and line widths, the smallest
// page that holds the page head and one record, and the title line.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "print/PrintChoices.h"
#include "records/PrintSettings.h"
#include "records/Record.h"
#include "records/RecordStore.h"

namespace rezepta {

// Fields 1 … 4 are one line each; 5 ("Zutaten") and 6 ("Zubereitung") span
// several lines.
inline constexpr int kLastSingleLineField = 4;
constexpr bool isMultiLineField(int f) {
    return f > kLastSingleLineField;
}

struct PrintLayout {
    // The readings of the settings' format and output flags (PrintChoices.h).
    PrintFormat format = PrintFormat::Form;
    PrintTarget target = PrintTarget::Printer;
    // N: the number of records from firstRecord to lastRecord.
    std::uint16_t recordCount = 0;
    // The fields to print, ascending: list and labels take only fields 1 … 4.
    std::array<std::uint8_t, kFieldCount> selectedFields{};
    std::uint8_t selectedCount = 0;
    // List: the width of field f's column (index f), never below its name.
    std::array<std::uint8_t, kFieldCount + 1> columnWidth{};
    // The digits of N with line numbers (list and form), otherwise 0.
    std::uint8_t numberWidth = 0;
    // Form with field names: the longest name of the selected fields 1 … 4.
    std::uint8_t nameWidth = 0;
    // W: a print line without the left margin; titles and page numbers are
    // centred within it.
    std::uint16_t lineWidth = 0;
    std::uint16_t minPageLines = 0;
    // The title as printed (output character set, "#D!" replaced once by N);
    // empty when there is no title block, always for labels and mail merge.
    std::string headline;

    std::span<const std::uint8_t> fields() const { return {selectedFields.data(), selectedCount}; }
    OutputCharset charset() const { return outputCharsetOf(target); }
};

// Measures the records firstRecord … lastRecord of the active set, reading
// each once. nullopt when the format's fields include none that is to be
// printed. Expects the range already corrected into the active set; a range
// with lastRecord below firstRecord measures no record.
std::optional<PrintLayout> preparePrintLayout(const PrintSettings& settings,
                                              const RecordStore& store);

// The texts of lines 1 … 10 of one record, each read once, with the place
// of the first "|" in the lines of the multi-line fields (npos where there
// is none, and in every other line).
struct RecordTexts {
    std::array<std::string_view, kLineCount + 1> text{};
    std::array<std::size_t, kLineCount + 1> split{};
};

// Record j of the active set's texts; empty ones for a j outside it.
RecordTexts recordTexts(const RecordStore& store, std::uint16_t j);

// Form layout: the lines a record takes beyond one per selected field. Each
// selected multi-line field adds one for its name (with field names) and one
// for each non-empty line, two when the line holds "|".
int formExtraHeight(const PrintLayout& layout, bool withFieldNames, const RecordTexts& texts);

}  // namespace rezepta
