#pragma once

// The program: sets up Qt (style, font, German texts of Qt's own widgets),
// builds the main window, runs its start-up sequence, shows it, applies the
// accelerator table and runs the event loop until the user ends the program
// through the exit dialog.

#include <string_view>

class QApplication;

namespace rezepta {

// The font size, in pixels, at which every text fits its control.
inline constexpr int kFontPixelSize = 11;

// Sets the style and font that every window of the program uses.
void setUpLookAndFeel(QApplication& app);

// `dataFile`, when not empty, is loaded at start-up in place of the file the
// configuration names (see runStartUp).
int runApplication(QApplication& app, std::string_view dataFile = {});

}  // namespace rezepta
