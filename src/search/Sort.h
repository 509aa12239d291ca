#pragma once

// The sort command and the sort dialog's working copy: the dialog opens on
// the choices of the last sort, and "&Sortieren" sorts the active set at once.

#include "app/Workspace.h"
#include "records/SortSettings.h"

namespace rezepta {

// The dialog's 25 buttons for `settings`: the six option values copied, and
// in each key's column the button of its field ("kein Feld" for 5). A key
// outside its column's range ticks no button there.
SortDialogState buildSortDialogState(const SortSettings& settings);

// Every refusal and the abort notice go through ws.platform's message box.
// After "&Sortieren" the settings follow the dialog, `modified` is set and the
// current position shows whatever record now stands there, also after an
// abort.
void sortCommand(Workspace& ws);

}  // namespace rezepta
