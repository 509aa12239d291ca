#pragma once

// The program: sets up Qt (style, font, German texts of Qt's own widgets),
// builds the main window, runs its start-up sequence, shows it, applies the
// accelerator table and runs the event loop until the user ends the program
// through the exit dialog.

#include <string_view>

#include "ui/LookAndFeel.h"

namespace rezepta {

// `dataFile`, when not empty, is loaded at start-up in place of the file the
// configuration names (see runStartUp).
int runApplication(QApplication& app, std::string_view dataFile = {});

}  // namespace rezepta
