#include "app/CategorySwitch.h"

#include <string>

#include "base/Messages.h"
#include "records/Category.h"
#include "storage/DataFile.h"

namespace rezepta {

namespace {

// Offers to save modified data before it is discarded. Returns false when the
// switch must stop: the user cancelled, or the Save failed and the data would
// otherwise be lost. `owner` is the category the loaded data belongs to; it is
// the current category while the question is open and the data is saved, and
// stays so when the switch stops.
bool offerToSave(Workspace& ws, std::uint8_t owner, const SaveLoaded& save) {
    RecordStore& store = ws.store;
    const std::uint8_t next = store.currentCategory();
    store.adoptCategory(owner);
    const std::string question = "Soll der aktuelle Datenbestand in der\r" +
                                 std::string(store.activeSetName()) +
                                 " zuvor abgespeichert werden?";
    const MessageResult answer = ws.platform.messageBox(
        question, "..gesamten Datenbestand l\xF6schen..", kStopYesNoCancelStyle);
    if (answer == MessageResult::Cancel) {
        return false;
    }
    // The data is written under the code and suffix of the category it came from.
    const bool saved = answer != MessageResult::Yes || save();
    if (saved) {
        store.adoptCategory(next);
    }
    // Save has already told the user why it failed; discarding the data now
    // would lose it for good.
    return saved;
}

bool clears(const Workspace& ws, int previous, SwitchMode mode) {
    if (mode == SwitchMode::Startup) {
        return true;
    }
    if (previous == 0) {
        return false;
    }
    return previous != ws.store.currentCategory() || !ws.store.wholeSet().empty();
}

}  // namespace

bool switchCategory(Workspace& ws, int previous, SwitchMode mode, const SaveLoaded& save) {
    RecordStore& store = ws.store;
    const int current = store.currentCategory();
    // Without a previous category the loaded data is the current one's.
    const auto owner = static_cast<std::uint8_t>(isCategoryNumber(previous) ? previous : current);

    // The start-up clears nothing, so it has nothing to offer to save (the
    // records restored from a recovery copy are changed ones).
    if (mode != SwitchMode::Startup && store.modified() && !store.active().empty() &&
        !offerToSave(ws, owner, save)) {
        return true;
    }

    if (previous != current) {
        ws.platform.setCursor(CursorShape::Busy);
        store.display().drawCategoryHighlight(previous, current, nullptr);
    }

    if (clears(ws, previous, mode)) {
        const std::string_view defaultTitle = category(current).defaultPrintTitle;
        if (mode == SwitchMode::Startup) {
            if (ws.print.title.empty()) {
                ws.printDialog.title.assign(defaultTitle);
            }
        } else {
            const bool wasShowing = !store.active().empty();
            store.clear();
            if (wasShowing) {
                store.setCaption(kVersionTag);
            }
            ws.printDialog.title.assign(defaultTitle);
            ws.print.firstRecord = 0;
            ws.print.lastRecord = 0;
        }
        store.updateSetName();
        store.showCurrentRecord();
    }

    ws.platform.setCursor(CursorShape::Arrow);
    return false;
}

}  // namespace rezepta
