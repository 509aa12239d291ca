#pragma once

// The information box "Wichtige Informationen" (template INFO_BOX).

#include <QWidget>

#include "ui/DialogTemplate.h"

namespace rezepta {

const DialogTemplate& infoBoxTemplate();

// Shows the information box over `owner` until its button, Enter or Escape
// closes it.
void runInfoBox(QWidget* owner);

}  // namespace rezepta
