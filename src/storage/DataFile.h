#pragma once

// Load, Save and the start-up load of category data files; the byte layout
// is in storage/DataFileCodec.h. Each record is one read or write of its
// 900-byte block, straight into or out of the record.

#include <memory>
#include <optional>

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

// The file Load (the "&Laden" button, Alt+L) is to read, and how.
struct LoadChoice {
    PathBuffer path;
    // The category the file's header carries.
    int category = 1;
    // Whether the records are appended to the loaded data; otherwise they
    // replace it, after the category switch has discarded it.
    bool append = false;
    // The file, open after its header, when appending; when replacing it is
    // opened again after the switch, which may have saved into it.
    std::unique_ptr<BinaryReader> file;
};

// The first half of Load: asks `files` for a file (the mask narrowed to the
// current category's suffix when `narrowMask`), checks its header and, when
// the file is of the loaded category and the whole set has records and room,
// asks whether to append. Nothing, after reporting why, when the dialog or
// the question was cancelled or the file cannot be opened or has a wrong
// header; the store is not changed either way.
std::optional<LoadChoice> chooseDataFile(Platform& platform, const RecordStore& store,
                                         FileChooser& files, bool narrowMask);

// The second half of Load: reads the chosen file into the whole set.
// REQUIRES: the store's current category is choice.category; when
// replacing, the category switch has run and not stopped. A file replaced by
// the switch's Save is read as it stands then, and the category its header
// now carries becomes the current one. A file that can no longer be opened
// or has a wrong header changes nothing more; a read error, an abort or a
// memory shortage keeps the records read so far. A file that was read
// becomes `loaded`, partial when records of it were left unread (an early
// end, or more than the set can hold).
void readDataFile(Platform& platform, RecordStore& store, LoadChoice choice, LoadedFile& loaded);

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
