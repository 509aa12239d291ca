/*
 * Maps control ids, command ids and mouse points to actions on the shared workspace and its record
 * store. Commands that have a button are passed on to runControl, so button and key take the same
 * path, and a click in the set box goes through runCommand. The paths that switch category use
 * switchToCategory, which puts the new number into the store before the switch itself runs.
 * Leaving the program uses the same switch function with the current category, and its result
 * decides whether the program may end.
 */
#include "app/MainCommands.h"

#include "app/CategorySwitch.h"
#include "app/DialogCommands.h"
#include "app/MainGeometry.h"
#include "base/CommandIds.h"
#include "records/Category.h"
#include "records/RecordOperations.h"

namespace rezepta {

namespace {

// The band has no right limit: a point beyond the last picture still belongs to the strip, and
// categoryAt then answers 0 for it.
bool inCategoryBand(int x, int y) {
    return y >= kCategoryBandTop && y < kCategoryBandBottom && x >= kCategoryBandLeft;
}

// The edit line of the first line of fields 1 … 6.
constexpr std::array<int, kFieldCount + 1> kFieldFirstLine{0, 1, 2, 3, 4, 5, 7};

}  // namespace

// Workspace and window are held by reference, so both must outlive this object.
MainCommands::MainCommands(Workspace& ws, WindowActions& window)
    : ws_(ws), window_(window), editing_(ws.store) {}

// True means that the id has a handler, not that the action succeeded: a cancelled exit also
// returns true.
bool MainCommands::runControl(int id) {
    RecordStore& store = ws_.store;
    switch (id) {
        case control::kLoad:
            loadCommand(ws_);
            return true;
        case control::kSave:
            saveCommand(ws_);
            return true;
        case control::kPrint:
            printCommand(ws_);
            return true;
        case control::kManual:
            window_.openManual();
            return true;
        case control::kInfo:
            ws_.dialogs.runInfoBox();
            return true;
        case control::kEnd:
            // The check comes first because quit() ends the program without asking again.
            if (exitCheck()) {
                window_.quit();
            }
            return true;
        case control::kPreviousRecord:
            previousRecord(store);
            return true;
        case control::kNextRecord:
            nextRecord(store);
            return true;
        case control::kTenBack:
            tenRecordsBack(store);
            return true;
        case control::kTenForward:
            tenRecordsForward(store);
            return true;
        case control::kFirstRecord:
            firstRecord(store);
            return true;
        case control::kLastRecord:
            lastRecord(store);
            return true;
        case control::kNewRecord:
            newRecord(store);
            return true;
        case control::kDeleteRecord:
            deleteRecord(store);
            return true;
        case control::kSearch:
            searchCommand(ws_);
            return true;
        case control::kSort:
            sortCommand(ws_);
            return true;
        default:
            break;
    }
    // numberOf gives 0 for an id outside the edit lines, so the line numbers start at 1.
    if (const int n = control::kEditLine.numberOf(id); n != 0) {
        editLineNotified(n);
        return true;
    }
    return false;
}

// Single ids are handled in the switch. The numbered groups, for fields and categories, are tried
// after it, and an id that fits neither gives false.
bool MainCommands::runCommand(int id) {
    switch (id) {
        case command::kUndoLine:
            editing_.undo();
            return true;
        case command::kFetchPrevious:
            editing_.fetchPrevious();
            return true;
        case command::kFetchNext:
            editing_.fetchNext();
            return true;
        case command::kSwitchSet:
            switchSet(ws_.store);
            return true;
        case command::kEnter:
            editing_.enter();
            return true;
        case command::kPreviousLine:
            editing_.previousLine();
            return true;
        case command::kConfirmAndNew:
            editing_.confirmAndNew();
            return true;
        case command::kEscape:
            editing_.escape();
            return true;
        case command::kInfoMenu:
            ws_.dialogs.runInfoBox();
            return true;
        case command::kLineUp:
            editing_.up();
            return true;
        case command::kLineDown:
            editing_.down();
            return true;
        case command::kPreviousRecord:
            return runControl(control::kPreviousRecord);
        case command::kNextRecord:
            return runControl(control::kNextRecord);
        case command::kSelectDirectly:
            selectDirectly(ws_.store);
            return true;
        // These commands arrive under the id of their button and are passed on unchanged, whereas
        // previous and next record have command ids of their own.
        case control::kLoad:
        case control::kSave:
        case control::kPrint:
        case control::kManual:
        case control::kInfo:
        case control::kEnd:
        case control::kTenBack:
        case control::kTenForward:
        case control::kFirstRecord:
        case control::kLastRecord:
        case control::kDeleteRecord:
        case control::kSearch:
        case control::kSort:
            return runControl(id);
        default:
            break;
    }
    if (const int f = command::kFocusField.numberOf(id); f != 0) {
        focusField(f);
        return true;
    }
    if (const int n = command::kSwitchCategory.numberOf(id); n != 0) {
        switchToCategory(n);
        return true;
    }
    // The category is switched first, then the preselection is requested, so that the request is
    // in place when the load command runs.
    if (const int n = command::kLoadCategory.numberOf(id); n != 0) {
        switchToCategory(n);
        ws_.store.requestSuffixPreselection();
        return runControl(control::kLoad);
    }
    return false;
}

// The old number must be read before adoptCategory replaces it, since switchCategory needs it.
// saveBeforeSwitch is evaluated as an argument, thus after the adoption and before the switch
// starts.
void MainCommands::switchToCategory(int n) {
    const int previous = ws_.store.currentCategory();
    ws_.store.adoptCategory(n);
    switchCategory(ws_, previous, SwitchMode::Interactive, saveBeforeSwitch(ws_));
}

void MainCommands::focusField(int f) {
    if (!ws_.store.active().empty()) {
        ws_.store.display().focusLine(kFieldFirstLine[f]);
    }
}

void MainCommands::editLineNotified(int n) {
    if (n >= 1 && n <= kLineCount && ws_.store.active().empty()) {
        ws_.store.display().focusMainWindow();
        // Text that reached the line anyway (a middle-click paste, a drop)
        // belongs to no record.
        if (!ws_.store.display().lineText(n).empty()) {
            // Only a line that holds text is written to, so a further notification finds nothing
            // left to clear.
            ws_.store.display().setLineText(n, "");
        }
    }
}

int MainCommands::categoryAt(int x, int y) {
    if (!inCategoryBand(x, y)) {
        return 0;
    }
    // The band test has ensured x >= 12, so the difference is not negative and the unsigned
    // division is sound.
    const unsigned offset = static_cast<unsigned>(x - kCategoryBandLeft);
    const unsigned n = offset / kCategoryColumn + 1;
    const unsigned r = offset % kCategoryColumn;
    // Both tests are needed. x = 220 gives offset 208, n = 3 and r = 0, a hit on picture 3. x =
    // 110 gives offset 98, n = 1 and r = 98, which lies in the gap after the 93 pixels of picture
    // 1. x = 637 gives n = 7 and r = 1, a column without a category.
    return r < kCategoryPictureWidth && n <= kCategoryCount ? static_cast<int>(n) : 0;
}

bool MainCommands::inSetBox(int x, int y) {
    return kSetBox.contains(x, y);
}

// A click in a gap of the strip does nothing. A hit also forgets the file after the switch, which
// the keyboard command for switching category does not do.
void MainCommands::click(int x, int y) {
    if (inCategoryBand(x, y)) {
        if (const int n = categoryAt(x, y); n != 0) {
            switchToCategory(n);
            ws_.store.forgetFile();
        }
    } else if (inSetBox(x, y)) {
        runCommand(command::kSwitchSet);
    }
}

void MainCommands::doubleClick(int x, int y) {
    if (const int n = categoryAt(x, y); n != 0) {
        // The category is only adopted here, without the switchCategory call that the
        // load-category command makes before it loads.
        ws_.store.adoptCategory(n);
        ws_.store.requestSuffixPreselection();
        runControl(control::kLoad);
    }
}

// Leaving the dialog without confirming returns false before settings or records are touched.
bool MainCommands::exitCheck() {
    std::uint16_t saveSettings = 0;
    if (!ws_.dialogs.runExitDialog(saveSettings)) {
        return false;
    }
    // The busy cursor covers only the writing of the settings; the arrow is back before the
    // category switch starts.
    ws_.platform.setCursor(CursorShape::Busy);
    if (saveSettings != 0) {
        writeConfiguration(ws_);
    }
    ws_.platform.setCursor(CursorShape::Arrow);
    // The current category is passed as the previous one because no new one has been adopted. The
    // result is inverted: true from switchCategory keeps the program running.
    return !switchCategory(ws_, ws_.store.currentCategory(), SwitchMode::Interactive,
                           saveBeforeSwitch(ws_));
}

}  // namespace rezepta
