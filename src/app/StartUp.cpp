/*
 * Fills the Workspace in a fixed order: settings and records first, then the recovery offer, which
 * may replace those records, then the dialog copies derived from the settings, and last the
 * category switch and the caption.
 */
#include "app/StartUp.h"

#include "app/CategorySwitch.h"
#include "app/DialogCommands.h"
#include "print/PrintJob.h"
#include "records/Category.h"
#include "search/Sort.h"

namespace rezepta {

void runStartUp(Workspace& ws, std::string_view dataFile, RecoveryCopy* recovery) {
    RecordStore& store = ws.store;
    ws.dialogs.runInfoBox();

    if (!readConfiguration(ws, dataFile)) {
        store.clear();
        store.adoptCategory(1);
        ws.search = SearchSettings{};
        ws.sort = SortSettings{};
        ws.print = PrintSettings{};
        if (!dataFile.empty()) {
            // The name goes into the store before the load because startupLoad is handed no path
            // of its own, only the store.
            store.rememberFile(dataFile);
            ws.platform.setCursor(CursorShape::Busy);
            startupLoad(ws.platform, ws.store, ws.loadedFile, 0);
            ws.platform.setCursor(CursorShape::Arrow);
        }
    }

    if (recovery != nullptr) {
        recovery->offerRestore();
    }

    ws.sortDialog = buildSortDialogState(ws.sort);
    initPrintDialogState(ws.printDialog, ws.print);

    switchCategory(ws, 0, SwitchMode::Startup, saveBeforeSwitch(ws));
    store.setCaptionFromFileName();
}

}  // namespace rezepta
