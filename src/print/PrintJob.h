#pragma once

// The print command: the print dialog, the checks and corrections of what was
// typed into it, the summary box and the run.

#include "app/Workspace.h"

namespace rezepta {

// Runs the print command on the active set: refuses an empty set; opens the
// print dialog with the settings' numbers (filling in an unset range and
// copies); on OK stores and corrects the values, prepares the layout, raises
// pageLines to the layout's minimum, and after the summary box runs the
// output. Cancel in the dialog leaves its state as it was; Cancel at the
// summary keeps the stored values. The cursor is the arrow afterwards.
void openPrintDialog(Workspace& ws);

// Called once at start-up after the settings are read: the dialog's working
// title becomes the stored title and every button the matching flag. The
// format and output groups show exactly one choice each, as the engine reads
// them (PrintChoices.h).
void initPrintDialogState(Workspace& ws);

}  // namespace rezepta
