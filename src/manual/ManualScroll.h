#pragma once

// Where the manual lister stands: the first row shown, the one shown at the
// last drawing, the scroll commands that move it and the caption that tells
// the position in percent.

#include <cstdint>
#include <string>

#include "manual/ManualText.h"

namespace rezepta {

class ManualScroll {
public:
    static constexpr int kVisibleRows = 27;
    static constexpr int kLastTopRow = kManualRowCount - kVisibleRows;
    // A page step keeps one row of the old page in view.
    static constexpr int kPageStep = kVisibleRows - 1;

    // Moves the top row for a scroll command: 300 and 310 by one row up and
    // down, 320 and 330 by a page, 340 to the start, 350 to the end. The move
    // is clamped by the next prepareDraw(). False for any other command,
    // which changes nothing.
    bool applyCommand(int command);

    // Clamps the top row to 0 … kLastTopRow and answers whether the page is
    // to be drawn: always when forced, otherwise only when the top row
    // differs from the one last drawn. Answering true counts as drawing.
    bool prepareDraw(bool force);

    int topRow() const { return topRow_; }
    // -1 before the first drawing.
    int lastDrawnTopRow() const { return lastDrawnTopRow_; }

    // "ANLEITUNG  zu Rezepta v1.2   -   ( n % )" with n = topRow × 100 div 147
    // for the top row as the next drawing will clamp it.
    std::string caption() const;

private:
    std::int16_t topRow_ = 0;
    std::int16_t lastDrawnTopRow_ = -1;
};

}  // namespace rezepta
