#pragma once

// The style and the font of every window of the program.

class QApplication;

namespace rezepta {

// The font size, in pixels, at which every text fits its control.
inline constexpr int kFontPixelSize = 11;

// Sets the style and font that every window of the program uses.
void setUpLookAndFeel(QApplication& app);

}  // namespace rezepta
