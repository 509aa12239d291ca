/*
 * Drives the line editing of a record on a workspace of ten records, with the fifth one on
 * display. Typed text first lives in the display alone and reaches the record when its line is
 * confirmed, so the tests type, call an editing step and compare the record, the modified flag and
 * the focus. Focus 0 means that no line has it, 1 to 10 name a line. The fetch tests follow a
 * separate index, which walks through neighbouring records while the current record stays where it
 * is.
 */
#include "app/FieldEditing.h"

#include <gtest/gtest.h>

#include "records/RecordOperations.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

class FieldEditingTest : public testing::Test {
protected:
    FieldEditingTest() : editing(t.store()) {
        t.addRecords(10);
        show(5);
    }

    // Moving the position and filling the display are two steps, and tests that read lineText()
    // depend on the second.
    void show(std::uint16_t position) {
        t.store().active().setCurrent(position);
        t.store().showCurrentRecord();
    }
    // Positions count from 1. This agrees with show() as long as the whole set is the active one.
    // The reference leads to the stored record, so setLine() on it bypasses the editing and the
    // display.
    Record& current() { return t.store().wholeSet().at(t.store().wholeSet().current()); }

    // Must stay declared before editing, because members are constructed in declaration order and
    // editing takes this workspace's store.
    TestWorkspace t;
    FieldEditing editing;
};

TEST_F(FieldEditingTest, EnterConfirmsAChangedLineAndMovesOn) {
    t.display.focusLine(4);
    t.display.type(4, "Oma Erna");
    editing.enter();
    EXPECT_EQ(current().line(4), "Oma Erna");
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(t.display.focus, 5);
}

TEST_F(FieldEditingTest, EnterOnAnUnchangedLineKeepsModified) {
    t.display.focusLine(4);
    editing.enter();
    EXPECT_EQ(current().line(4), "Zeile 4");
    EXPECT_FALSE(t.store().modified());
    EXPECT_EQ(t.display.focus, 5);
}

TEST_F(FieldEditingTest, EnterInLineTenLeavesTheLinesThenMakesANewRecord) {
    t.display.focusLine(10);
    editing.enter();
    EXPECT_EQ(t.display.focus, 0);
    EXPECT_EQ(t.store().wholeSet().count(), 10);
    editing.enter();
    EXPECT_EQ(t.store().wholeSet().count(), 11);
    EXPECT_EQ(t.store().wholeSet().current(), 11);
    EXPECT_EQ(t.display.focus, 1);
}

TEST_F(FieldEditingTest, AConfirmedLineIsStoredWholeAtFullLength) {
    const std::string full(70, 'x');
    // The text goes straight into the record, then to the display, and Enter carries it back, so a
    // cut on either way would show up as a shorter line.
    current().setLine(1, full);
    t.store().showCurrentRecord();
    t.display.focusLine(1);
    editing.enter();
    EXPECT_EQ(current().line(1), full);
}

TEST_F(FieldEditingTest, ShiftEnterMovesBackOrStartsEditing) {
    t.display.focusLine(1);
    editing.previousLine();
    EXPECT_EQ(t.display.focus, 1);
    t.display.focusLine(6);
    editing.previousLine();
    EXPECT_EQ(t.display.focus, 5);
    t.display.focusMainWindow();
    editing.previousLine();
    EXPECT_EQ(t.display.focus, 1);
}

TEST_F(FieldEditingTest, EscapeDiscardsUnconfirmedTypingInAllLines) {
    t.display.focusLine(1);
    t.display.type(1, "getippt");
    t.display.type(kLineCount, "auch getippt");
    editing.down();
    EXPECT_EQ(t.display.focus, 2);
    editing.escape();
    EXPECT_EQ(t.display.lineText(1), "Rezept 5");
    EXPECT_EQ(t.display.lineText(kLineCount), "Zeile 10");
    EXPECT_EQ(t.display.focus, 0);
    EXPECT_FALSE(t.store().modified());
}

TEST_F(FieldEditingTest, UpInLineOneStepsToThePreviousRecordKeepingTheFocus) {
    show(7);
    t.display.focusLine(1);
    editing.up();
    EXPECT_EQ(t.store().wholeSet().current(), 6);
    EXPECT_EQ(t.display.lineText(1), "Rezept 6");
    EXPECT_EQ(t.display.focus, 1);
}

// There is no record before the first, so the display is not filled again and the typed text
// survives.
TEST_F(FieldEditingTest, UpOnTheFirstRecordKeepsTheTyping) {
    show(1);
    t.display.focusLine(1);
    t.display.type(1, "getippt");
    editing.up();
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    EXPECT_EQ(t.display.lineText(1), "getippt");
}

TEST_F(FieldEditingTest, DownInLineNineMovesToLineTen) {
    t.display.focusLine(9);
    editing.down();
    EXPECT_EQ(t.store().wholeSet().current(), 5);
    EXPECT_EQ(t.display.focus, 10);
}

TEST_F(FieldEditingTest, DownInLineTenStepsToTheNextRecord) {
    t.display.focusLine(10);
    editing.down();
    EXPECT_EQ(t.store().wholeSet().current(), 6);
    EXPECT_EQ(t.display.focus, 10);
}

TEST_F(FieldEditingTest, FetchedNeighbourLineIsStoredAsAChange) {
    // The hex escape ends at the h, which is no hex digit, so \xFC is one byte.
    t.store().wholeSet().at(3).setLine(3, "Rinderbr\xFChe");
    t.display.focusLine(3);
    // Starting from record 5, the two calls reach record 4 and then record 3. They change the
    // display only; Enter stores the text and sets the index back to 5.
    editing.fetchPrevious();
    editing.fetchPrevious();
    EXPECT_EQ(t.display.lineText(3), "Rinderbr\xFChe");
    editing.enter();
    EXPECT_EQ(current().line(3), "Rinderbr\xFChe");
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(t.display.focus, 4);
    EXPECT_EQ(editing.neighbourIndex(), 5);
}

// Two fetches take the index from 5 to 3. Showing record 6 sets it to 6, so the next fetch brings
// the line of record 5 and not of record 2.
TEST_F(FieldEditingTest, ShowingARecordStartsTheFetchAgainFromIt) {
    t.display.focusLine(1);
    editing.fetchPrevious();
    editing.fetchPrevious();
    EXPECT_EQ(editing.neighbourIndex(), 3);
    nextRecord(t.store());
    EXPECT_EQ(editing.neighbourIndex(), 6);
    t.display.focusLine(1);
    editing.fetchPrevious();
    EXPECT_EQ(t.display.lineText(1), "Rezept 5");
}

TEST_F(FieldEditingTest, LeavingTheLineStartsTheFetchAgainFromTheRecord) {
    const struct {
        const char* name;
        void (FieldEditing::*leave)();
    } moves[] = {
        {"Enter", &FieldEditing::enter},
        {"ShiftEnter", &FieldEditing::previousLine},
        {"Escape", &FieldEditing::escape},
    };
    for (const auto& move : moves) {
        t.display.focusLine(3);
        editing.fetchPrevious();
        // All moves share one fixture, so a move that failed to reset the index to 5 would make
        // the next round stop here.
        ASSERT_EQ(editing.neighbourIndex(), 4) << move.name;
        (editing.*move.leave)();
        EXPECT_EQ(editing.neighbourIndex(), 5) << move.name;
    }
}

TEST_F(FieldEditingTest, FetchWalksThroughTheSetAndStopsAtItsEnds) {
    const std::vector<std::string> names{"Erster", "Zweiter", "Dritter"};
    TestWorkspace w;
    for (const std::string& n : names) {
        w.addRecord({n});
    }
    FieldEditing e(w.store());
    w.store().active().setCurrent(2);
    w.store().showCurrentRecord();
    w.display.focusLine(1);
    e.fetchPrevious();
    EXPECT_EQ(w.display.lineText(1), "Erster");
    e.fetchPrevious();
    EXPECT_EQ(w.display.lineText(1), "Erster");
    e.fetchNext();
    // Two steps lead from record 1 over 2 to 3. Had the second fetchPrevious() pushed the index
    // below 1, they would end at "Zweiter".
    e.fetchNext();
    EXPECT_EQ(w.display.lineText(1), "Dritter");
    e.fetchNext();
    EXPECT_EQ(w.display.lineText(1), "Dritter");
    EXPECT_EQ(w.store().wholeSet().current(), 2);
}

TEST_F(FieldEditingTest, FetchWithoutAFocusedLineDoesNothing) {
    editing.fetchPrevious();
    EXPECT_EQ(t.display.lineText(1), "Rezept 5");
    EXPECT_EQ(editing.neighbourIndex(), 5);
}

TEST_F(FieldEditingTest, CtrlEnterConfirmsThenMakesANewRecord) {
    t.display.focusLine(2);
    t.display.type(2, "6 Personen");
    editing.confirmAndNew();
    // Addressed by position, because current() already means the new record 11 here.
    EXPECT_EQ(t.store().wholeSet().at(5).line(2), "6 Personen");
    EXPECT_EQ(t.store().wholeSet().count(), 11);
    EXPECT_EQ(t.display.focus, 1);
}

TEST_F(FieldEditingTest, EnterInTheSelectionChangesTheSameRecord) {
    RecordStore& s = t.store();
    // The selection's only entry is record 3 of the whole set, so an edit made there must be
    // readable in the whole set at position 3.
    s.addToSelection(3);
    s.activate(ActiveSet::Selection);
    s.showCurrentRecord();
    t.display.focusLine(1);
    t.display.type(1, "Neu");
    editing.enter();
    EXPECT_EQ(s.wholeSet().at(3).line(1), "Neu");
}

// With no record and no focused line, Enter creates record 1 and puts the focus in its first line.
TEST_F(FieldEditingTest, EnterWithoutRecordsMakesTheFirstRecord) {
    TestWorkspace w;
    FieldEditing e(w.store());
    w.store().showCurrentRecord();
    e.enter();
    EXPECT_EQ(w.store().wholeSet().count(), 1);
    EXPECT_EQ(w.display.focus, 1);
}

TEST_F(FieldEditingTest, UndoTakesBackTheLastChangeOfTheFocusedLine) {
    t.display.focusLine(2);
    t.display.type(2, "falsch");
    editing.undo();
    EXPECT_EQ(t.display.lineText(2), "Zeile 2");
}

}  // namespace
}  // namespace rezepta::test
