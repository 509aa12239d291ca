#pragma once

// The print dialog (template DRUCK_BOX): title line, page layout, format,
// range of records, copies, fields, output and options of a print run.

#include <QWidget>

#include "ui/DialogTemplate.h"

namespace rezepta {

struct PrintDialogState;

const DialogTemplate& printDialogTemplate();

// Shows the print dialog over `owner` with the title, the seven number texts
// and the buttons of `state` (not 0: on). True when the user chose "&Drucken"
// (button or Enter); `state` then holds the edit lines' texts as typed and
// every button as 1 or 0. "&Abbrechen", Escape and the close entry give false
// and leave `state` as it was.
bool runPrintDialog(QWidget* owner, PrintDialogState& state);

}  // namespace rezepta
