/*
 * Forwards each dialog request to the free function that runs that dialog, adding the current
 * owner window and, for the file dialog, the platform services.
 */
#include "ui/QtDialogs.h"

#include "ui/ExitDialog.h"
#include "ui/FileDialog.h"
#include "ui/InfoDialog.h"
#include "ui/PrintDialog.h"
#include "ui/SearchDialog.h"
#include "ui/SortDialog.h"

namespace rezepta {

bool QtDialogs::chooseFile(FileDialogForm form, PathBuffer& path) {
    return runFileDialog(owner_, platform_, form, path);
}

bool QtDialogs::runSearchDialog(SearchSettings& settings) {
    // The qualifier is needed: inside the class, the unqualified name would find this member,
    // which hides the free function.
    return rezepta::runSearchDialog(owner_, settings);
}

bool QtDialogs::runSortDialog(SortDialogState& state) {
    return rezepta::runSortDialog(owner_, state);
}

bool QtDialogs::runPrintDialog(PrintDialogState& state) {
    return rezepta::runPrintDialog(owner_, state);
}

bool QtDialogs::runExitDialog(std::uint16_t& saveSettings) {
    return rezepta::runExitDialog(owner_, saveSettings);
}

void QtDialogs::runInfoBox() {
    rezepta::runInfoBox(owner_);
}

}  // namespace rezepta
