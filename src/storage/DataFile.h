#pragma once

// Category data files: a 26-byte header and 900-byte records.
//
//  offset  size   content
//       0    14   magic "Rezepta_01.00_"
//      14     2   category code ("MT", "AP", "SE", "SD", "KG", "GC")
//      16     1   0x1A
//      17     1   number of fields: 6
//      18     6   field widths 70, 25, 40, 35, 120, 120 (skipped when read)
//      24     2   record count n, little-endian
//      26   900n  the records, in set order
//
// A file of n records is exactly 26 + 900n bytes long. The header is read as
// the 18 bytes that decide whether the file is accepted, then the widths and
// the count as one block of 8; each record is one read or write of its
// 900-byte block, straight into or out of the record.

#include <array>
#include <cstddef>
#include <string_view>

#include "records/Workspace.h"

namespace rezepta {

inline constexpr std::string_view kFileMagic = "Rezepta_01.00_";
inline constexpr std::size_t kDataHeaderSize = 26;
inline constexpr std::size_t kDataHeaderCheckedSize = 18;
inline constexpr std::array<unsigned char, 6> kFieldWidths{70, 25, 40, 35, 120, 120};

enum class SaveOutcome {
    Written,    // the file is in place, `modified` is cleared
    Cancelled,  // the user cancelled a question or the file dialog, or nothing was to be saved
    Failed,     // could not be written, or aborted: the previous file is intact
};

// Load (the "&Laden" button, Alt+L): asks for a file, checks its header,
// replaces the store's data through the category switch or appends to it.
// A file that cannot be opened or has a wrong header changes nothing; a read
// error, an abort or a memory shortage keeps the records read so far. When
// the data is replaced, the file is read as it stands after the switch, also
// when a Save started from the switch's question has just rewritten it.
void loadDataFile(Workspace& ws);

// Save (the "S&peichern" button, Alt+P, and the category switch's question):
// writes the active set under the code of `currentCategory`. The file is
// replaced only when it has been written completely; a failed or aborted
// Save leaves the previous file, `fileName` and `modified` as they were.
SaveOutcome saveDataFile(Workspace& ws);

// REQUIRES: the whole set is empty.
// Loads the file named by `fileName` into the whole set at start-up and
// brings the whole set's configured position into the range of what was
// loaded. Reports failures in messages and empties `fileName` when the file
// cannot be used; no cursor changes and no display updates.
void startupLoad(Workspace& ws);

}  // namespace rezepta
