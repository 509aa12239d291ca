/*
 * Tests how the sort settings become dialog buttons and back, and what sortCommand then does to
 * the active record set. The fixture first builds the button state from the settings; a test
 * queues a reply that edits these buttons, runs the command and reads the order of records, the
 * settings and the display. Buttons are plain numbers here, so a reply that ticks one has to
 * untick its counterpart itself. Whole set and selection refer to the same records but keep
 * separate orders, and only the active one is sorted.
 */
#include "search/Sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "search/RecordSorter.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

const std::string kCaption = "..Datens\xE4tze sortieren..";

// Dialog state indices of the first six options and of the grid columns.
constexpr std::size_t kHeapsort = 1;
constexpr std::size_t kAscending = 2;
constexpr std::size_t kDescending = 3;
constexpr std::size_t kCaseSensitive = 4;
constexpr std::size_t kLanguage = 5;
// The button of `row` (1 … 5) in the column of key `k` (1 … 4).
constexpr std::size_t gridButton(int k, int row) {
    // Key 1 has four buttons, at indices 6 to 9, and keys 2 to 4 have five each, starting at 10,
    // 15 and 20, which gives 25 buttons with the six options. Row 5 does not exist for key 1:
    // gridButton(1, 5) would be 10, the first button of key 2. Loops over the grid therefore stop
    // at row 4 in that column.
    return k == 1 ? 6 + row - 1 : 10 + 5 * (k - 2) + row - 1;
}

TEST(BuildSortDialogStateTest, DefaultsTickTheDefaultButtons) {
    const SortDialogState state = buildSortDialogState(SortSettings{});
    // The ticks in the grid run diagonally because the default keys are the fields 1, 2, 3 and 4.
    const std::array<std::uint16_t, 25> want{1, 0, 1, 0, 0, 1,  // 510 … 560
                                             1, 0, 0, 0,        // 111 … 141
                                             0, 1, 0, 0, 0,     // 112 … 102
                                             0, 0, 1, 0, 0,     // 113 … 103
                                             0, 0, 0, 1, 0};    // 114 … 104
    EXPECT_EQ(state.buttons, want);
}

struct StateCase {
    const char* name;
    // A key ticks the row of the same number if its column has that row. A 5 thus ticks row 5 in
    // columns 2 to 4 but nothing in column 1, and 0 or a number above 5 ticks nothing and must not
    // reach past the 25 buttons.
    std::array<std::uint8_t, 4> keys;
    std::array<int, 4> rows;  // the ticked row per column, 0 for none
};

class BuildSortDialogStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(BuildSortDialogStateTest, TicksOneButtonPerKeyInRange) {
    const StateCase& c = GetParam();
    SortSettings s;
    // The opposite of the default for each of the six options, so a button that ignored its
    // setting would stand out.
    s.useQuicksort = 0;
    s.useHeapsort = 1;
    s.ascending = 0;
    s.descending = 1;
    s.caseSensitive = 1;
    s.languageOrder = 0;
    s.sortKey = c.keys;
    const SortDialogState state = buildSortDialogState(s);
    EXPECT_EQ((std::array<std::uint16_t, 6>{state.buttons[0], state.buttons[1], state.buttons[2],
                                            state.buttons[3], state.buttons[4], state.buttons[5]}),
              (std::array<std::uint16_t, 6>{0, 1, 0, 1, 1, 0}));
    for (int k = 1; k <= 4; ++k) {
        for (int row = 1; row <= (k == 1 ? 4 : 5); ++row) {
            // Checks the unticked rows as well, so a second tick in a column fails the test.
            EXPECT_EQ(state.buttons[gridButton(k, row)], row == c.rows[k - 1] ? 1 : 0)
                << "key " << k << " row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildSortDialogStateTest,
                         testing::Values(StateCase{"FieldsAndNone", {4, 5, 1, 5}, {4, 5, 1, 5}},
                                         StateCase{"RepeatedField", {1, 1, 1, 1}, {1, 1, 1, 1}},
                                         StateCase{"NoneInFirstColumn", {5, 2, 3, 4}, {0, 2, 3, 4}},
                                         StateCase{"ZeroKeys", {0, 0, 0, 0}, {0, 0, 0, 0}},
                                         StateCase{"LargeKeys", {6, 6, 200, 255}, {0, 0, 0, 0}}),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return std::string(info.param.name);
                         });

class SortCommandTest : public testing::Test {
protected:
    // Replies edit only some of the buttons, so the state has to match the settings from the
    // start. A column that a reply leaves alone then keeps its default key.
    SortCommandTest() { t.ws.sortDialog = buildSortDialogState(t.ws.sort); }

    // The dialog confirms after `edit` changed its buttons.
    void answer(std::function<void(SortDialogState&)> edit) {
        // `edit` is captured by copy, as it is called only when sortCommand opens the dialog,
        // after this function has returned.
        t.dialogs.answerSort([edit](SortDialogState& s) {
            edit(s);
            return true;
        });
    }
    // Rewrites the whole grid: row 1 for key 1 and row 5, meaning no field, for the others. A
    // reply that wants other keys has to call this first and change single buttons afterwards.
    // Being static, it can be passed to answer() directly.
    static void onlyKey1IsField1(SortDialogState& s) {
        for (int k = 1; k <= 4; ++k) {
            for (int row = 1; row <= (k == 1 ? 4 : 5); ++row) {
                s.buttons[gridButton(k, row)] = (k == 1 && row == 1) || (k > 1 && row == 5);
            }
        }
    }
    std::vector<std::string> names(const RecordSet& set) {
        std::vector<std::string> out;
        for (std::uint16_t i = 1; i <= set.count(); ++i) {
            out.emplace_back(set.at(i).line(1));
        }
        return out;
    }
    RecordStore& store() { return t.store(); }

    TestWorkspace t;
};

TEST_F(SortCommandTest, EmptySetRefusesBeforeTheDialog) {
    t.platform.expectMessage(
        "In der Gesamtmenge sind\rkeine Datens\xE4tze vorhanden.\rDaher kein Sortieren m\xF6glich!",
        kCaption, kInfoOk);
    sortCommand(t.ws);
    EXPECT_FALSE(store().modified());
}

TEST_F(SortCommandTest, CancelKeepsTheDialogStateAndSettings) {
    t.addRecord({"Zwiebel"});
    t.addRecord({"Apfel"});
    const SortDialogState stateBefore = t.ws.sortDialog;
    const SortSettings settingsBefore = t.ws.sort;
    t.dialogs.answerSort([](SortDialogState& s) {
        // Ticks everything before cancelling, so the command has to restore the button state as
        // well as leave the settings and the order alone.
        s.buttons.fill(1);
        return false;
    });
    sortCommand(t.ws);
    EXPECT_EQ(t.ws.sortDialog, stateBefore);
    EXPECT_EQ(t.ws.sort, settingsBefore);
    EXPECT_EQ(names(store().wholeSet()), (std::vector<std::string>{"Zwiebel", "Apfel"}));
    EXPECT_FALSE(store().modified());
}

TEST_F(SortCommandTest, SettingsFollowTheDialog) {
    t.addRecords(3);
    answer([](SortDialogState& s) {
        s.buttons[0] = 0;
        s.buttons[kHeapsort] = 1;
        s.buttons[kAscending] = 0;
        s.buttons[kDescending] = 1;
        s.buttons[kCaseSensitive] = 1;
        s.buttons[kLanguage] = 0;
        // Has to come before the grid changes below, as it would overwrite them. Together they
        // give the keys 3, none, 4, none, which are stored as {3, 5, 4, 5}.
        onlyKey1IsField1(s);
        s.buttons[gridButton(1, 1)] = 0;
        s.buttons[gridButton(1, 3)] = 1;
        s.buttons[gridButton(3, 5)] = 0;
        s.buttons[gridButton(3, 4)] = 1;
    });
    sortCommand(t.ws);
    SortSettings want;
    want.useQuicksort = 0;
    want.useHeapsort = 1;
    want.ascending = 0;
    want.descending = 1;
    want.caseSensitive = 1;
    want.languageOrder = 0;
    want.sortKey = {3, 5, 4, 5};
    EXPECT_EQ(t.ws.sort, want);
    // The button state kept for the next dialog must be the one that the new settings would
    // produce.
    EXPECT_EQ(t.ws.sortDialog, buildSortDialogState(want));
}

TEST_F(SortCommandTest, ColumnWithoutAButtonGivesNoKey) {
    t.addRecords(2);
    answer([](SortDialogState& s) {
        for (int row = 1; row <= 4; ++row) {
            // With no row ticked in its column, key 1 is stored as 0, while the untouched columns
            // still give 2, 3 and 4.
            s.buttons[gridButton(1, row)] = 0;
        }
    });
    sortCommand(t.ws);
    EXPECT_EQ(t.ws.sort.sortKey, (std::array<std::uint8_t, 4>{0, 2, 3, 4}));
}

TEST_F(SortCommandTest, FirstTwoFieldsJoinWithoutSeparator) {
    // The keys become "Apfelkuchen1" and "Apfel2". The first difference is k (107) against 2 (50),
    // so by character codes the second record comes first.
    t.addRecord({"Apfelkuchen", "1"});
    t.addRecord({"Apfel", "2"});
    answer([](SortDialogState& s) {
        s.buttons[kLanguage] = 0;
        s.buttons[kCaseSensitive] = 1;
        onlyKey1IsField1(s);
        s.buttons[gridButton(2, 5)] = 0;
        s.buttons[gridButton(2, 2)] = 1;
    });
    sortCommand(t.ws);
    EXPECT_EQ(names(store().wholeSet()), (std::vector<std::string>{"Apfel", "Apfelkuchen"}));
}

struct RuleCase {
    const char* name;
    std::uint16_t heapsort;
    std::uint16_t caseSensitive;
    std::uint16_t language;
    std::vector<std::string> sorted;
};

// Takes WithParamInterface and not TestWithParam, because SortCommandTest already derives from
// testing::Test and a second copy of that base would be ambiguous.
class SortRuleCommandTest : public SortCommandTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(SortRuleCommandTest, SortsTheFruitNames) {
    const RuleCase& c = GetParam();
    for (const char* name : {"\xC4pfel", "Zwiebel", "apfel", "Birne"}) {
        t.addRecord({name});
    }
    answer([&c](SortDialogState& s) {
        // Button 0 is the quicksort option; exactly one of the two algorithms is ticked.
        s.buttons[0] = c.heapsort == 0;
        s.buttons[kHeapsort] = c.heapsort;
        s.buttons[kCaseSensitive] = c.caseSensitive;
        s.buttons[kLanguage] = c.language;
        onlyKey1IsField1(s);
    });
    sortCommand(t.ws);
    EXPECT_EQ(names(store().wholeSet()), c.sorted);
}

// The expected orders follow the first character. By codes, B is 66, Z 90, a 97 and the umlaut
// 196; folding turns a into A (65) and moves it to the front, while the umlaut stays last. The
// language order puts the umlaut next to a. It is the same with and without case here, as no two
// names differ in case alone.
const std::vector<std::string> kByCodesFolded{"apfel", "Birne", "Zwiebel", "\xC4pfel"};
const std::vector<std::string> kByCodes{"Birne", "Zwiebel", "apfel", "\xC4pfel"};
const std::vector<std::string> kByLanguage{"apfel", "\xC4pfel", "Birne", "Zwiebel"};

INSTANTIATE_TEST_SUITE_P(Cases, SortRuleCommandTest,
                         testing::Values(RuleCase{"QuickCodesFolded", 0, 0, 0, kByCodesFolded},
                                         RuleCase{"HeapCodesFolded", 1, 0, 0, kByCodesFolded},
                                         RuleCase{"QuickCodes", 0, 1, 0, kByCodes},
                                         RuleCase{"HeapCodes", 1, 1, 0, kByCodes},
                                         RuleCase{"QuickLanguage", 0, 1, 1, kByLanguage},
                                         RuleCase{"HeapLanguage", 1, 0, 1, kByLanguage}),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SortCommandTest, RecordsWithEqualKeysEndInTheOrderOfTheChosenAlgorithm) {
    for (const char* name : {"B", "A", "B", "A", "B", "A", "B"}) {
        t.addRecord({name});
    }
    // A copy of the order as entered. Both rounds and both sorters start from it, since the order
    // of equal keys depends on where the records stood.
    const RecordSet unsorted = store().wholeSet();
    std::vector<Record*> orders[2];
    for (std::uint16_t heapsort : {0, 1}) {
        store().active() = unsorted;  // the whole set, as no selection is active
        answer([heapsort](SortDialogState& s) {
            s.buttons[0] = heapsort == 0;
            s.buttons[kHeapsort] = heapsort;
            onlyKey1IsField1(s);
        });
        sortCommand(t.ws);
        // Runs the expected algorithm directly on a second copy, with the settings the command has
        // just stored. Slots are compared and not names, because only they tell one "A" from
        // another.
        RecordSet alone = unsorted;
        RecordSorter sorter(t.platform, alone, t.ws.sort);
        heapsort ? sorter.heapsort() : sorter.quicksort();
        for (std::uint16_t i = 1; i <= alone.count(); ++i) {
            EXPECT_EQ(store().wholeSet().slot(i), alone.slot(i)) << "heapsort " << heapsort;
            orders[heapsort].push_back(alone.slot(i));
        }
    }
    // The two algorithms leave the equal keys in different orders here.
    EXPECT_NE(orders[0], orders[1]);
}

TEST_F(SortCommandTest, SingleRecordIsShownAgainAndMarksTheDataModified) {
    // There is nothing to reorder, but the command still goes through its full course: busy
    // cursor, display and modified flag. The 0 in brackets is the size of the empty selection.
    t.addRecord({"Eintopf"});
    answer([](SortDialogState&) {});
    sortCommand(t.ws);
    EXPECT_TRUE(store().modified());
    EXPECT_EQ(t.display.lineText(1), "Eintopf");
    EXPECT_EQ(t.display.counterLine, "1/1 (0)");
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
}

TEST_F(SortCommandTest, CurrentPositionKeepsItsNumber) {
    for (const char* name : {"D", "B", "E", "A", "C"}) {
        t.addRecord({name});
    }
    store().active().setCurrent(2);
    answer(onlyKey1IsField1);
    sortCommand(t.ws);
    EXPECT_EQ(names(store().wholeSet()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(store().wholeSet().current(), 2);
    EXPECT_EQ(t.display.lineText(1), "B");
    EXPECT_EQ(t.display.counterLine, "2/5 (0)");
}

TEST_F(SortCommandTest, SortingTheSelectionLeavesTheWholeSetsOrder) {
    for (const char* name : {"D", "B", "E", "A", "C"}) {
        t.addRecord({name});
    }
    // Selected in the order E, D, C, which differs from both the sorted order and the order of the
    // whole set.
    for (std::uint16_t w : {3, 1, 5}) {
        store().addToSelection(w);
    }
    store().activate(ActiveSet::Selection);
    answer(onlyKey1IsField1);
    sortCommand(t.ws);
    EXPECT_EQ(names(store().selectionSet()), (std::vector<std::string>{"C", "D", "E"}));
    EXPECT_EQ(names(store().wholeSet()), (std::vector<std::string>{"D", "B", "E", "A", "C"}));
    EXPECT_EQ(t.display.counterLine, "1/3 (5)");
}

TEST_F(SortCommandTest, SortingTheWholeSetLeavesTheSelectionsOrder) {
    for (const char* name : {"D", "B", "E", "A", "C"}) {
        t.addRecord({name});
    }
    for (std::uint16_t w : {3, 1, 5}) {
        store().addToSelection(w);
    }
    // The selection is filled but not activated, so the whole set is the one that gets sorted.
    answer(onlyKey1IsField1);
    sortCommand(t.ws);
    EXPECT_EQ(names(store().wholeSet()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(names(store().selectionSet()), (std::vector<std::string>{"E", "D", "C"}));
}

TEST_F(SortCommandTest, AbortShowsOneMessageAndTheNextSortCompletes) {
    for (int i = 0; i < 120; ++i) {
        // 37 and 120 have no common divisor, so the 120 values are distinct and well mixed: 100,
        // 137, 174, 211, 128 and so on. Adding 100 gives each three digits, so their order as text
        // equals their order as numbers.
        t.addRecord({std::to_string((i * 37) % 120 + 100)});
    }
    t.platform.pressFromPoll(AbortKey::Escape, 3);
    t.platform.expectMessage("Manueller Abbruch des Sortiervorgangs!", kCaption, kInfoOk);
    answer(onlyKey1IsField1);
    sortCommand(t.ws);
    // An aborted sort has already moved records, so unlike an aborted search it marks the data as
    // modified and shows the partly sorted set.
    EXPECT_TRUE(store().modified());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    std::vector<std::string> partial = names(store().wholeSet());
    EXPECT_FALSE(std::is_sorted(partial.begin(), partial.end()));
    EXPECT_EQ(t.display.lineText(1), partial[0]);

    // Moves the key press to a poll the second sort must not reach, so that it runs to its end.
    // The reply changes nothing and thus keeps the keys of the first sort.
    t.platform.pressFromPoll(AbortKey::Escape, 1000000);
    answer([](SortDialogState&) {});
    sortCommand(t.ws);
    const std::vector<std::string> done = names(store().wholeSet());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    // Sorting the partial list and comparing it with the final one shows that the abort neither
    // lost nor doubled a record.
    std::sort(partial.begin(), partial.end());
    EXPECT_EQ(done, partial);
}

}  // namespace
}  // namespace rezepta::test
