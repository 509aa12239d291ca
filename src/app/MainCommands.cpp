#include "app/MainCommands.h"

#include "app/CategorySwitch.h"
#include "app/Commands.h"
#include "records/Category.h"
#include "records/RecordOperations.h"

namespace rezepta {

namespace {

constexpr int kFirstEditLineId = 200;  // edit line n has the id 190 + 10 n
constexpr int kCategoryStripTop = 10;
constexpr int kCategoryStripBottom = 70;
constexpr int kCategoryStripLeft = 12;
constexpr int kCategoryColumn = 104;
constexpr int kCategoryPictureWidth = 93;

// The edit line of the first line of fields 1 … 6.
constexpr std::array<int, kFieldCount + 1> kFieldFirstLine{0, 1, 2, 3, 4, 5, 7};

}  // namespace

MainCommands::MainCommands(Workspace& ws, WindowActions& window)
    : ws_(ws), window_(window), editing_(ws.store) {}

bool MainCommands::runControl(int id) {
    RecordStore& store = ws_.store;
    switch (id) {
        case 100:
            loadCommand(ws_);
            return true;
        case 110:
            saveCommand(ws_);
            return true;
        case 120:
            printCommand(ws_);
            return true;
        case 130:
            window_.openManual();
            return true;
        case 140:
            ws_.dialogs.runInfoBox();
            return true;
        case 150:
            if (exitCheck()) {
                window_.quit();
            }
            return true;
        case 300:
            previousRecord(store);
            return true;
        case 310:
            nextRecord(store);
            return true;
        case 320:
            tenRecordsBack(store);
            return true;
        case 330:
            tenRecordsForward(store);
            return true;
        case 340:
            firstRecord(store);
            return true;
        case 350:
            lastRecord(store);
            return true;
        case 360:
            newRecord(store);
            return true;
        case 370:
            deleteRecord(store);
            return true;
        case 380:
            searchCommand(ws_);
            return true;
        case 390:
            sortCommand(ws_);
            return true;
        default:
            break;
    }
    if (id >= kFirstEditLineId && id < kFirstEditLineId + 10 * kLineCount && id % 10 == 0) {
        editLineNotified((id - 190) / 10);
        return true;
    }
    return false;
}

bool MainCommands::runCommand(int id) {
    switch (id) {
        case 5:
            editing_.undo();
            return true;
        case 6:
            editing_.fetchPrevious();
            return true;
        case 7:
            editing_.fetchNext();
            return true;
        case 9:
            switchSet(ws_.store);
            return true;
        case 13:
            editing_.enter();
            return true;
        case 14:
            editing_.previousLine();
            return true;
        case 15:
            editing_.confirmAndNew();
            return true;
        case 27:
            editing_.escape();
            return true;
        case 50:
            ws_.dialogs.runInfoBox();
            return true;
        case 100:
        case 110:
        case 120:
        case 130:
        case 140:
        case 150:
            return runControl(id);
        case 300:
            editing_.up();
            return true;
        case 310:
            editing_.down();
            return true;
        case 305:
            return runControl(300);
        case 315:
            return runControl(310);
        case 320:
        case 330:
        case 340:
        case 350:
        case 370:
        case 380:
        case 390:
            return runControl(id);
        case 375:
            selectDirectly(ws_.store);
            return true;
        default:
            break;
    }
    if (id >= 200 && id <= 250 && id % 10 == 0) {
        focusField((id - 200) / 10 + 1);
        return true;
    }
    if (id >= 400 && id <= 450 && id % 10 == 0) {
        switchToCategory((id - 400) / 10 + 1);
        return true;
    }
    if (id >= 600 && id <= 650 && id % 10 == 0) {
        switchToCategory((id - 600) / 10 + 1);
        ws_.store.preselectSuffix = true;
        return runControl(100);
    }
    return false;
}

void MainCommands::switchToCategory(int n) {
    const int previous = ws_.store.currentCategory;
    ws_.store.currentCategory = static_cast<std::uint8_t>(n);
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
            ws_.store.display().setLineText(n, "");
        }
    }
}

int MainCommands::categoryAt(int x, int y) {
    if (y < kCategoryStripTop || y >= kCategoryStripBottom || x < kCategoryStripLeft) {
        return 0;
    }
    const unsigned offset = static_cast<unsigned>(x - kCategoryStripLeft);
    const unsigned n = offset / kCategoryColumn + 1;
    const unsigned r = offset % kCategoryColumn;
    return r < kCategoryPictureWidth && n <= kCategoryCount ? static_cast<int>(n) : 0;
}

bool MainCommands::inSetBox(int x, int y) {
    return y >= 86 && y < 130 && x >= 12 && x < 145;
}

void MainCommands::click(int x, int y) {
    if (y >= kCategoryStripTop && y < kCategoryStripBottom && x >= kCategoryStripLeft) {
        if (const int n = categoryAt(x, y); n != 0) {
            switchToCategory(n);
            ws_.store.fileName.assign("");
        }
    } else if (inSetBox(x, y)) {
        runCommand(9);
    }
}

void MainCommands::doubleClick(int x, int y) {
    if (const int n = categoryAt(x, y); n != 0) {
        ws_.store.currentCategory = static_cast<std::uint8_t>(n);
        ws_.store.preselectSuffix = true;
        runControl(100);
    }
}

bool MainCommands::exitCheck() {
    std::uint16_t saveSettings = 0;
    if (!ws_.dialogs.runExitDialog(saveSettings)) {
        return false;
    }
    ws_.platform.setCursor(CursorShape::Busy);
    if (saveSettings != 0) {
        writeConfiguration(ws_);
    }
    ws_.platform.setCursor(CursorShape::Arrow);
    return !switchCategory(ws_, ws_.store.currentCategory, SwitchMode::Interactive,
                           saveBeforeSwitch(ws_));
}

}  // namespace rezepta
