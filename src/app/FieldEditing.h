#pragma once

// The editing keys of the ten edit lines: typed text stays in its edit line
// until the line is confirmed (Enter, Ctrl+Enter); Escape throws unconfirmed
// typing away; Up and Down move between the lines and, at the ends, to the
// neighbouring records; Ctrl+Up and Ctrl+Down fetch the same line of a
// neighbouring record; Ctrl+U undoes the last change of the focused line.

#include "records/RecordStore.h"

namespace rezepta {

class FieldEditing {
public:
    explicit FieldEditing(RecordStore& store) : store_(store) {}

    void enter();          // command 13
    void previousLine();   // command 14, Shift+Enter
    void confirmAndNew();  // command 15, Ctrl+Enter, Alt+O, Alt+0
    void escape();         // command 27
    void up();             // command 300, Up, Alt+Up
    void down();           // command 310, Down, Alt+Down
    void fetchPrevious();  // command 6, Ctrl+Up
    void fetchNext();      // command 7, Ctrl+Down
    void undo();           // command 5, Ctrl+U

    // Copies edit line k into line k of the current record and marks the
    // data modified when the user changed it. REQUIRES: a current record.
    void confirmLine(int k);

    // The position of the record whose line Ctrl+Up and Ctrl+Down fetched
    // last; the current position again once the current record is shown or
    // a line is confirmed, left or thrown away.
    std::uint16_t neighbourIndex() const;

private:
    bool hasCurrentRecord() const { return store_.active().current() != 0; }
    void fetch(int k, std::uint16_t position);
    void resetNeighbour() { fetched_ = false; }

    RecordStore& store_;
    // Set by a fetch, and valid while the store has shown no record since.
    bool fetched_ = false;
    std::uint16_t fetchedPosition_ = 0;
    std::uint32_t fetchedAtShow_ = 0;
};

}  // namespace rezepta
