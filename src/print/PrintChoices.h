#pragma once

// What a print run does, as the settings choose it: the format, the output
// and with it the character set. The format and output flags come from radio
// groups, so exactly one of each group should be set; settings from a damaged
// configuration file may set several or none, and these readings make one
// choice of them all the same.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "records/PrintSettings.h"

namespace rezepta {

// In the order of the dialog's buttons and of the flags in PrintSettings.
enum class PrintFormat : std::uint8_t { List, Form, Labels, MailMerge };
enum class PrintTarget : std::uint8_t { Printer, AsciiFile, AnsiFile };

enum class OutputCharset : std::uint8_t { Oem, Ansi };

// The index of the first set state of a radio group, or `fallback` when none
// is set. Any non-zero word counts as set.
std::size_t chosenButton(std::span<const std::uint16_t> states, std::size_t fallback);

// The first set of list, form, labels and mail merge; form when none is.
PrintFormat printFormatOf(const PrintSettings& settings);
// The first set of printer, ASCII file and ANSI file; the printer when none is.
PrintTarget printTargetOf(const PrintSettings& settings);

// Sets exactly the one flag of the group that stands for the choice.
void setPrintFormat(PrintSettings& settings, PrintFormat format);
void setPrintTarget(PrintSettings& settings, PrintTarget target);

// Windows-1252 for an ANSI file, code page 850 for the printer and an ASCII file.
constexpr OutputCharset outputCharsetOf(PrintTarget target) {
    return target == PrintTarget::AnsiFile ? OutputCharset::Ansi : OutputCharset::Oem;
}

}  // namespace rezepta
