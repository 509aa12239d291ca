/*
 * Keeps text, change flag and one level of undo per edit line in parallel arrays indexed by line
 * number.
 */
#include "support/RecordingDisplay.h"

namespace rezepta::test {

void RecordingDisplay::setLineText(int n, std::string_view text) {
    lines_[n] = text;
    modifiedLines_[n] = false;
    undo_[n].clear();
    undoable_[n] = false;
}

void RecordingDisplay::undoLine(int n) {
    if (!undoable_[n]) {
        return;
    }
    // Swapping keeps the replaced text, so a second undo brings it back.
    std::swap(lines_[n], undo_[n]);
    modifiedLines_[n] = true;
}

void RecordingDisplay::type(int n, std::string_view text) {
    undo_[n] = lines_[n];
    undoable_[n] = true;
    lines_[n] = text;
    modifiedLines_[n] = true;
}

}  // namespace rezepta::test
