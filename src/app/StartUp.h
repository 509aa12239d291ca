#pragma once

// The start-up sequence of the main window, from the information box to the
// caption, run while the window is still invisible.

#include <string_view>

#include "app/RecoveryCopy.h"
#include "app/Workspace.h"

namespace rezepta {

// Shows the information box, reads the configuration (and loads the data file
// it names) or applies the defaults, builds the dialogs' working copies, runs
// the category switch in its start-up mode and sets the caption.
//
// A non-empty `dataFile` (a Windows-1252 path of at most 79 characters) is
// loaded in place of the configured file, with the messages of the start-up
// load, and its category becomes the current one; the other settings still
// come from the configuration.
//
// With a `recovery` copy, the copy an earlier run left behind is offered once
// the data file is loaded (RecoveryCopy::offerRestore).
void runStartUp(Workspace& ws, std::string_view dataFile = {}, RecoveryCopy* recovery = nullptr);

}  // namespace rezepta
