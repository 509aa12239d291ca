#include "app/FieldEditing.h"

#include "records/RecordOperations.h"

namespace rezepta {

void FieldEditing::confirmLine(int k) {
    REZEPTA_REQUIRE(hasCurrentRecord());
    MainDisplay& display = store_.display();
    RecordSet& set = store_.active();
    set.at(set.current()).setLine(k, display.lineText(k));
    if (display.lineModified(k)) {
        store_.markModified();
    }
}

void FieldEditing::enter() {
    resetNeighbour();
    const int k = store_.display().focusedLine();
    if (k >= 1 && k <= 9 && hasCurrentRecord()) {
        confirmLine(k);
        store_.display().focusLine(k + 1);
    } else if (k == kLineCount && hasCurrentRecord()) {
        confirmLine(k);
        store_.display().focusMainWindow();
    } else {
        newRecord(store_);
        store_.display().focusLine(1);
    }
}

void FieldEditing::previousLine() {
    const int k = store_.display().focusedLine();
    if (k == 1) {
        return;
    }
    resetNeighbour();
    store_.display().focusLine(k == 0 ? 1 : k - 1);
}

void FieldEditing::confirmAndNew() {
    const int k = store_.display().focusedLine();
    if (k != 0 && hasCurrentRecord()) {
        confirmLine(k);
    }
    newRecord(store_);
}

void FieldEditing::escape() {
    // All ten lines are reloaded from the record, not just the focused one, because unconfirmed
    // text may remain in lines the user has left.
    if (store_.display().focusedLine() != 0 && !store_.active().empty()) {
        const RecordSet& set = store_.active();
        for (int n = 1; n <= kLineCount; ++n) {
            store_.display().setLineText(n, set.at(set.current()).line(n));
        }
    }
    resetNeighbour();
    store_.display().focusMainWindow();
}

void FieldEditing::up() {
    const int k = store_.display().focusedLine();
    if (k >= 2) {
        store_.display().focusLine(k - 1);
    } else {
        previousRecord(store_);
    }
}

void FieldEditing::down() {
    const int k = store_.display().focusedLine();
    if (k >= 1 && k <= 9) {
        store_.display().focusLine(k + 1);
    } else {
        nextRecord(store_);
    }
}

// With record 5 current, repeated Ctrl+Up reads records 4, 3 and so on. Once the store has shown a
// record, its counter no longer matches and counting starts again from the current position.
std::uint16_t FieldEditing::neighbourIndex() const {
    const bool valid = fetched_ && fetchedAtShow_ == store_.recordShows();
    return valid ? fetchedPosition_ : store_.active().current();
}

void FieldEditing::fetch(int k, std::uint16_t position) {
    fetched_ = true;
    fetchedPosition_ = position;
    fetchedAtShow_ = store_.recordShows();
    store_.display().putLineTextAsEdit(k, store_.active().at(position).line(k));
}

void FieldEditing::fetchPrevious() {
    const int k = store_.display().focusedLine();
    if (k != 0 && !store_.active().empty() && neighbourIndex() > 1) {
        fetch(k, neighbourIndex() - 1);
    }
}

void FieldEditing::fetchNext() {
    const int k = store_.display().focusedLine();
    if (k != 0 && !store_.active().empty() && neighbourIndex() < store_.active().count()) {
        fetch(k, neighbourIndex() + 1);
    }
}

void FieldEditing::undo() {
    const int k = store_.display().focusedLine();
    if (k != 0 && store_.display().lineCanUndo(k)) {
        store_.display().undoLine(k);
    }
}

}  // namespace rezepta
