#pragma once

// Everything the main window keeps that lasts, as the logic sees it: the
// record store, the settings records and the dialogs' working copies, with
// the services they reach the outside world through.

#include "app/Dialogs.h"
#include "base/Platform.h"
#include "records/MainDisplay.h"
#include "records/PrintSettings.h"
#include "records/RecordStore.h"
#include "records/SearchSettings.h"
#include "records/SortSettings.h"
#include "storage/LoadedFile.h"

namespace rezepta {

struct Workspace {
    Workspace(Platform& p, Dialogs& d, MainDisplay& display)
        : platform(p), dialogs(d), store(p, display) {}

    Platform& platform;
    Dialogs& dialogs;
    RecordStore store;
    // The data file the records were last read from or written to.
    LoadedFile loadedFile;
    SearchSettings search;
    SortSettings sort;
    SortDialogState sortDialog;
    PrintSettings print;
    PrintDialogState printDialog;
    // Where "Rezepta.ini" is read and written; chosen when the configuration
    // is first read (storage/ConfigLocation.h).
    NativePath configFile;
};

}  // namespace rezepta
