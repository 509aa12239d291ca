#include "records/CategorySwitch.h"

#include <string>

#include "records/Category.h"
#include "storage/DataFile.h"

namespace rezepta {

namespace {

// Offers to save modified data before it is discarded. Returns false when the
// switch must stop: the user cancelled, or the Save failed and the data would
// otherwise be lost. `owner` is the category the loaded data belongs to.
bool offerToSave(Workspace& ws, std::uint8_t owner) {
    RecordStore& store = ws.store;
    const std::string question = "Soll der aktuelle Datenbestand in der\r" +
                                 std::string(store.activeSetName()) +
                                 " zuvor abgespeichert werden?";
    const MessageResult answer =
        ws.platform.messageBox(question,
                               "..gesamten Datenbestand l\xF6"
                               "schen..",
                               {MessageIcon::Stop, MessageButtons::YesNoCancel});
    if (answer == MessageResult::Cancel) {
        return false;
    }
    if (answer != MessageResult::Yes) {
        return true;
    }
    // The data is written under the code and suffix of the category it came from.
    const std::uint8_t next = store.currentCategory;
    store.currentCategory = owner;
    const SaveOutcome outcome = saveDataFile(ws);
    store.currentCategory = next;
    // Save has already told the user why it failed; discarding the data now
    // would lose it for good.
    return outcome != SaveOutcome::Failed;
}

bool clears(const Workspace& ws, int previous, SwitchMode mode) {
    if (mode == SwitchMode::Startup) {
        return true;
    }
    if (mode == SwitchMode::Paint || previous == 0) {
        return false;
    }
    return previous != ws.store.currentCategory || !ws.store.wholeSet.empty();
}

}  // namespace

bool switchCategory(Workspace& ws, int previous, SwitchMode mode, DrawContext* context) {
    RecordStore& store = ws.store;
    const int current = store.currentCategory;
    // Without a previous category the loaded data is the current one's.
    const auto owner = static_cast<std::uint8_t>(isCategoryNumber(previous) ? previous : current);

    if (mode != SwitchMode::Paint && store.modified && !store.active().empty() &&
        !offerToSave(ws, owner)) {
        store.currentCategory = owner;
        return true;
    }

    if (previous != current) {
        if (mode != SwitchMode::Paint) {
            ws.platform.setCursor(CursorShape::Busy);
        }
        store.display().drawCategoryHighlight(previous, current, context);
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

    if (mode != SwitchMode::Paint) {
        ws.platform.setCursor(CursorShape::Arrow);
    }
    return false;
}

}  // namespace rezepta
