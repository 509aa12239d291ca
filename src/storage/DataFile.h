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

#include <array>
#include <cstddef>
#include <string_view>

#include "records/Workspace.h"

namespace rezepta {

inline constexpr std::string_view kFileMagic = "Rezepta_01.00_";
inline constexpr std::size_t kDataHeaderSize = 26;
inline constexpr std::array<unsigned char, 6> kFieldWidths{70, 25, 40, 35, 120, 120};

enum class SaveOutcome {
    Written,    // the file is in place, `modified` is cleared
    Cancelled,  // the user cancelled a question or the file dialog
    Failed,     // could not be written, or aborted: the previous file is intact
};

// Load (the "&Laden" button, Alt+L): asks for a file, checks its header,
// replaces the store's data through the category switch or appends to it.
void loadDataFile(Workspace& ws);

// Save (the "S&peichern" button, Alt+P, and the category switch's question):
// writes the active set under the code of `currentCategory`.
SaveOutcome saveDataFile(Workspace& ws);

// Loads the file named by `fileName` into the empty whole set at start-up.
// Messages, no cursor changes and no display updates.
void startupLoad(Workspace& ws);

}  // namespace rezepta
