#include "app/StartUp.h"

#include "app/CategorySwitch.h"
#include "app/Commands.h"
#include "print/PrintJob.h"
#include "records/Category.h"
#include "search/Sort.h"

namespace rezepta {

void runStartUp(Workspace& ws) {
    RecordStore& store = ws.store;
    store.preselectSuffix = false;
    store.modified = false;
    store.activeSet = ActiveSet::Whole;
    store.selectionSet.clear();

    ws.dialogs.runInfoBox();

    if (!readConfiguration(ws)) {
        store.currentCategory = 1;
        store.wholeSet.clear();
        ws.search = SearchSettings{};
        ws.sort = SortSettings{};
        ws.print = PrintSettings{};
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
