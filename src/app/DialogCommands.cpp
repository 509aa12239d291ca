/*
 * Runs the main window's commands on the shared workspace: a dialog edits state held there, and
 * the search, sort, print or file operation follows once the user has confirmed. Load passes
 * through the category switch before it replaces data, and that switch can call back into Save.
 * Reading and writing the configuration use one path, which is looked up on first need and then
 * kept in the workspace.
 */
#include "app/DialogCommands.h"

#include <optional>
#include <utility>

#include "records/Category.h"
#include "search/Search.h"
#include "search/Sort.h"
#include "storage/ConfigFile.h"

namespace rezepta {

namespace {

const NativePath& configFile(Workspace& ws) {
    if (ws.configFile.empty()) {
        ws.configFile = configFileLocation(ws.platform);
    }
    return ws.configFile;
}

void applyConfiguration(Workspace& ws, const Configuration& config) {
    RecordStore& store = ws.store;
    store.clear();
    store.adoptCategory(isCategoryNumber(config.category) ? config.category : 1);
    ws.search = config.search;
    ws.sort = config.sort;
    ws.print = config.print;
    store.rememberFile(config.fileName.view());
}

Configuration configurationOf(const Workspace& ws) {
    // The position is taken from the whole set, whichever set is active at the time.
    return {.category = ws.store.currentCategory(),
            .position = ws.store.wholeSet().current(),
            .search = ws.search,
            .sort = ws.sort,
            .print = ws.print,
            .fileName = ws.store.fileName()};
}

}  // namespace

PrintJob printJobOf(Workspace& ws) {
    return {ws.platform, ws.store, ws.print, ws.printDialog, ws.dialogs};
}

void searchCommand(Workspace& ws) {
    if (!canSearch(ws.store)) {
        return;
    }
    // The dialog works on the live settings, so this copy undoes whatever it changed before
    // Cancel.
    const SearchSettings before = ws.search;
    if (!ws.dialogs.runSearchDialog(ws.search)) {
        ws.search = before;
        return;
    }
    searchRecords({ws.platform, ws.store, ws.search});
}

void sortCommand(Workspace& ws) {
    if (!canSort(ws.store)) {
        return;
    }
    const SortDialogState before = ws.sortDialog;
    if (!ws.dialogs.runSortDialog(ws.sortDialog)) {
        ws.sortDialog = before;
        return;
    }
    sortRecords(ws.platform, ws.store, ws.sortDialog, ws.sort);
}

void printCommand(Workspace& ws) {
    const PrintJob job = printJobOf(ws);
    if (!preparePrintDialog(job)) {
        return;
    }
    // Copied after preparePrintDialog, so Cancel goes back to the prepared state and not to the
    // one before the command.
    const PrintDialogState before = ws.printDialog;
    if (!ws.dialogs.runPrintDialog(ws.printDialog)) {
        ws.printDialog = before;
        return;
    }
    printConfirmed(job);
}

void loadCommand(Workspace& ws) {
    RecordStore& store = ws.store;
    std::optional<LoadChoice> choice =
        chooseDataFile(ws.platform, store, ws.dialogs, store.takeSuffixPreselection());
    if (!choice) {
        return;
    }
    if (!choice->append) {
        const int previous = store.currentCategory();
        // switchCategory expects the new category to be current already and the old one as an
        // argument, so the old number must be read first. When the switch stops, it has put the
        // old category back and no file is read.
        store.adoptCategory(choice->category);
        if (switchCategory(ws, previous, SwitchMode::BeforeLoad, saveBeforeSwitch(ws))) {
            ws.platform.setCursor(CursorShape::Arrow);
            return;
        }
    }
    // A Save from the switch's question may have given the file another
    // category; the print title follows the one that is read.
    const int switched = store.currentCategory();
    readDataFile(ws.platform, store, std::move(*choice), ws.loadedFile);
    if (store.currentCategory() != switched) {
        ws.printDialog.title.assign(category(store.currentCategory()).defaultPrintTitle);
    }
}

SaveOutcome saveCommand(Workspace& ws) {
    return saveDataFile(ws.platform, ws.store, ws.dialogs, ws.loadedFile);
}

SaveLoaded saveBeforeSwitch(Workspace& ws) {
    // The function holds a reference to the workspace and must not outlive it.
    return [&ws] { return saveCommand(ws) == SaveOutcome::Written; };
}

bool readConfiguration(Workspace& ws, std::string_view dataFile) {
    const std::optional<Configuration> config = readConfigurationFile(ws.platform, configFile(ws));
    if (!config) {
        return false;
    }
    applyConfiguration(ws, *config);
    std::uint16_t position = config->position;
    // This must follow applyConfiguration, which stores the configured file name and would
    // overwrite the one given here.
    if (!dataFile.empty()) {
        // The stored position belongs to the configured file.
        ws.store.rememberFile(dataFile);
        position = 0;
    }
    // Without a file name nothing is loaded, yet the configuration still counts as read and the
    // result is true.
    if (!ws.store.fileName().empty()) {
        startupLoad(ws.platform, ws.store, ws.loadedFile, position);
    }
    ws.platform.setCursor(CursorShape::Arrow);
    return true;
}

void writeConfiguration(Workspace& ws) {
    writeConfigurationFile(ws.platform, configFile(ws), configurationOf(ws));
}

}  // namespace rezepta
