#pragma once

// The search command: asks for the options in the search dialog, walks the
// active set and puts the matching records into the selection set —
// replacing it, appending to it, or (started from the selection set)
// narrowing it. Escape or the right mouse button between two records stops
// the search and leaves the sets as they were.

#include "app/Workspace.h"

namespace rezepta {

// Every refusal, question and notice goes through ws.platform's message box.
// Without the case rule, the stored search text ends up in lower case (A … Z
// folded) once the first record has been tested.
void searchCommand(Workspace& ws);

}  // namespace rezepta
