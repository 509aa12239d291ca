/*
 * Runs searchCommand in a test workspace and checks what it leaves in the settings, the two record
 * sets, the display and the cursor. A test fills the store, queues a dialog reply and the messages
 * it expects, and only then calls the command, because dialog and messages come up during that
 * call. The reply is a lambda that edits SearchSettings and returns true to confirm or false to
 * cancel. The state before the call selects the path: an active selection is narrowed, otherwise
 * the whole set is scanned, and a selection that is neither empty nor full first brings up the
 * question whether to append.
 */
#include "search/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

// Umlauts are written as single-byte hex escapes. Such an escape runs on through any following hex
// digits, so it works here only because the next letter, t, is not one; before a letter from a to
// f the literal would have to be split.
const std::string kCaption = "..Datens\xE4tze suchen..";
const std::string kAppendQuestion =
    "Sollen ggf. gefundene Datens\xE4tze\ran das Ende der bestehenden\rSelektionsmenge "
    "angeh\xE4ngt werden?";
const std::string kNothingFound = "Keinen Datensatz mit den\rangegebenen Daten gefunden.";
// Expected in place of kNothingFound when the selection set already holds records, as only then is
// there something to keep or to drop.
const std::string kKeepQuestion =
    "Keinen Datensatz mit den\rangegebenen Daten gefunden.\r\rSoll die Selektionsmenge\r"
    "trotzdem erhalten bleiben?";
const std::string kAborted = "Manueller Abbruch des Suchvorgangs!";
const std::string kCapacity =
    "Sie haben die Obergrenze an \rDatens\xE4tzen (250) erreicht.\rKeine weiteren "
    "Selektionen m\xF6glich!";

// The whole-set positions of the selection set's records, in its order.
std::vector<int> selectedPositions(RecordStore& store) {
    std::vector<int> out;
    for (std::uint16_t s = 1; s <= store.selectionSet().count(); ++s) {
        // Compares the slots themselves, not the text of the records, so records with equal lines
        // stay distinct. A record selected twice is listed twice: after appending 2 and 8 to a
        // selection of 1 to 5 the result is 1, 2, 3, 4, 5, 2, 8. Positions count from 1 in both
        // sets.
        for (std::uint16_t w = 1; w <= store.wholeSet().count(); ++w) {
            if (store.wholeSet().slot(w) == store.selectionSet().slot(s)) {
                out.push_back(w);
            }
        }
    }
    return out;
}

// Both ends are included, so range(10, 40) has 31 entries; a `from` above `to` gives an empty
// vector.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return out;
}

class SearchTest : public testing::Test {
protected:
    // The dialog confirms with `text` and otherwise the settings as they are.
    void answer(const std::string& text) {
        // The text is captured by copy because the lambda runs later, inside searchCommand, when a
        // temporary string made from the caller's literal is already gone.
        t.dialogs.answerSearch([text](SearchSettings& s) {
            s.searchText.assign(text);
            return true;
        });
    }
    // Selects in the order given, which is the order a narrowing search is expected to keep. It
    // leaves the whole set active; a test that wants to search within the selection activates it
    // afterwards.
    void select(std::initializer_list<int> wholePositions) {
        for (int w : wholePositions) {
            store().addToSelection(static_cast<std::uint16_t>(w));
        }
    }
    // Records whose line 1 is "Apfel <i>" at the given whole-set positions of
    // `n` records and "Birne <i>" elsewhere.
    void addFruit(int n, const std::vector<int>& apples) {
        for (int i = 1; i <= n; ++i) {
            const bool apple = std::find(apples.begin(), apples.end(), i) != apples.end();
            t.addRecord({(apple ? "Apfel " : "Birne ") + std::to_string(i)});
        }
    }
    RecordStore& store() { return t.store(); }

    TestWorkspace t;
};

// No dialog reply is queued here. The empty cursor history shows that the refusal comes before the
// busy cursor is set.
TEST_F(SearchTest, EmptySetRefusesBeforeTheDialog) {
    t.platform.expectMessage(
        "In der Gesamtmenge sind\rkeine Datens\xE4tze vorhanden.\rDaher kein Suchen m\xF6glich!",
        kCaption, kInfoOk);
    searchCommand(t.ws);
    EXPECT_TRUE(t.platform.cursorHistory().empty());
}

TEST_F(SearchTest, CancelPutsBackEveryOption) {
    t.addRecords(3);
    t.ws.search.searchText.assign("Apfel");
    const SearchSettings before = t.ws.search;
    // The reply changes the options first and cancels afterwards, so the comparison with `before`
    // holds only if the command undoes edits that were already made.
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("Birne");
        s.caseSensitive = 1;
        s.wholeWords = 1;
        s.fromStart = 0;
        s.fromCurrent = 1;
        s.searchField.fill(0);
        return false;
    });
    searchCommand(t.ws);
    EXPECT_EQ(t.ws.search, before);
    EXPECT_FALSE(store().modified());
}

// Confirming with an empty text expects no message and no busy cursor. Unlike a cancel, it keeps
// what the dialog changed, here the tick for whole words.
TEST_F(SearchTest, EmptyTextStopsSilentlyAndKeepsTheDialogsValues) {
    t.addRecords(3);
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("");
        s.wholeWords = 1;
        return true;
    });
    searchCommand(t.ws);
    EXPECT_EQ(t.ws.search.wholeWords, 1);
    EXPECT_TRUE(store().selectionSet().empty());
    EXPECT_TRUE(t.platform.cursorHistory().empty());
}

TEST_F(SearchTest, NoFieldChosenRefusesAndKeepsTheUntickedBoxes) {
    t.addRecords(3);
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("Rezept");
        s.searchField.fill(0);
        return true;
    });
    t.platform.expectMessage("Es wurde kein Feld ausgew\xE4hlt.\rDaher kein Suchen m\xF6glich!",
                             kCaption, kInfoOk);
    searchCommand(t.ws);
    EXPECT_EQ(t.ws.search.searchField, (std::array<std::uint16_t, 6>{}));
    EXPECT_TRUE(store().selectionSet().empty());
}

TEST_F(SearchTest, ReplacingSearchShowsTheMatchesAsTheActiveSet) {
    addFruit(10, {3, 7});
    store().wholeSet().at(9).setLine(8, "Mit einem APFEL backen");
    answer("apfel");
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{3, 7, 9}));
    EXPECT_TRUE(store().selectionActive());
    EXPECT_EQ(store().selectionSet().current(), 1);
    EXPECT_TRUE(store().modified());
    EXPECT_EQ(t.display.lineText(1), "Apfel 3");
    // Position 1 of the 3 records in the active set; the number in brackets is the size of the
    // other set, here the 10 records of the whole set.
    EXPECT_EQ(t.display.counterLine, "1/3 (10)");
    EXPECT_EQ(t.display.setName, "Selektionsmenge");
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
}

TEST_F(SearchTest, WholeWordsFromTheEdgeCases) {
    t.addRecord({"Kuchen", "", "", "", "2 Eier, 1 Ei"});
    t.addRecord({"Kuchen", "", "", "", "1 Ei, 2 Eier"});
    t.addRecord({"Kuchen", "", "", "", "Mehl", "Ei"});
    t.addRecord({"Kuchen", "", "", "", "Eigelb", "R\xFChrei"});
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("Ei");
        s.wholeWords = 1;
        s.searchField = {0, 0, 0, 0, 1, 0};
        return true;
    });
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{2, 3}));
}

// `typed` is what the dialog returns and `stored` what the settings hold after the search. With
// caseSensitive at 0 the letters A to Z are folded to lower case in the stored text itself, while
// umlaut bytes stay as they are: "\xC4PFEL" becomes "\xC4pfel", which does not match the record
// "\xE4pfel".
struct FoldCase {
    const char* name;
    const char* typed;
    std::uint16_t caseSensitive;
    const char* stored;
    bool found;
};

class SearchTextFoldTest : public testing::TestWithParam<FoldCase> {};

TEST_P(SearchTextFoldTest, StoredTextFollowsTheCaseRule) {
    const FoldCase& c = GetParam();
    TestWorkspace t;
    t.addRecord({"Apfel"});
    t.addRecord({"\xE4pfel"});
    t.dialogs.answerSearch([&c](SearchSettings& s) {
        s.searchText.assign(c.typed);
        s.caseSensitive = c.caseSensitive;
        return true;
    });
    if (!c.found) {
        t.platform.expectMessage(kNothingFound, kCaption, kInfoOk);
    }
    searchCommand(t.ws);
    EXPECT_EQ(t.ws.search.searchText.str(), c.stored);
    EXPECT_EQ(t.store().selectionSet().count(), c.found ? 1 : 0);
}

// The lambda turns the case name into the last part of the test name. googletest accepts only
// letters, digits and underscores there and requires the names in one instantiation to differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTextFoldTest,
    testing::Values(FoldCase{"UpperIsFolded", "APFEL", 0, "apfel", true},
                    FoldCase{"CaseRuleKeepsTheText", "APFEL", 1, "APFEL", false},
                    FoldCase{"UpperUmlautKeepsItsCase", "\xC4PFEL", 0, "\xC4pfel", false},
                    FoldCase{"LowerUmlautFindsItself", "\xE4PFEL", 0, "\xE4pfel", true}),
    [](const testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

TEST_F(SearchTest, DamagedSearchTextIsFoldedWithinItsSlot) {
    t.addRecord({"x", "", "", "", std::string(56, 'a') + "!"});
    // Leaves the text without a terminating NUL. Folding must then stop at the end of the array,
    // which the unchanged caseSensitive and wholeWords after the search confirm.
    t.ws.search.searchText.bytes.fill('A');
    const SearchSettings before = t.ws.search;
    t.dialogs.answerSearch([](SearchSettings&) { return true; });
    searchCommand(t.ws);
    // Built with an explicit length, as no NUL marks the end of these bytes.
    EXPECT_EQ(std::string(t.ws.search.searchText.bytes.data(), 56), std::string(56, 'a'));
    EXPECT_EQ(t.ws.search.caseSensitive, before.caseSensitive);
    EXPECT_EQ(t.ws.search.wholeWords, before.wholeWords);
    EXPECT_EQ(store().selectionSet().count(), 1);
}

TEST_F(SearchTest, CurrentPositionStartSkipsTheRecordsBefore) {
    t.addRecords(40);
    // The current record belongs to the scan: starting at 10 of 40 gives positions 10 to 40.
    store().active().setCurrent(10);
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("Rezept");
        s.fromStart = 0;
        s.fromCurrent = 1;
        return true;
    });
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), range(10, 40));
}

TEST_F(SearchTest, NarrowingKeepsTheMatchesOfTheSelectionInItsOrder) {
    addFruit(20, {2, 5, 9, 15});
    // Position 15 is selected first on purpose. The result 15, 2, 5, 9 follows the order of the
    // selection, where a scan of the whole set would give 2, 5, 9, 15. No append question is
    // expected, since the selection is the active set.
    select({15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    store().activate(ActiveSet::Selection);
    answer("apfel");
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{15, 2, 5, 9}));
    EXPECT_TRUE(store().selectionActive());
    EXPECT_EQ(store().selectionSet().current(), 1);
}

TEST_F(SearchTest, AppendingKeepsTheSelectionAndRepeatsItsMatches) {
    addFruit(10, {2, 8});
    select({1, 2, 3, 4, 5});
    answer("apfel");
    t.platform.expectMessage(kAppendQuestion, kCaption, kQuestionYesNo, MessageResult::Yes);
    searchCommand(t.ws);
    // Position 2 matches although it is selected already, and it is added a second time; appending
    // does not filter duplicates. That makes 5 + 2 = 7 records.
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{1, 2, 3, 4, 5, 2, 8}));
    EXPECT_EQ(t.display.counterLine, "1/7 (10)");
}

TEST_F(SearchTest, DecliningToAppendReplacesTheSelection) {
    addFruit(10, {2, 8});
    select({1, 3});
    answer("apfel");
    t.platform.expectMessage(kAppendQuestion, kCaption, kQuestionYesNo, MessageResult::No);
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{2, 8}));
}

TEST_F(SearchTest, AppendingNothingNewStillShowsTheSelection) {
    addFruit(10, {});
    select({4, 6});
    // Moves the selection off its first record, so that the current position of 1 checked below
    // shows a reset. Although no record matches, agreeing to append leads to the selection being
    // shown and the data being marked as modified, without a message that nothing was found.
    moveSelectionTo(store(), 2);
    answer("apfel");
    t.platform.expectMessage(kAppendQuestion, kCaption, kQuestionYesNo, MessageResult::Yes);
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{4, 6}));
    EXPECT_TRUE(store().selectionActive());
    EXPECT_EQ(store().selectionSet().current(), 1);
    EXPECT_TRUE(store().modified());
}

TEST_F(SearchTest, FullSelectionIsReplacedWithoutAQuestion) {
    addFruit(250, {17, 90});
    // Fills the selection to its limit of 250. With no room left to append, the question is
    // skipped and the matches replace the selection.
    for (std::uint16_t w = 1; w <= 250; ++w) {
        store().addToSelection(w);
    }
    answer("apfel");
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), (std::vector<int>{17, 90}));
}

TEST_F(SearchTest, ResultStopsAtTheCapacity) {
    t.addRecords(250);
    std::vector<int> expected;
    // Takes 100 of the 250 places, so 150 are left. The scan starts at position 1, and each record
    // matches, so positions 1 to 150 fill the rest and the scan ends after 150 polls, one per
    // record tested.
    for (std::uint16_t w = 151; w <= 250; ++w) {
        store().addToSelection(w);
        expected.push_back(w);
    }
    answer("Rezept");
    t.platform.expectMessage(kAppendQuestion, kCaption, kQuestionYesNo, MessageResult::Yes);
    t.platform.expectMessage(kCapacity, "..neuen Datensatz selektieren..", kInfoOk);
    searchCommand(t.ws);
    for (int w = 1; w <= 150; ++w) {
        expected.push_back(w);
    }
    EXPECT_EQ(selectedPositions(store()), expected);
    EXPECT_EQ(t.platform.polls(AbortKey::Escape), 150);  // the scan stopped when full
    EXPECT_TRUE(store().selectionActive());
}

TEST_F(SearchTest, WholeSetOfMatchesFillsTheSelection) {
    t.addRecords(250);
    answer("Rezept");
    // The capacity message belongs to reaching 250 and not to losing a match: here the 250 matches
    // fit exactly and it is still expected.
    t.platform.expectMessage(kCapacity, "..neuen Datensatz selektieren..", kInfoOk);
    searchCommand(t.ws);
    EXPECT_EQ(selectedPositions(store()), range(1, 250));
}

struct AbortCase {
    const char* name;
    AbortKey key;
    bool fromSelection;
};

class SearchAbortTest : public testing::TestWithParam<AbortCase> {};

// The selection, both current positions, the active set and the modified flag must come out of an
// aborted search unchanged. Current positions 7 and 2 are set beforehand, so a reset to 1 would be
// noticed.
TEST_P(SearchAbortTest, LeavesBothSetsAsTheyWere) {
    const AbortCase& c = GetParam();
    TestWorkspace t;
    t.addRecords(20);
    RecordStore& store = t.store();
    store.active().setCurrent(7);
    for (std::uint16_t w : {4, 5, 6, 12}) {
        store.addToSelection(w);
    }
    moveSelectionTo(store, 2);
    store.activate(c.fromSelection ? ActiveSet::Selection : ActiveSet::Whole);
    // Copies of both sets, taken before the search so that their slots can be compared one by one
    // afterwards.
    const RecordSet wholeBefore = store.wholeSet();
    const RecordSet selectionBefore = store.selectionSet();
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("Rezept");
        return true;
    });
    if (!c.fromSelection) {
        t.platform.expectMessage(kAppendQuestion, kCaption, kQuestionYesNo, MessageResult::No);
    }
    // The key is polled before each record, so two matching records have been tested when the
    // third poll reports it, and their partial result has to be dropped. The selection has four
    // records, so the abort also falls inside the scan when narrowing.
    t.platform.pressFromPoll(c.key, 3);
    t.platform.expectMessage(kAborted, kCaption, kInfoOk);
    searchCommand(t.ws);
    EXPECT_EQ(store.selectionSet().count(), selectionBefore.count());
    for (std::uint16_t s = 1; s <= selectionBefore.count(); ++s) {
        EXPECT_EQ(store.selectionSet().slot(s), selectionBefore.slot(s)) << "slot " << s;
    }
    for (std::uint16_t w = 1; w <= wholeBefore.count(); ++w) {
        EXPECT_EQ(store.wholeSet().slot(w), wholeBefore.slot(w)) << "whole slot " << w;
    }
    EXPECT_EQ(store.selectionSet().current(), 2);
    EXPECT_EQ(store.wholeSet().current(), 7);
    EXPECT_EQ(store.selectionActive(), c.fromSelection);
    EXPECT_FALSE(store.modified());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    // The scan must not poll again once it has seen the key.
    EXPECT_EQ(t.platform.polls(c.key), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchAbortTest,
    testing::Values(AbortCase{"EscapeReplacing", AbortKey::Escape, false},
                    AbortCase{"RightButtonReplacing", AbortKey::RightMouseButton, false},
                    AbortCase{"EscapeNarrowing", AbortKey::Escape, true},
                    AbortCase{"RightButtonNarrowing", AbortKey::RightMouseButton, true}),
    [](const testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

struct AbortFoldCase {
    const char* name;
    // Counted from 1. Poll 1 comes before the first record is tested, poll 2 after it.
    int abortAtPoll;
    const char* stored;
};

class SearchAbortFoldTest : public testing::TestWithParam<AbortFoldCase> {};

// The stored text is folded by testing a record, so an abort before the
// first record leaves it as typed.
TEST_P(SearchAbortFoldTest, TextIsFoldedOnlyOnceARecordIsTested) {
    const AbortFoldCase& c = GetParam();
    TestWorkspace t;
    t.addRecords(5);
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("REZEPT");
        return true;
    });
    t.platform.pressFromPoll(AbortKey::Escape, c.abortAtPoll);
    t.platform.expectMessage(kAborted, kCaption, kInfoOk);
    searchCommand(t.ws);
    EXPECT_EQ(t.ws.search.searchText.str(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchAbortFoldTest,
                         testing::Values(AbortFoldCase{"BeforeTheFirstRecord", 1, "REZEPT"},
                                         AbortFoldCase{"AfterTheFirstRecord", 2, "rezept"}),
                         [](const testing::TestParamInfo<AbortFoldCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SearchTest, NothingFoundWithoutASelectionChangesNothing) {
    t.addRecords(5);
    store().active().setCurrent(3);
    answer("Apfel");
    // With an empty selection the plain message appears and not the question whether to keep it.
    t.platform.expectMessage(kNothingFound, kCaption, kInfoOk);
    searchCommand(t.ws);
    EXPECT_TRUE(store().selectionSet().empty());
    EXPECT_FALSE(store().selectionActive());
    EXPECT_EQ(store().wholeSet().current(), 3);
    EXPECT_FALSE(store().modified());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

struct KeepCase {
    const char* name;
    bool fromSelection;
    MessageResult answer;
};

class NothingFoundKeepTest : public testing::TestWithParam<KeepCase> {};

// When the whole set is searched, declining to append does not yet clear the old selection: if
// nothing is found, kKeepQuestion still decides its fate. Yes leaves it with its current position
// and the active set untouched, and No empties it and shows the whole set. Neither answer marks
// the data as modified.
TEST_P(NothingFoundKeepTest, YesKeepsAndNoEmptiesTheSelection) {
    const KeepCase& c = GetParam();
    TestWorkspace t;
    t.addRecords(8);
    RecordStore& store = t.store();
    store.active().setCurrent(6);
    for (std::uint16_t w : {2, 4, 6}) {
        store.addToSelection(w);
    }
    moveSelectionTo(store, 3);
    store.activate(c.fromSelection ? ActiveSet::Selection : ActiveSet::Whole);
    t.dialogs.answerSearch([](SearchSettings& s) {
        s.searchText.assign("Apfel");
        return true;
    });
    if (!c.fromSelection) {
        t.platform.expectMessage(kAppendQuestion, kCaption, kQuestionYesNo, MessageResult::No);
    }
    t.platform.expectMessage(kKeepQuestion, kCaption, kQuestionYesNo, c.answer);
    searchCommand(t.ws);
    EXPECT_FALSE(store.modified());
    if (c.answer == MessageResult::Yes) {
        EXPECT_EQ(store.selectionSet().count(), 3);
        EXPECT_EQ(store.selectionSet().current(), 3);
        EXPECT_EQ(store.selectionActive(), c.fromSelection);
    } else {
        EXPECT_TRUE(store.selectionSet().empty());
        // An empty set has no current record, which is expressed as position 0.
        EXPECT_EQ(store.selectionSet().current(), 0);
        EXPECT_FALSE(store.selectionActive());
        // The whole set is shown again at position 6, where it stood before the search, with 0
        // records in the selection.
        EXPECT_EQ(t.display.counterLine, "6/8 (0)");
        EXPECT_EQ(t.display.lineText(1), "Rezept 6");
        EXPECT_EQ(t.display.setName, "Gesamtmenge");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingFoundKeepTest,
                         testing::Values(KeepCase{"WholeSetYes", false, MessageResult::Yes},
                                         KeepCase{"WholeSetNo", false, MessageResult::No},
                                         KeepCase{"SelectionYes", true, MessageResult::Yes},
                                         KeepCase{"SelectionNo", true, MessageResult::No}),
                         [](const testing::TestParamInfo<KeepCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rezepta::test
