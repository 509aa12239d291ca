#pragma once

// The configuration file "Rezepta.ini": its place is in
// storage/ConfigLocation.h, its layout in storage/ConfigCodec.h.

#include "records/Workspace.h"
#include "storage/ConfigCodec.h"
#include "storage/ConfigLocation.h"

namespace rezepta {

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
