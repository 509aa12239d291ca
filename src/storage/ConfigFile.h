#pragma once

// The configuration file "Rezepta.ini" (its place: ConfigLocation.h): 329 bytes.
//
//  offset  size  content
//       0    14  magic "Rezepta_01.00_"
//      14     3  "INI"
//      17     1  0x1A
//      18     1  currentCategory
//      19     2  the whole set's current position, little-endian
//      21    76  SearchSettings
//      97    16  SortSettings
//     113   125  PrintSettings
//     238    11  reserved, written as zeros, ignored when read
//     249    80  fileName, NUL-terminated

#include <cstddef>

#include "records/Workspace.h"
#include "storage/ConfigLocation.h"

namespace rezepta {

inline constexpr std::size_t kConfigFileSize = 329;

// Reads "Rezepta.ini" from ws.configFile; when that is still empty it is
// first set by configFileLocation. True when the file was valid: its
// settings, category, position and file name are in place (settings as stored,
// even when out of their ranges; the category made one of 1 … 6) and the named
// data file has been loaded. False when it was missing, invalid or shorter
// than 329 bytes: nothing else in `ws` was changed and the caller applies the
// defaults. A non-empty `dataFile` is loaded in place of the file the
// configuration names, from its first record.
bool readConfiguration(Workspace& ws, std::string_view dataFile = {});

// Writes "Rezepta.ini" to ws.configFile (set as readConfiguration sets it when
// empty), creating its directory when missing and replacing the previous file
// only once the new one is complete. Reports its own failure and then leaves
// the previous file as it was.
void writeConfiguration(Workspace& ws);

}  // namespace rezepta
