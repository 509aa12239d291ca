#pragma once

// The commands of the main window that run a dialog and then an operation of
// a lower layer on the workspace: search, sort, print, Load, Save, and the
// reading and writing of "Rezepta.ini".

#include <string_view>

#include "app/CategorySwitch.h"
#include "app/Workspace.h"
#include "print/PrintJob.h"
#include "storage/DataFile.h"

namespace rezepta {

// The workspace's parts that printing works on.
PrintJob printJobOf(Workspace& ws);

// Refuses an empty active set; otherwise asks for the options in the search
// dialog and searches with them. Cancel leaves the settings as they were.
void searchCommand(Workspace& ws);

// Refuses an empty active set; otherwise opens the sort dialog on the
// choices of the last sort, and "&Sortieren" sorts the active set at once.
// Cancel leaves the dialog's state as it was.
void sortCommand(Workspace& ws);

// Refuses an empty active set; otherwise opens the print dialog with the
// settings' numbers and on OK prints (print/PrintJob.h). Cancel in the dialog
// leaves its state as it was.
void printCommand(Workspace& ws);

// Load through the file dialog: chooses the file (storage/DataFile.h), runs
// the category switch before data is replaced (its save question saves with
// saveCommand) and reads the file.
void loadCommand(Workspace& ws);

// Save through the file dialog.
SaveOutcome saveCommand(Workspace& ws);

// The Save that the category switch offers before it discards modified data:
// saveCommand, which fails unless the file was written. A Save the user
// cancelled keeps the data as a failed one does.
SaveLoaded saveBeforeSwitch(Workspace& ws);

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
// empty). Reports its own failure and then leaves the previous file as it was.
void writeConfiguration(Workspace& ws);

}  // namespace rezepta
