/*
 * Turns scroll commands into a new top row by way of a table, and leaves the range check to the
 * drawing. applyCommand may leave topRow_ out of range; prepareDraw brings it back, and caption
 * clamps a copy.
 */
#include "manual/ManualScroll.h"

#include <algorithm>
#include <array>

#include "base/CommandIds.h"
#include "base/FixedText.h"

namespace rezepta {

namespace {

// By counts from the present top row, To from row 0.
enum class StepKind { By, To };

struct ScrollStep {
    int command;
    StepKind kind;
    int rows;
};

constexpr std::array<ScrollStep, 6> kScrollSteps{{
    {command::kLineUp, StepKind::By, -1},
    {command::kLineDown, StepKind::By, +1},
    {control::kTenBack, StepKind::By, -ManualScroll::kPageStep},
    {control::kTenForward, StepKind::By, +ManualScroll::kPageStep},
    {control::kFirstRecord, StepKind::To, 0},
    {control::kLastRecord, StepKind::To, ManualScroll::kLastTopRow},
}};

}  // namespace

bool ManualScroll::applyCommand(int command) {
    const auto step = std::find_if(kScrollSteps.begin(), kScrollSteps.end(),
                                   [command](const ScrollStep& s) { return s.command == command; });
    if (step == kScrollSteps.end()) {
        return false;
    }
    const int base = step->kind == StepKind::By ? topRow_ : 0;
    topRow_ = static_cast<std::int16_t>(base + step->rows);
    return true;
}

bool ManualScroll::prepareDraw(bool force) {
    // Clamping comes before the comparison, so a line down at the end goes 147 → 148 → 147 and
    // causes no redraw.
    topRow_ = static_cast<std::int16_t>(std::clamp<int>(topRow_, 0, kLastTopRow));
    if (topRow_ == lastDrawnTopRow_ && !force) {
        return false;
    }
    lastDrawnTopRow_ = topRow_;
    return true;
}

std::string ManualScroll::caption() const {
    const int row = std::clamp<int>(topRow_, 0, kLastTopRow);
    // The division rounds down: row 146 gives 99, and only the last top row gives 100.
    return "ANLEITUNG  zu Rezepta v1.2   -   ( " +
           decimal(static_cast<unsigned long>(row * 100 / kLastTopRow)) + " % )";
}

}  // namespace rezepta
