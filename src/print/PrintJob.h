#pragma once

// Printing: the checks and corrections of what was typed into the print
// dialog, the summary box and the run.

#include "base/FileChooser.h"
#include "base/Platform.h"
#include "records/PrintSettings.h"
#include "records/RecordStore.h"

namespace rezepta {

// What printing works on: the outside world, the active set, the stored
// settings, the print dialog's working copy, and the file dialog that names
// a text file to print into.
struct PrintJob {
    Platform& platform;
    RecordStore& store;
    PrintSettings& print;
    PrintDialogState& dialog;
    FileChooser& files;
};

// Before the print dialog opens: refuses an empty active set (false, after
// saying so); otherwise fills in an unset range and copies and puts the
// settings' numbers into the dialog's texts.
bool preparePrintDialog(const PrintJob& job);

// After OK in the print dialog: stores and corrects the values, prepares the
// layout, raises pageLines to the layout's minimum, and after the summary box
// runs the output. Cancel at the summary keeps the stored values. The cursor
// is the arrow afterwards.
void printConfirmed(const PrintJob& job);

// Called once at start-up after the settings are read: the dialog's working
// title becomes the stored title and every button the matching flag. The
// format and output groups show exactly one choice each, as the engine reads
// them (PrintChoices.h).
void initPrintDialogState(PrintDialogState& dialog, const PrintSettings& settings);

}  // namespace rezepta
