#include "search/Search.h"

#include <string>

#include "base/AbortPoll.h"
#include "base/Messages.h"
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
RecordSet startingResult(const SearchJob& job) {
    const RecordStore& store = job.store;
    const RecordSet& selection = store.selectionSet();
    if (!store.selectionActive() && !selection.empty() && !selection.full() &&
        job.platform.messageBox(kAppendQuestion, kCaption, kQuestionYesNoStyle) ==
            MessageResult::Yes) {
        return selection;
    }
    return RecordSet{};
}

// Walks the active set from `start` into `result` until the set ends or the
// result is full. False when the user aborted. Without the case rule, testing
// the first record folds the stored search text.
bool scan(const SearchJob& job, const SearchMatcher& matcher, std::uint16_t start,
          RecordSet& result) {
    const RecordSet& set = job.store.active();
    for (std::uint16_t i = start; i <= set.count() && !result.full(); ++i) {
        if (abortRequested(job.platform, AbortKey::Escape)) {
            job.platform.messageBox(kAborted, kCaption, kInformationStyle);
            return false;
        }
        if (i == start && job.search.caseSensitive == 0) {
            foldSearchText(job.search);
        }
        if (matcher.matches(set.at(i))) {
            result.append(set.slot(i));
        }
    }
    return true;
}

void showSelection(RecordStore& store, const RecordSet& result) {
    store.replaceSelection(result);
    store.markModified();
    store.showCurrentRecord();
    store.updateSetName();
}

void reportNothingFound(const SearchJob& job) {
    RecordStore& store = job.store;
    if (store.selectionSet().empty()) {
        job.platform.messageBox(kNothingFound, kCaption, kInformationStyle);
        return;
    }
    if (job.platform.messageBox(kKeepQuestion, kCaption, kQuestionYesNoStyle) ==
        MessageResult::Yes) {
        return;
    }
    store.dropSelection();
    store.showCurrentRecord();
    store.updateSetName();
}

// Everything after the busy cursor went up.
void runSearch(const SearchJob& job, const SearchMatcher& matcher) {
    RecordStore& store = job.store;
    RecordSet result = startingResult(job);
    const std::uint16_t start = job.search.fromStart != 0 ? 1 : store.active().current();
    if (!scan(job, matcher, start, result)) {
        return;
    }
    if (result.full()) {
        job.platform.messageBox(capacityReachedText(kSetCapacity, kNoMoreSelections),
                                kCapacityCaption, kInformationStyle);
    }
    if (!result.empty()) {
        showSelection(store, result);
    } else {
        reportNothingFound(job);
    }
}

}  // namespace

bool canSearch(RecordStore& store) {
    return !refuseOnEmptySet(store, kCaption, kNoSearch);
}

void searchRecords(const SearchJob& job) {
    if (job.search.searchText.view().empty()) {
        return;
    }
    const SearchMatcher matcher(job.search);
    if (matcher.fieldCount() == 0) {
        job.platform.messageBox(kNoField, kCaption, kInformationStyle);
        return;
    }
    job.platform.setCursor(CursorShape::Busy);
    runSearch(job, matcher);
    job.platform.setCursor(CursorShape::Arrow);
}

}  // namespace rezepta
