#pragma once

// The numbers typed into the print dialog's edit lines.

#include <cstdint>
#include <string_view>

namespace rezepta {

// Leading blanks are skipped; the rest must be one decimal number as a
// whole: an optional sign, digits with an optional fraction ("7.9", "7." and
// ".9" all count), and an optional exponent ("1e2", "5E-1"). Anything else —
// an empty text, trailing blanks, a second number — gives 0. The value is cut
// toward zero and its sign dropped; 2 147 483 648 or more gives 0, anything
// smaller keeps its low 16 bits. Exact for every text: no floating point, and
// exponents of any size only decide between 0 and "too large".
std::uint16_t parseDialogNumber(std::string_view text);

}  // namespace rezepta
