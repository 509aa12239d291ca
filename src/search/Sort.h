#pragma once

// Sorting the active set, and the sort dialog's working copy: the dialog
// opens on the choices of the last sort, and "&Sortieren" sorts at once.

#include "base/Platform.h"
#include "records/RecordStore.h"
#include "records/SortSettings.h"

namespace rezepta {

// The dialog's 25 buttons for `settings`: the six option values copied, and
// in each key's column the button of its field ("kein Feld" for 5). A key
// outside its column's range ticks no button there.
SortDialogState buildSortDialogState(const SortSettings& settings);

// True when the active set has records to sort; otherwise says so.
bool canSort(RecordStore& store);

// Sorts the active set as `dialog` (confirmed with "&Sortieren") says: the
// settings follow the dialog, `modified` is set and the current position
// shows whatever record now stands there, also after an abort. The abort
// notice goes through the platform's message box.
void sortRecords(Platform& platform, RecordStore& store, const SortDialogState& dialog,
                 SortSettings& settings);

}  // namespace rezepta
