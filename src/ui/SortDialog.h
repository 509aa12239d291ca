#pragma once

// The sort dialog (template Sort_Box): method, direction, comparison and the
// radio grid of the four sort keys, one column of fields per key.

#include <QWidget>

#include "ui/DialogTemplate.h"

namespace rezepta {

struct SortDialogState;

const DialogTemplate& sortDialogTemplate();

// Shows the sort dialog over `owner` with its 25 buttons set from `state`
// (not 0: on). True when the user chose "&Sortieren" (button or Enter);
// `state` then holds every button as 1 or 0. "&Abbrechen", Escape and the
// close entry give false and leave `state` as it was.
bool runSortDialog(QWidget* owner, SortDialogState& state);

}  // namespace rezepta
