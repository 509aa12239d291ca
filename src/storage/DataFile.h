#pragma once

// Load, Save and the start-up load of category data files; the byte layout
// is in storage/DataFileCodec.h. Each record is one read or write of its
// 900-byte block, straight into or out of the record.

#include <functional>

#include "base/FileChooser.h"
#include "base/Platform.h"
#include "records/RecordStore.h"
#include "storage/DataFileCodec.h"
#include "storage/LoadedFile.h"

namespace rezepta {

enum class SaveOutcome {
    Written,    // the file is in place and remembered, the data counts as saved
    Cancelled,  // the user cancelled a question or the file dialog, or nothing was to be saved
    Failed,     // could not be written, or aborted: the previous file is intact
};

// What Load leaves to the program when it replaces the loaded data.
struct LoadSteps {
    // Runs the category switch from `previous` to the store's current
    // category; true when it stopped (Cancel at its save question, or a failed
    // Save), and the data is then kept.
    std::function<bool(int previous)> switchCategory;
    // The store's current category has just become the one the file carries.
    std::function<void(int category)> categoryAdopted;
};

// Load (the "&Laden" button, Alt+L): asks `files` for a file, checks its
// header, replaces the store's data through `steps.switchCategory` or appends
// to it. A file that cannot be opened or has a wrong header changes nothing;
// a read error, an abort or a memory shortage keeps the records read so far.
// When the data is replaced, the file is read as it stands after the switch,
// also when a Save started from the switch's question has just rewritten it.
// A file that was read becomes `loaded`, partial when records of it were left
// unread (an early end, or more than the set can hold).
void loadDataFile(Platform& platform, RecordStore& store, FileChooser& files,
                  const LoadSteps& steps, LoadedFile& loaded);

// Save (the "S&peichern" button, Alt+P, and the category switch's question):
// writes the active set under the code of `currentCategory`, asking `files`
// for the name unless the current one is kept. The file is
// replaced only when it has been written completely; a failed or aborted
// Save leaves the previous file, the remembered name and the modified mark
// as they were. Before it replaces the `loaded` file it asks when that was
// loaded only in part, and when another program has written it since it was
// loaded or last saved; "Nein" cancels. The written file becomes `loaded`.
SaveOutcome saveDataFile(Platform& platform, RecordStore& store, FileChooser& files,
                         LoadedFile& loaded);

// REQUIRES: the whole set is empty.
// Loads the file named by the store's fileName() into the whole set at
// start-up and puts the whole set at the configured `position`, brought into
// the range of what was loaded. Reports failures in messages and forgets the
// file name when the file cannot be used; no cursor changes and no display
// updates. A file that was read becomes `loaded`, as Load makes it.
void startupLoad(Platform& platform, RecordStore& store, LoadedFile& loaded,
                 std::uint16_t position);

}  // namespace rezepta
