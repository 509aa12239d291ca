#pragma once

// Everything the main window keeps that lasts, as the logic sees it: the
// record store, the settings records and the dialogs' working copies, with
// the services they reach the outside world through.

#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "print/PrintSettings.h"
#include "records/MainDisplay.h"
#include "records/RecordStore.h"
#include "search/SearchSettings.h"
#include "search/SortSettings.h"

namespace rezepta {

struct Workspace {
    Workspace(Platform& p, Dialogs& d, MainDisplay& display)
        : platform(p), dialogs(d), store(p, display) {}

    Platform& platform;
    Dialogs& dialogs;
    RecordStore store;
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
