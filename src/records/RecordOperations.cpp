/*
 * Carries out the user's commands on the record store: it moves through the active set, adds,
 * deletes or selects a record, then has the store show the result. Each command tests its refusals
 * first and returns with the data untouched when one applies. The navigation steps share moveTo,
 * which sets the position before the display reads it, and the commands that alter a set's
 * contents also call markModified.
 */
#include "records/RecordOperations.h"

#include <string>
#include <string_view>

#include "base/Messages.h"

namespace rezepta {

namespace {

constexpr std::string_view kNewRecordCaption = "..neuen Datensatz aufnehmen..";
constexpr std::string_view kSelectCaption = "..Datensatz selektieren..";

// The capacity message of a new record, around the capacity in decimal.
constexpr std::string_view kCapacityBefore = "Sie haben die Obergrenze an\rDatens\xE4tzen (";
// The escapes are Windows-1252 bytes. A hex escape runs on over following hex digits, so a letter
// a to f directly after one would be swallowed into it.
constexpr std::string_view kCapacityAfter = ") erreicht.\rKeine weiteren Eingaben m\xF6glich!";

constexpr Message kNoNewRecordInSelection{
    "In die Selektionsmenge kann kein\rneuer Datensatz aufgenommen werden!", kNewRecordCaption,
    kInformationStyle};
constexpr Message kNoMemoryForNewRecord{kOutOfMemoryText, kNewRecordCaption, kExclamationStyle};
constexpr Message kNothingToDelete{
    "Im Datenbestand sind keine\rDatens\xE4tze vorhanden.\rDaher kein L\xF6schen m\xF6glich!",
    "..Datensatz l\xF6schen..", kInformationStyle};
constexpr Message kNoDirectSelectionInSelection{
    "Direktes Selektieren von ein-\rzelnen Datens\xE4tzen ist in der\rSelektionsmenge nicht m\xF6glich!",
    kSelectCaption, kInformationStyle};
constexpr Message kSelectionFull{
    "Sie haben die Obergrenze an\rDatens\xE4tzen erreicht. Kein\rweiteres Selektieren m\xF6glich!",
    kSelectCaption, kInformationStyle};

// The answer to a command on an empty active set.
std::string emptySetText(std::string_view setName, std::string_view consequence) {
    return "In der " + std::string(setName) + " sind\rkeine Datens\xE4tze vorhanden.\r" +
           std::string(consequence);
}

void tell(RecordStore& store, const Message& message) {
    show(store.platform(), message);
}

// Moves the active set's position to `p` and shows the record there. Callers
// move only when `p` differs: a step that stays where it is draws nothing.
void moveTo(RecordStore& store, std::uint16_t p) {
    // The position must be set first, because showCurrentRecord reads it to find the record to
    // show.
    store.active().setCurrent(p);
    store.showCurrentRecord();
}

}  // namespace

void previousRecord(RecordStore& store) {
    const RecordSet& set = store.active();
    // This also catches position 0 of an empty set, where the subtraction would wrap to 65535.
    if (set.current() <= 1) {
        return;
    }
    moveTo(store, set.current() - 1);
}

void nextRecord(RecordStore& store) {
    const RecordSet& set = store.active();
    // An empty set stops here as well, with 0 >= 0.
    if (set.current() >= set.count()) {
        return;
    }
    moveTo(store, set.current() + 1);
}

void tenRecordsBack(RecordStore& store) {
    const RecordSet& set = store.active();
    // From 11 the step lands on 1; from 2 to 10 it is cut short at 1.
    if (set.current() > 10) {
        moveTo(store, set.current() - 10);
    } else if (set.current() >= 2) {
        moveTo(store, 1);
    }
}

void tenRecordsForward(RecordStore& store) {
    const RecordSet& set = store.active();
    const int n = set.count();
    const int p = set.current();
    // With 25 records, position 14 goes to 24, while 15 fails the test and goes to the last
    // record, 25. A set of ten or fewer goes straight to its end.
    if (n > 10 && p < n - 10) {
        moveTo(store, static_cast<std::uint16_t>(p + 10));
    } else if (p < n) {
        moveTo(store, set.count());
    }
}

void firstRecord(RecordStore& store) {
    if (store.active().current() > 1) {
        moveTo(store, 1);
    }
}

void lastRecord(RecordStore& store) {
    const RecordSet& set = store.active();
    if (set.current() < set.count()) {
        moveTo(store, set.count());
    }
}

bool newRecord(RecordStore& store) {
    if (store.selectionActive()) {
        tell(store, kNoNewRecordInSelection);
        return false;
    }
    // appendNewRecord requires room in the whole set, so this test has to come before it.
    if (store.wholeSet().full()) {
        const std::string text =
            std::string(kCapacityBefore) + decimal(kSetCapacity) + std::string(kCapacityAfter);
        store.platform().messageBox(text, kNewRecordCaption, kInformationStyle);
        return false;
    }
    // A failing allocation is the same shortage as a failing reserve test.
    if (!store.canAllocateRecord() || store.appendNewRecord() == nullptr) {
        // Neither failure has appended anything, so the set and its position are as before.
        tell(store, kNoMemoryForNewRecord);
        return false;
    }
    // A selection was refused above, so the active set is the whole set here. Appending leaves the
    // position alone, so it is moved by hand: from 3 of 12 to 13 of 13.
    RecordSet& whole = store.active();
    whole.setCurrent(whole.count());
    store.showCurrentRecord();
    store.markModified();
    store.display().focusLine(1);
    return true;
}

void deleteRecord(RecordStore& store) {
    // This reference stays bound to the set that was active on entry, even after activate()
    // further down.
    RecordSet& set = store.active();
    if (set.empty()) {
        tell(store, kNothingToDelete);
        return;
    }
    const std::string question = "Wollen Sie den aktuellen Datensatz\rin der " +
                                 std::string(store.activeSetName()) + " wirklich l\xF6schen?";
    const MessageResult answer = store.platform().messageBox(
        question, "..aktuellen Datensatz l\xF6schen..", kQuestionYesNoStyle);
    if (answer != MessageResult::Yes) {
        return;
    }
    // The busy cursor lasts until the end of the function; a return added in between would leave
    // it showing.
    store.platform().setCursor(CursorShape::Busy);
    // Deleting from the selection only drops the reference, while deleting from the whole set
    // frees the record and its references in the selection too.
    if (store.selectionActive()) {
        store.removeFromSelection(set.current());
    } else {
        store.deleteFromWholeSet(set.current());
    }
    // The removal leaves the position as it was. Deleting 2 of 5 therefore shows the former record
    // 3, and deleting 5 of 5 steps back to 4. Deleting the only record gives 0, which is shown as
    // blank lines.
    if (set.current() > set.count()) {
        set.setCurrent(set.count());
    }
    // An emptied selection may not stay active. The whole set still has its own position, so
    // showing the current record below returns to where the user left it.
    if (store.selectionActive() && set.empty()) {
        store.activate(ActiveSet::Whole);
        store.updateSetName();
    }
    store.showCurrentRecord();
    store.markModified();
    store.platform().setCursor(CursorShape::Arrow);
}

void selectDirectly(RecordStore& store) {
    if (store.selectionActive()) {
        tell(store, kNoDirectSelectionInSelection);
        return;
    }
    if (store.selectionSet().full()) {
        tell(store, kSelectionFull);
        return;
    }
    RecordSet& whole = store.active();
    // With no record loaded there is nothing to pick; the set box already
    // shows 0/0, so a message would say nothing new.
    if (whole.empty()) {
        return;
    }
    store.markModified();
    store.addToSelection(whole.current());
    // Stepping on lets repeated commands pick one record after another.
    if (whole.current() < whole.count()) {
        whole.setCurrent(whole.current() + 1);
        store.showCurrentRecord();
    } else {
        // At the last record the edit lines stay as they are, but the selection's count in the
        // counter line has grown.
        store.updateCounterLine();
    }
}

void switchSet(RecordStore& store) {
    // An empty selection cannot be entered, but leaving the selection is always allowed.
    if (!store.selectionActive() && store.selectionSet().empty()) {
        return;
    }
    // Each set keeps its own position, so switching back and forth loses neither place.
    store.activate(store.selectionActive() ? ActiveSet::Whole : ActiveSet::Selection);
    store.showCurrentRecord();
    store.updateSetName();
}

// The result tells the caller to stop: true means the message has already been shown.
bool refuseOnEmptySet(RecordStore& store, std::string_view caption, std::string_view consequence) {
    if (!store.active().empty()) {
        return false;
    }
    store.platform().messageBox(emptySetText(store.activeSetName(), consequence), caption,
                                kInformationStyle);
    return true;
}

}  // namespace rezepta
