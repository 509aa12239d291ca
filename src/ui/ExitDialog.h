#pragma once

// The exit dialog "Programm beenden" (template ENDE_BOX).

#include <QWidget>
#include <cstdint>

#include "ui/DialogTemplate.h"

namespace rezepta {

const DialogTemplate& exitDialogTemplate();

// Shows the exit dialog over `owner` with "&Einstellungen sichern" unticked.
// True when the user chose "&Beenden"; `saveSettings` then holds the check
// box (1 ticked, 0 not). "&Weiter", Escape and the close entry give false and
// leave `saveSettings` alone.
bool runExitDialog(QWidget* owner, std::uint16_t& saveSettings);

}  // namespace rezepta
