#pragma once

// The start-up sequence of the main window, from the information box to the
// caption, run while the window is still invisible.

#include "app/Workspace.h"

namespace rezepta {

// Shows the information box, reads the configuration (and loads the data file
// it names) or applies the defaults, builds the dialogs' working copies, runs
// the category switch in its start-up mode and sets the caption.
void runStartUp(Workspace& ws);

}  // namespace rezepta
