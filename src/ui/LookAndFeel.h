#pragma once

// The style and the font of every window of the program, and the colours of
// the two whose design fixes them.

class QApplication;
class QPalette;

namespace rezepta {

// The font size, in pixels, at which every text fits its control.
inline constexpr int kFontPixelSize = 11;

// Sets the style and font that every window of the program uses.
void setUpLookAndFeel(QApplication& app);

// The colours of the main window and the manual, whatever the desktop's
// theme: black text on white, as their pictures and rows are drawn for, and
// the style's standard colours for the buttons and edit lines in them.
// Dialogs are windows of their own and follow the theme. REQUIRES: a
// QApplication exists.
QPalette fixedDesignPalette();

}  // namespace rezepta
