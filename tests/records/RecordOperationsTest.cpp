/*
 * Runs the commands that move through, add, delete, select and switch records, and checks the
 * store, the display and the message boxes after each. A TestWorkspace ties the three together:
 * the store draws on the workspace's display and asks its questions through the workspace's
 * platform, which answers from expectations queued beforehand. A test therefore fills the store
 * first, then marks the display if it cares about drawing, then queues the message, and calls the
 * command last. Tables drive the navigation, deletion and refusal cases; the single tests follow
 * longer sequences and the interplay of whole set and selection.
 */
#include "records/RecordOperations.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

// Marks the display so that a test can tell whether anything was drawn.
constexpr std::string_view kUntouched =
    "unber\xFC"
    "hrt";

// Call this after the setup and right before the operation, because anything drawn later replaces
// the marker. Lines are numbered from 1 to kLineCount.
void markDisplay(TestWorkspace& t) {
    t.display.counterLine = kUntouched;
    t.display.setName = kUntouched;
    for (int n = 1; n <= kLineCount; ++n) {
        t.display.setLineText(n, kUntouched);
    }
}

// Holds only if markDisplay ran before. Even a redraw of the same record is noticed, since it
// would replace the marker with the record's text.
void expectDisplayUntouched(const TestWorkspace& t) {
    EXPECT_EQ(t.display.counterLine, kUntouched);
    EXPECT_EQ(t.display.setName, kUntouched);
    for (int n = 1; n <= kLineCount; ++n) {
        EXPECT_EQ(t.display.lineText(n), kUntouched) << "line " << n;
    }
}

// Puts references to the whole set's records at these positions into the
// selection set, in this order; the selection's position becomes `current`.
void select(TestWorkspace& t, const std::vector<std::uint16_t>& positions,
            std::uint16_t current = 1) {
    RecordStore& s = t.store();
    for (std::uint16_t i : positions) {
        s.addToSelection(i);
    }
    // `current` counts slots of the selection, not of the whole set: positions {3, 1} with current
    // 2 end on the reference to record 1. The active set stays as it was, so a test that wants to
    // work in the selection has to activate it.
    moveSelectionTo(s, current);
}

// One step from `start` in a whole set of `count` records. Positions count from 1, and 0 is the
// position in an empty set. Equal `start` and `expected` also mean that the step must not draw.
struct NavigationCase {
    const char* name;
    int count;
    std::uint16_t start;
    void (*step)(RecordStore&);
    std::uint16_t expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationTest : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTest, MovesOrDrawsNothing) {
    const NavigationCase& c = GetParam();
    TestWorkspace t;
    t.addRecords(c.count);
    t.store().active().setCurrent(c.start);
    // Comes after the records and the position are set, so that whatever the setup draws cannot be
    // taken for drawing by the step.
    markDisplay(t);

    c.step(t.store());

    EXPECT_EQ(t.store().wholeSet().current(), c.expected);
    EXPECT_EQ(t.store().wholeSet().count(), c.count);
    EXPECT_FALSE(t.store().modified());
    // A step that stays where it is must leave the marker alone. One that moves must redraw: ten
    // forward from 20 of 25 has to show "25/25 (0)" and "Rezept 25".
    if (c.expected == c.start) {
        expectDisplayUntouched(t);
    } else {
        // The counter reads position/count of the active set, followed by the count of the other
        // set in brackets, here 0 because nothing is selected.
        EXPECT_EQ(t.display.counterLine,
                  std::to_string(c.expected) + "/" + std::to_string(c.count) + " (0)");
        EXPECT_EQ(t.display.lineText(1), "Rezept " + std::to_string(c.expected));
        EXPECT_EQ(t.display.lineText(10), "Zeile 10");
    }
}

// The steps of ten are tried on both sides of the point where they stop at an end. Forward in 25
// records, 14 gives 24, 15 lands exactly on 25, and 20 would give 30 but stops at 25. Backward, 12
// gives 2, 11 lands on 1, and 8 stops at 1. Sets of one record and of none must leave the position
// as it is.
INSTANTIATE_TEST_SUITE_P(
    Steps, NavigationTest,
    testing::Values(NavigationCase{"TenForwardFrom20Of25", 25, 20, tenRecordsForward, 25},
                    NavigationCase{"TenForwardFrom15Of25", 25, 15, tenRecordsForward, 25},
                    NavigationCase{"TenForwardFrom14Of25", 25, 14, tenRecordsForward, 24},
                    NavigationCase{"TenForwardFrom5Of25", 25, 5, tenRecordsForward, 15},
                    NavigationCase{"TenForwardAtLast", 25, 25, tenRecordsForward, 25},
                    NavigationCase{"TenForwardIn10", 10, 1, tenRecordsForward, 10},
                    NavigationCase{"TenForwardIn11", 11, 1, tenRecordsForward, 11},
                    NavigationCase{"TenForwardIn12", 12, 1, tenRecordsForward, 11},
                    NavigationCase{"TenBackFrom8Of25", 25, 8, tenRecordsBack, 1},
                    NavigationCase{"TenBackFrom11Of25", 25, 11, tenRecordsBack, 1},
                    NavigationCase{"TenBackFrom12Of25", 25, 12, tenRecordsBack, 2},
                    NavigationCase{"TenBackAtFirst", 25, 1, tenRecordsBack, 1},
                    NavigationCase{"PreviousFrom2", 25, 2, previousRecord, 1},
                    NavigationCase{"PreviousAtFirst", 25, 1, previousRecord, 1},
                    NavigationCase{"NextFrom24", 25, 24, nextRecord, 25},
                    NavigationCase{"NextAtLast", 25, 25, nextRecord, 25},
                    NavigationCase{"FirstFrom7", 25, 7, firstRecord, 1},
                    NavigationCase{"FirstAtFirst", 25, 1, firstRecord, 1},
                    NavigationCase{"LastFrom3", 25, 3, lastRecord, 25},
                    NavigationCase{"LastAtLast", 25, 25, lastRecord, 25},
                    NavigationCase{"PreviousInOne", 1, 1, previousRecord, 1},
                    NavigationCase{"NextInOne", 1, 1, nextRecord, 1},
                    NavigationCase{"TenBackInOne", 1, 1, tenRecordsBack, 1},
                    NavigationCase{"TenForwardInOne", 1, 1, tenRecordsForward, 1},
                    NavigationCase{"FirstInOne", 1, 1, firstRecord, 1},
                    NavigationCase{"LastInOne", 1, 1, lastRecord, 1},
                    NavigationCase{"PreviousInEmpty", 0, 0, previousRecord, 0},
                    NavigationCase{"NextInEmpty", 0, 0, nextRecord, 0},
                    NavigationCase{"TenBackInEmpty", 0, 0, tenRecordsBack, 0},
                    NavigationCase{"TenForwardInEmpty", 0, 0, tenRecordsForward, 0},
                    NavigationCase{"FirstInEmpty", 0, 0, firstRecord, 0},
                    NavigationCase{"LastInEmpty", 0, 0, lastRecord, 0}),
    [](const testing::TestParamInfo<NavigationCase>& info) { return info.param.name; });

TEST(RecordOperationsTest, NavigationActsOnTheSelectionWhenItIsActive) {
    TestWorkspace t;
    t.addRecords(10);
    // The whole set's position is put at 4 so that the end of the test can show that moving in the
    // selection leaves it there.
    t.store().active().setCurrent(4);
    select(t, {5, 9, 3});
    t.store().activate(ActiveSet::Selection);

    // The selection starts at its slot 1, so this step reaches slot 2, which refers to record 9.
    // With the selection active, the bracketed number is the count of the whole set.
    nextRecord(t.store());
    EXPECT_EQ(t.store().selectionSet().current(), 2);
    EXPECT_EQ(t.display.lineText(1), "Rezept 9");
    EXPECT_EQ(t.display.counterLine, "2/3 (10)");
    lastRecord(t.store());
    EXPECT_EQ(t.display.lineText(1), "Rezept 3");
    EXPECT_EQ(t.store().wholeSet().current(), 4);
}

TEST(RecordOperationsTest, NavigationReplacesTypedTextAndKeepsTheRecord) {
    TestWorkspace t;
    t.addRecords(3);
    t.store().showCurrentRecord();
    // Typing changes the display and not the record. The literal ends right after the \x escape
    // because such an escape takes in every hex digit that follows it; splitting there keeps the
    // text independent of the next letter.
    t.display.type(1,
                   "nicht best\xE4"
                   "tigt");

    nextRecord(t.store());

    EXPECT_EQ(t.display.lineText(1), "Rezept 2");
    // Redrawing resets the line's modified mark along with its text, so the typed words do not
    // count as an edit of record 2.
    EXPECT_FALSE(t.display.lineModified(1));
    EXPECT_EQ(t.store().wholeSet().at(1).line(1), "Rezept 1");
}

TEST(RecordOperationsTest, NewRecordFillsTheLastFreeSlotThenRefuses) {
    TestWorkspace t;
    t.addRecords(249);
    // With position 5 before the call, the later position 250 shows that a new record goes to the
    // end of the set and not behind the current one.
    t.store().active().setCurrent(5);
    select(t, {7});
    markDisplay(t);

    // Takes the 250th and last slot. The rest of the test looks at that slot, so a refusal here
    // ends the test.
    ASSERT_TRUE(newRecord(t.store()));

    RecordStore& s = t.store();
    EXPECT_EQ(s.wholeSet().count(), 250);
    EXPECT_EQ(s.wholeSet().current(), 250);
    EXPECT_EQ(s.selectionSet().count(), 1);
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(t.display.focus, 1);
    EXPECT_EQ(t.display.counterLine, "250/250 (1)");
    for (int n = 1; n <= kLineCount; ++n) {
        EXPECT_EQ(s.wholeSet().at(250).line(n), "") << "line " << n;
        EXPECT_EQ(t.display.lineText(n), "") << "line " << n;
    }

    // Clears the modified flag that the successful call set; otherwise the check after the refusal
    // could not tell whether the second call had set it.
    s.markSaved();
    markDisplay(t);
    // Has to be queued before the second call, which shows the box while it runs. The \r
    // characters are the line breaks within the message.
    t.platform.expectMessage(
        "Sie haben die Obergrenze an\rDatens\xE4"
        "tzen (250) erreicht.\r"
        "Keine weiteren Eingaben m\xF6"
        "glich!",
        "..neuen Datensatz aufnehmen..", kInfoOk);
    EXPECT_FALSE(newRecord(s));
    EXPECT_EQ(s.wholeSet().count(), 250);
    EXPECT_FALSE(s.modified());
    expectDisplayUntouched(t);
}

TEST(RecordOperationsTest, NewRecordInAnEmptyStoreBecomesTheFirst) {
    TestWorkspace t;
    // The position goes from 0, the value for an empty set, to 1, and the counter from "0/0 (0)"
    // to "1/1 (0)".
    ASSERT_TRUE(newRecord(t.store()));
    EXPECT_EQ(t.store().wholeSet().count(), 1);
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    EXPECT_EQ(t.display.counterLine, "1/1 (0)");
}

// Deletion closes the gap, so the position stays and the next record moves under it: deleting 3 of
// 5 leaves position 3 on "Rezept 4". Deleting the last one steps back, from 5 to 4, and deleting
// the only one leaves position 0 and an empty line.
struct DeleteCase {
    const char* name;
    int count;
    std::uint16_t current;
    std::uint16_t expectedCurrent;
    const char* expectedLine1;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteInWholeSetTest : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteInWholeSetTest, ClosesUpAndKeepsThePositionInRange) {
    const DeleteCase& c = GetParam();
    TestWorkspace t;
    t.addRecords(c.count);
    t.store().active().setCurrent(c.current);
    t.platform.expectMessage(
        "Wollen Sie den aktuellen Datensatz\rin der Gesamtmenge wirklich l\xF6"
        "schen?",
        "..aktuellen Datensatz l\xF6"
        "schen..",
        kQuestionYesNo, MessageResult::Yes);

    deleteRecord(t.store());

    const RecordStore& s = t.store();
    EXPECT_EQ(s.wholeSet().count(), c.count - 1);
    EXPECT_EQ(s.wholeSet().current(), c.expectedCurrent);
    EXPECT_EQ(t.display.lineText(1), c.expectedLine1);
    EXPECT_EQ(t.display.counterLine,
              std::to_string(c.expectedCurrent) + "/" + std::to_string(c.count - 1) + " (0)");
    EXPECT_TRUE(s.modified());
    // The busy cursor must appear once and be replaced by the arrow again before the command
    // returns.
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
    // Looks for the deleted record by its text, as the records behind it have changed their slots.
    // For the case with a single record the loop has nothing to visit.
    for (std::uint16_t i = 1; i <= s.wholeSet().count(); ++i) {
        EXPECT_NE(s.wholeSet().at(i).line(1), "Rezept " + std::to_string(c.current))
            << "slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteInWholeSetTest,
                         testing::Values(DeleteCase{"Middle", 5, 3, 3, "Rezept 4"},
                                         DeleteCase{"First", 5, 1, 1, "Rezept 2"},
                                         DeleteCase{"Last", 5, 5, 4, "Rezept 4"},
                                         DeleteCase{"Only", 1, 1, 0, ""}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                             return info.param.name;
                         });

TEST(RecordOperationsTest, DeletingInTheWholeSetRemovesEverySelectionSlotOfTheRecord) {
    TestWorkspace t;
    t.addRecords(5);
    RecordStore& s = t.store();
    // The records are remembered by pointer because deletion renumbers the slots: record 5 sits in
    // slot 4 of the whole set afterwards.
    Record* first = s.wholeSet().slot(1);
    Record* fifth = s.wholeSet().slot(5);
    // Record 3 is selected twice, in slots 1 and 3. Deleting it turns {3, 1, 3, 5} into {1, 5},
    // and the selection's position goes from 4 to 2, which is still record 5.
    select(t, {3, 1, 3, 5}, 4);
    // The whole set is still the active one, so this picks the record to delete, while the
    // selection stays at slot 4.
    s.active().setCurrent(3);
    t.platform.expectMessage(
        "Wollen Sie den aktuellen Datensatz\rin der Gesamtmenge wirklich l\xF6"
        "schen?",
        "..aktuellen Datensatz l\xF6"
        "schen..",
        kQuestionYesNo, MessageResult::Yes);

    deleteRecord(s);

    ASSERT_EQ(s.selectionSet().count(), 2);
    EXPECT_EQ(s.selectionSet().slot(1), first);
    EXPECT_EQ(s.selectionSet().slot(2), fifth);
    EXPECT_EQ(s.selectionSet().current(), 2);
    EXPECT_EQ(s.activeSet(), ActiveSet::Whole);
    EXPECT_EQ(t.display.counterLine, "3/4 (2)");
    EXPECT_EQ(t.display.lineText(1), "Rezept 4");
}

TEST(RecordOperationsTest, DeletingAnOnlySelectedRecordEmptiesTheSelection) {
    TestWorkspace t;
    t.addRecords(3);
    // Both slots refer to the record about to be deleted, so the selection loses all its entries
    // at once and its position must become 0.
    select(t, {2, 2});
    t.store().active().setCurrent(2);
    t.platform.expectMessage(
        "Wollen Sie den aktuellen Datensatz\rin der Gesamtmenge wirklich l\xF6"
        "schen?",
        "..aktuellen Datensatz l\xF6"
        "schen..",
        kQuestionYesNo, MessageResult::Yes);

    deleteRecord(t.store());

    EXPECT_TRUE(t.store().selectionSet().empty());
    EXPECT_EQ(t.store().selectionSet().current(), 0);
    // Record 3 has closed up into slot 2, hence position 2 of 2.
    EXPECT_EQ(t.display.counterLine, "2/2 (0)");
}

TEST(RecordOperationsTest, DeletingInTheSelectionRemovesOnlyTheReference) {
    TestWorkspace t;
    t.addRecords(5);
    RecordStore& s = t.store();
    Record* second = s.wholeSet().slot(2);
    Record* fourth = s.wholeSet().slot(4);
    s.active().setCurrent(5);
    // Record 4 is selected twice and the position is on its second reference. In the selection a
    // deletion takes away just the current slot, unlike a deletion in the whole set, which removes
    // each reference to the record.
    select(t, {4, 2, 4}, 3);
    s.activate(ActiveSet::Selection);
    const std::string question =
        "Wollen Sie den aktuellen Datensatz\rin der Selektionsmenge wirklich l\xF6"
        "schen?";
    // One expectation for each of the three deletions below.
    for (int i = 0; i < 3; ++i) {
        t.platform.expectMessage(question,
                                 "..aktuellen Datensatz l\xF6"
                                 "schen..",
                                 kQuestionYesNo, MessageResult::Yes);
    }

    // {4, 2, 4} at position 3 becomes {4, 2}. The last slot is gone, so the position steps back to
    // 2 and record 2 is shown.
    deleteRecord(s);
    ASSERT_EQ(s.selectionSet().count(), 2);
    EXPECT_EQ(s.selectionSet().current(), 2);
    EXPECT_EQ(s.selectionSet().slot(1), fourth);
    EXPECT_EQ(s.selectionSet().slot(2), second);
    EXPECT_EQ(t.display.lineText(1), "Rezept 2");
    EXPECT_EQ(t.display.counterLine, "2/2 (5)");

    // Removes the reference to record 2 and leaves {4} at position 1.
    deleteRecord(s);
    ASSERT_EQ(s.selectionSet().count(), 1);
    EXPECT_EQ(s.selectionSet().current(), 1);
    EXPECT_EQ(s.selectionSet().slot(1), fourth);
    EXPECT_EQ(t.display.lineText(1), "Rezept 4");

    // The set's name has to change with the next deletion; the marker makes sure that the name
    // found afterwards was written by that call.
    t.display.setName = kUntouched;
    // Takes the last reference. An empty selection cannot stay active, so the command goes back to
    // the whole set and shows it at its old position 5.
    deleteRecord(s);
    EXPECT_TRUE(s.selectionSet().empty());
    EXPECT_EQ(s.activeSet(), ActiveSet::Whole);
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    EXPECT_EQ(t.display.counterLine, "5/5 (0)");
    EXPECT_EQ(t.display.lineText(1), "Rezept 5");
    ASSERT_EQ(s.wholeSet().count(), 5);
    EXPECT_EQ(s.wholeSet().slot(2), second);
    EXPECT_EQ(s.wholeSet().slot(4), fourth);
    // Removing a reference counts as a change to the data, although the whole set still has its
    // five records.
    EXPECT_TRUE(s.modified());
}

TEST(RecordOperationsTest, DirectSelectionPicksRecordsOneAfterAnother) {
    TestWorkspace t;
    t.addRecords(3);
    RecordStore& s = t.store();

    // Adds a reference to the current record, here record 1, and then moves the whole set on to
    // the next one, so that repeated calls collect records in order.
    selectDirectly(s);
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(s.selectionSet().current(), 1);
    EXPECT_EQ(s.wholeSet().current(), 2);
    EXPECT_EQ(t.display.lineText(1), "Rezept 2");
    EXPECT_EQ(t.display.counterLine, "2/3 (1)");

    selectDirectly(s);
    // After two calls the whole set is at its last record, 3. The next call cannot move on, so it
    // must renew the counter and leave the record's lines undrawn.
    markDisplay(t);
    selectDirectly(s);
    EXPECT_EQ(s.wholeSet().current(), 3);
    EXPECT_EQ(t.display.counterLine, "3/3 (3)");
    EXPECT_EQ(t.display.lineText(1), kUntouched);

    // Selects record 3 a second time, since the position has stayed there. Duplicates are
    // accepted, which makes four references to three records.
    selectDirectly(s);
    ASSERT_EQ(s.selectionSet().count(), 4);
    for (std::uint16_t i : {1, 2, 3}) {
        EXPECT_EQ(s.selectionSet().slot(i), s.wholeSet().slot(i)) << "selection slot " << i;
    }
    EXPECT_EQ(s.selectionSet().slot(4), s.wholeSet().slot(3));
    // The selection's position stays on its first slot while references are appended behind it.
    EXPECT_EQ(s.selectionSet().current(), 1);
    EXPECT_EQ(s.activeSet(), ActiveSet::Whole);
    EXPECT_EQ(t.display.counterLine, "3/3 (4)");
}

TEST(RecordOperationsTest, SwitchSetFlipsAndEachSetKeepsItsPosition) {
    TestWorkspace t;
    t.addRecords(5);
    t.store().active().setCurrent(4);
    // The two sets get different positions, 4 and 2, so that a position carried over from one set
    // to the other would show.
    select(t, {3, 1}, 2);

    switchSet(t.store());
    EXPECT_EQ(t.store().activeSet(), ActiveSet::Selection);
    EXPECT_EQ(t.display.setName, "Selektionsmenge");
    EXPECT_EQ(t.display.counterLine, "2/2 (5)");
    EXPECT_EQ(t.display.lineText(1), "Rezept 1");

    switchSet(t.store());
    EXPECT_EQ(t.store().activeSet(), ActiveSet::Whole);
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    EXPECT_EQ(t.display.counterLine, "4/5 (2)");
    EXPECT_EQ(t.display.lineText(1), "Rezept 4");
    // Changing the view is no change to the data, so nothing needs saving.
    EXPECT_FALSE(t.store().modified());
}

// Operations that must refuse, or find nothing to do, and leave everything as
// it was: the sets, their positions, `modified` and the display.
struct RefusalCase {
    const char* name;
    // Brings a fresh workspace into the state in which the operation must refuse. It must leave
    // the store unmodified, because the test expects the flag to be clear at the end.
    void (*setup)(TestWorkspace&);
    void (*operation)(RecordStore&);
    const char* text;  // nullptr: no message at all
    // Caption, style and answer are used only together with a text; in the cases without a message
    // they have no effect.
    const char* caption;
    MessageStyle style;
    MessageResult answer;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

void selectionActive(TestWorkspace& t) {
    t.addRecords(3);
    select(t, {2});
    t.store().activate(ActiveSet::Selection);
}
void wholeSetFull(TestWorkspace& t) {
    t.addRecords(250);
}
// The total is exactly at the limit, which is not enough: 80001 would pass. The largest block is
// ample, so the refusal comes from the total alone.
void heapBelowReserve(TestWorkspace& t) {
    t.addRecords(2);
    t.platform.setFreeHeap({80000, 1u << 20});
}
// The reverse of heapBelowReserve: the total is ample, but a largest block of 900 is one short of
// what is needed.
void largestBlockTooSmall(TestWorkspace& t) {
    t.addRecords(2);
    t.platform.setFreeHeap({1u << 20, 900});
}
void emptyStore(TestWorkspace&) {}
void someRecords(TestWorkspace& t) {
    t.addRecords(4);
    t.store().active().setCurrent(2);
}
// The parentheses matter: they make 250 elements of value 1, whereas braces would make the two
// elements 250 and 1. Since a record may be selected repeatedly, two records are enough to fill
// the selection.
void selectionFull(TestWorkspace& t) {
    t.addRecords(2);
    select(t, std::vector<std::uint16_t>(250, 1));
}

// newRecord returns a bool and so does not fit the table's function type. The wrapper also checks
// that the refusal is reported to the caller.
void tryNewRecord(RecordStore& s) {
    EXPECT_FALSE(newRecord(s));
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ChangesNothing) {
    const RefusalCase& c = GetParam();
    TestWorkspace t;
    c.setup(t);
    RecordStore& s = t.store();
    // Copies, not references: the operation works on the store's own sets, and the state from
    // before is needed for comparison.
    const RecordSet whole = s.wholeSet();
    const RecordSet selection = s.selectionSet();
    const ActiveSet active = s.activeSet();
    markDisplay(t);
    if (c.text != nullptr) {
        t.platform.expectMessage(c.text, c.caption, c.style, c.answer);
    }

    c.operation(s);

    EXPECT_EQ(s.wholeSet().count(), whole.count());
    EXPECT_EQ(s.wholeSet().current(), whole.current());
    EXPECT_EQ(s.selectionSet().count(), selection.count());
    EXPECT_EQ(s.selectionSet().current(), selection.current());
    // Compares the slots by pointer, so that a record replaced by another with the same text, or a
    // changed order, would be noticed.
    for (std::uint16_t i = 1; i <= whole.count(); ++i) {
        EXPECT_EQ(s.wholeSet().slot(i), whole.slot(i)) << "whole slot " << i;
    }
    EXPECT_EQ(s.activeSet(), active);
    EXPECT_FALSE(s.modified());
    expectDisplayUntouched(t);
    // Also covers a deletion answered with No, which must not leave the busy cursor behind.
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    // A case without a text expects silence, so a message box of any kind is a failure.
    if (c.text == nullptr) {
        EXPECT_TRUE(t.platform.shownMessages().empty());
    }
}

// Running into a rule gives an information box, lack of memory an exclamation box, and both heap
// cases share one text. For the deletions answered No, the message is the question itself, and it
// names the active set. The last two cases have nothing to act on and end without a word.
INSTANTIATE_TEST_SUITE_P(
    Operations, RefusalTest,
    testing::Values(
        RefusalCase{"NewRecordInSelection", selectionActive, tryNewRecord,
                    "In die Selektionsmenge kann kein\rneuer Datensatz aufgenommen werden!",
                    "..neuen Datensatz aufnehmen..", kInfoOk, MessageResult::Ok},
        RefusalCase{"NewRecordAt250", wholeSetFull, tryNewRecord,
                    "Sie haben die Obergrenze an\rDatens\xE4"
                    "tzen (250) erreicht.\r"
                    "Keine weiteren Eingaben m\xF6"
                    "glich!",
                    "..neuen Datensatz aufnehmen..", kInfoOk, MessageResult::Ok},
        RefusalCase{"NewRecordWithoutHeap", heapBelowReserve, tryNewRecord,
                    "Nicht gen\xFC"
                    "gend Speicher verf\xFC"
                    "gbar!",
                    "..neuen Datensatz aufnehmen..", kExclamationOk, MessageResult::Ok},
        RefusalCase{"NewRecordWithoutBlock", largestBlockTooSmall, tryNewRecord,
                    "Nicht gen\xFC"
                    "gend Speicher verf\xFC"
                    "gbar!",
                    "..neuen Datensatz aufnehmen..", kExclamationOk, MessageResult::Ok},
        RefusalCase{"DeleteInEmptySet", emptyStore, deleteRecord,
                    "Im Datenbestand sind keine\rDatens\xE4"
                    "tze vorhanden.\r"
                    "Daher kein L\xF6"
                    "schen m\xF6"
                    "glich!",
                    "..Datensatz l\xF6"
                    "schen..",
                    kInfoOk, MessageResult::Ok},
        RefusalCase{"DeleteAnsweredNo", someRecords, deleteRecord,
                    "Wollen Sie den aktuellen Datensatz\rin der Gesamtmenge wirklich l\xF6"
                    "schen?",
                    "..aktuellen Datensatz l\xF6"
                    "schen..",
                    kQuestionYesNo, MessageResult::No},
        RefusalCase{"DeleteInSelectionAnsweredNo", selectionActive, deleteRecord,
                    "Wollen Sie den aktuellen Datensatz\rin der Selektionsmenge wirklich l\xF6"
                    "schen?",
                    "..aktuellen Datensatz l\xF6"
                    "schen..",
                    kQuestionYesNo, MessageResult::No},
        RefusalCase{"DirectSelectionInSelection", selectionActive, selectDirectly,
                    "Direktes Selektieren von ein-\rzelnen Datens\xE4"
                    "tzen ist in der\r"
                    "Selektionsmenge nicht m\xF6"
                    "glich!",
                    "..Datensatz selektieren..", kInfoOk, MessageResult::Ok},
        RefusalCase{"DirectSelectionAt250", selectionFull, selectDirectly,
                    "Sie haben die Obergrenze an\rDatens\xE4"
                    "tzen erreicht. Kein\r"
                    "weiteres Selektieren m\xF6"
                    "glich!",
                    "..Datensatz selektieren..", kInfoOk, MessageResult::Ok},
        RefusalCase{"DirectSelectionInEmptyStore", emptyStore, selectDirectly, nullptr, "", kInfoOk,
                    MessageResult::Ok},
        RefusalCase{"SwitchSetWithEmptySelection", someRecords, switchSet, nullptr, "", kInfoOk,
                    MessageResult::Ok}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rezepta::test
