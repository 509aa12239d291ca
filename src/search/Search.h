#pragma once

// Searching: walks the active set and puts the matching records into the
// selection set — replacing it, appending to it, or (started from the
// selection set) narrowing it. Escape or the right mouse button between two
// records stops the search and leaves the sets as they were.

#include "base/Platform.h"
#include "records/RecordStore.h"
#include "records/SearchSettings.h"

namespace rezepta {

// What a search works on; every refusal, question and notice goes through
// the platform's message box.
struct SearchJob {
    Platform& platform;
    RecordStore& store;
    SearchSettings& search;
};

// True when the active set has records to search; otherwise says so.
bool canSearch(RecordStore& store);

// Searches with the options the user has just confirmed in the search dialog;
// an empty search text searches nothing. Without the case rule, the stored
// search text ends up in lower case (A … Z folded) once the first record has
// been tested.
void searchRecords(const SearchJob& job);

}  // namespace rezepta
