#include "search/Search.h"

#include <string>

#include "platform/AbortPoll.h"
#include "records/Messages.h"
#include "records/RecordOperations.h"
#include "search/SearchMatcher.h"

namespace rezepta {

namespace {

constexpr std::string_view kCaption = "..Datens\xE4tze suchen..";
constexpr std::string_view kCapacityCaption = "..neuen Datensatz selektieren..";

constexpr std::string_view kNoSearch = "Daher kein Suchen m\xF6glich!";
constexpr std::string_view kNoField =
    "Es wurde kein Feld ausgew\xE4hlt.\rDaher kein Suchen m\xF6glich!";
constexpr std::string_view kAppendQuestion =
    "Sollen ggf. gefundene Datens\xE4tze\r"
    "an das Ende der bestehenden\r"
    "Selektionsmenge angeh\xE4ngt werden?";
constexpr std::string_view kAborted = "Manueller Abbruch des Suchvorgangs!";
constexpr std::string_view kNoMoreSelections = "Keine weiteren Selektionen m\xF6glich!";
constexpr std::string_view kNothingFound = "Keinen Datensatz mit den\rangegebenen Daten gefunden.";
constexpr std::string_view kKeepQuestion =
    "Keinen Datensatz mit den\r"
    "angegebenen Daten gefunden.\r"
    "\r"
    "Soll die Selektionsmenge\r"
    "trotzdem erhalten bleiben?";

// The stored search text in lower case, within its slot (a damaged slot
// without a NUL is folded over its whole length and stays without one).
void foldSearchText(SearchSettings& settings) {
    const std::size_t length = settings.searchText.view().size();
    for (std::size_t i = 0; i < length; ++i) {
        settings.searchText.bytes[i] = asciiLower(settings.searchText.bytes[i]);
    }
}

// The start of the result list: a copy of the selection set when the user
// wants the finds appended to it, otherwise empty. Asked only when the whole
// set is active and the selection set has room and content.
RecordSet startingResult(Workspace& ws) {
    const RecordStore& store = ws.store;
    const RecordSet& selection = store.selectionSet;
    if (!store.selectionActive() && !selection.empty() && !selection.full() &&
        ws.platform.messageBox(kAppendQuestion, kCaption, kQuestionYesNoStyle) ==
            MessageResult::Yes) {
        return selection;
    }
    return RecordSet{};
}

// Walks the active set from `start` into `result` until the set ends or the
// result is full. False when the user aborted. Without the case rule, testing
// the first record folds the stored search text.
bool scan(Workspace& ws, const SearchMatcher& matcher, std::uint16_t start, RecordSet& result) {
    const RecordSet& set = ws.store.active();
    for (std::uint16_t i = start; i <= set.count() && !result.full(); ++i) {
        if (abortRequested(ws.platform, AbortKey::Escape)) {
            ws.platform.messageBox(kAborted, kCaption, kInformationStyle);
            return false;
        }
        if (i == start && ws.search.caseSensitive == 0) {
            foldSearchText(ws.search);
        }
        if (matcher.matches(set.at(i))) {
            result.append(set.slot(i));
        }
    }
    return true;
}

void showSelection(RecordStore& store, const RecordSet& result) {
    store.selectionSet = result;
    store.selectionSet.setCurrent(1);
    store.activeSet = ActiveSet::Selection;
    store.modified = true;
    store.showCurrentRecord();
    store.updateSetName();
}

void reportNothingFound(Workspace& ws) {
    RecordStore& store = ws.store;
    if (store.selectionSet.empty()) {
        ws.platform.messageBox(kNothingFound, kCaption, kInformationStyle);
        return;
    }
    if (ws.platform.messageBox(kKeepQuestion, kCaption, kQuestionYesNoStyle) ==
        MessageResult::Yes) {
        return;
    }
    store.selectionSet.clear();
    store.activeSet = ActiveSet::Whole;
    store.showCurrentRecord();
    store.updateSetName();
}

// Everything after the busy cursor went up.
void runSearch(Workspace& ws, const SearchMatcher& matcher) {
    RecordStore& store = ws.store;
    RecordSet result = startingResult(ws);
    const std::uint16_t start = ws.search.fromStart != 0 ? 1 : store.active().current();
    if (!scan(ws, matcher, start, result)) {
        return;
    }
    if (result.full()) {
        ws.platform.messageBox(capacityReachedText(kSetCapacity, kNoMoreSelections),
                               kCapacityCaption, kInformationStyle);
    }
    if (!result.empty()) {
        showSelection(store, result);
    } else {
        reportNothingFound(ws);
    }
}

}  // namespace

void searchCommand(Workspace& ws) {
    if (refuseOnEmptySet(ws.store, kCaption, kNoSearch)) {
        return;
    }
    const SearchSettings before = ws.search;
    if (!ws.dialogs.runSearchDialog(ws.search)) {
        ws.search = before;
        return;
    }
    if (ws.search.searchText.view().empty()) {
        return;
    }
    const SearchMatcher matcher(ws.search);
    if (matcher.fieldCount() == 0) {
        ws.platform.messageBox(kNoField, kCaption, kInformationStyle);
        return;
    }
    ws.platform.setCursor(CursorShape::Busy);
    runSearch(ws, matcher);
    ws.platform.setCursor(CursorShape::Arrow);
}

}  // namespace rezepta
