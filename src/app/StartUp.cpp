#include "app/StartUp.h"

#include "app/CategorySwitch.h"
#include "app/Commands.h"
#include "print/PrintJob.h"
#include "records/Category.h"
#include "search/Sort.h"

namespace rezepta {

void runStartUp(Workspace& ws, std::string_view dataFile) {
    RecordStore& store = ws.store;
    store.preselectSuffix = false;
    store.modified = false;
    store.activeSet = ActiveSet::Whole;
    store.selectionSet.clear();

    ws.dialogs.runInfoBox();

    if (!readConfiguration(ws, dataFile)) {
        store.currentCategory = 1;
        store.wholeSet.clear();
        ws.search = SearchSettings{};
        ws.sort = SortSettings{};
        ws.print = PrintSettings{};
        if (!dataFile.empty()) {
            store.fileName.assign(dataFile);
            ws.platform.setCursor(CursorShape::Busy);
            startupLoad(ws.platform, ws.store, ws.loadedFile);
            ws.platform.setCursor(CursorShape::Arrow);
        }
    }
    if (!isCategoryNumber(store.currentCategory)) {
        store.currentCategory = 1;
    }
    store.activeSet = ActiveSet::Whole;
    store.selectionSet.clear();

    ws.sortDialog = buildSortDialogState(ws.sort);
    initPrintDialogState(ws.printDialog, ws.print);

    switchCategory(ws, 0, SwitchMode::Startup, saveBeforeSwitch(ws));
    store.setCaptionFromFileName();
}

}  // namespace rezepta
