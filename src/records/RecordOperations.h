#pragma once

// What the user does to the sets: six navigation steps, a new record, deleting
// the current record, direct selection and switching between the sets. Each
// reports refusals in a message box and shows the result.

#include "records/RecordStore.h"

namespace rezepta {

void previousRecord(RecordStore& store);
void nextRecord(RecordStore& store);
void tenRecordsBack(RecordStore& store);
void tenRecordsForward(RecordStore& store);
void firstRecord(RecordStore& store);
void lastRecord(RecordStore& store);

// True when a record was created (it is current and empty; line 1 has the focus).
bool newRecord(RecordStore& store);
void deleteRecord(RecordStore& store);
void selectDirectly(RecordStore& store);
void switchSet(RecordStore& store);

// When the active set is empty, says so under `caption`, with `consequence`
// ("Daher kein Suchen m\xF6glich!") on the last line, and returns true.
bool refuseOnEmptySet(RecordStore& store, std::string_view caption, std::string_view consequence);

}  // namespace rezepta
