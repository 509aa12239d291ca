#pragma once

// The search dialog (template Such_Box): the options of a search.

#include <QWidget>

#include "ui/DialogTemplate.h"

namespace rezepta {

struct SearchSettings;

const DialogTemplate& searchDialogTemplate();

// Shows the search dialog over `owner` with the values of `settings` and the
// focus in the search text, which is selected. True when the user chose "&Suchen" (button or
// Enter); `settings` then holds the dialog's controls, each button as 1 or 0.
// "&Abbrechen", Escape and the close entry give false and leave `settings`
// as it was.
bool runSearchDialog(QWidget* owner, SearchSettings& settings);

}  // namespace rezepta
