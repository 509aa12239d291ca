#include "app/FieldEditing.h"

#include "records/RecordOperations.h"

namespace rezepta {

void FieldEditing::confirmLine(int k) {
    MainDisplay& display = store_.display();
    RecordSet& set = store_.active();
    set.at(set.current()).setLine(k, display.lineText(k));
    if (display.lineModified(k)) {
        store_.modified = true;
    }
}

void FieldEditing::enter() {
    store_.neighbourIndex = store_.active().current();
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
    store_.neighbourIndex = store_.active().current();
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
    if (store_.display().focusedLine() != 0 && !store_.active().empty()) {
        const RecordSet& set = store_.active();
        for (int n = 1; n <= kLineCount; ++n) {
            store_.display().setLineText(n, set.at(set.current()).line(n));
        }
    }
    store_.neighbourIndex = store_.active().current();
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

void FieldEditing::fetch(int k, std::uint16_t position) {
    store_.neighbourIndex = position;
    store_.display().putLineTextAsEdit(k, store_.active().at(position).line(k));
}

void FieldEditing::fetchPrevious() {
    const int k = store_.display().focusedLine();
    if (k != 0 && !store_.active().empty() && store_.neighbourIndex > 1) {
        fetch(k, store_.neighbourIndex - 1);
    }
}

void FieldEditing::fetchNext() {
    const int k = store_.display().focusedLine();
    if (k != 0 && !store_.active().empty() && store_.neighbourIndex < store_.active().count()) {
        fetch(k, store_.neighbourIndex + 1);
    }
}

void FieldEditing::undo() {
    const int k = store_.display().focusedLine();
    if (k != 0 && store_.display().lineCanUndo(k)) {
        store_.display().undoLine(k);
    }
}

}  // namespace rezepta
