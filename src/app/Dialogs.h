#pragma once

// The program's modal dialogs as the logic sees them: each takes its transfer
// record by reference and says whether the user confirmed. Cancel leaves the
// record as it was.

#include <cstdint>

#include "base/FileChooser.h"

namespace rezepta {

struct SearchSettings;
struct SortDialogState;
struct PrintDialogState;

// The file selection dialog comes from FileChooser.
class Dialogs : public FileChooser {
public:
    virtual bool runSearchDialog(SearchSettings& settings) = 0;
    virtual bool runSortDialog(SortDialogState& state) = 0;
    virtual bool runPrintDialog(PrintDialogState& state) = 0;

    // The exit dialog. `saveSettings` is set to the check box's word when the
    // user chose "&Beenden" (true); it is not touched on "&Weiter".
    virtual bool runExitDialog(std::uint16_t& saveSettings) = 0;
    virtual void runInfoBox() = 0;
};

}  // namespace rezepta
