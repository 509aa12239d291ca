/*
 * Tests the store beneath the commands: what it draws, how records keep their lines in slots of
 * fixed size, when memory allows another record, and how the sets behave when records are deleted
 * and added again. Most tests go through a TestWorkspace and read the result from its display or
 * from the sets; the two on line lengths use a bare Record. Activating a set draws nothing by
 * itself here, so the tests call showCurrentRecord and updateSetName before they read the display.
 */
#include "records/RecordStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

TEST(RecordStoreTest, EmptyStoreShowsEmptyLinesAndZeroCounter) {
    TestWorkspace t;
    // Leaves old text behind, so that the loop proves the lines are cleared and not merely skipped
    // when there is no record.
    t.display.setLineText(3, "alt");
    t.store().showCurrentRecord();
    t.store().updateSetName();
    EXPECT_EQ(t.display.counterLine, "0/0 (0)");
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    for (int n = 1; n <= kLineCount; ++n) {
        EXPECT_EQ(t.display.lineText(n), "") << "line " << n;
    }
}

TEST(RecordStoreTest, CounterLineNamesBothSets) {
    TestWorkspace t;
    t.addRecords(40);
    RecordStore& s = t.store();
    s.active().setCurrent(12);
    for (std::uint16_t i : {1, 2, 3}) {
        s.addToSelection(i);
    }
    s.showCurrentRecord();
    EXPECT_EQ(t.display.counterLine, "12/40 (3)");
    EXPECT_EQ(t.display.lineText(1), "Rezept 12");
    // The selection was given no position, yet it shows "1/3": its first reference has made slot 1
    // current. The counts change places, with the inactive set in brackets.
    s.activate(ActiveSet::Selection);
    s.showCurrentRecord();
    s.updateSetName();
    EXPECT_EQ(t.display.counterLine, "1/3 (40)");
    EXPECT_EQ(t.display.setName, "Selektionsmenge");
}

TEST(RecordStoreTest, LineTextOutsideTheRecordIsEmpty) {
    TestWorkspace t;
    t.addRecords(1);
    // Lines run from 1 to 10 and records from 1 to the count. A number outside either range gives
    // an empty text, not a failure.
    EXPECT_EQ(t.store().lineText(1, 0), "");
    EXPECT_EQ(t.store().lineText(1, 11), "");
    EXPECT_EQ(t.store().lineText(2, 1), "");
    EXPECT_EQ(t.store().lineText(1, 1), "Rezept 1");
}

TEST(RecordStoreTest, SlotWithoutNulEndsAtTheSlotsEnd) {
    Record r;
    r.bytes.fill('x');
    EXPECT_EQ(r.line(1).size(), 71u);
    EXPECT_EQ(r.line(2).size(), 26u);
    EXPECT_EQ(r.line(10).size(), 121u);
}

TEST(RecordStoreTest, FullLengthLinesKeepTheirLastCharacter) {
    Record r;
    r.setLine(1, std::string(80, 'a'));
    r.setLine(5, std::string(120, 'b'));
    EXPECT_EQ(r.line(1), std::string(70, 'a'));
    EXPECT_EQ(r.bytes[70], '\0');
    EXPECT_EQ(r.line(5), std::string(120, 'b'));
    EXPECT_EQ(r.line(4), "");
}

struct HeapCase {
    std::uint64_t total;
    std::uint64_t largest;
    bool canAllocate;
};

class CanAllocateRecordTest : public testing::TestWithParam<HeapCase> {};

TEST_P(CanAllocateRecordTest, NeedsMoreThanTheReserve) {
    TestWorkspace t;
    t.platform.setFreeHeap({GetParam().total, GetParam().largest});
    EXPECT_EQ(t.store().canAllocateRecord(), GetParam().canAllocate);
}

// Both limits are exclusive and both must be exceeded: 80001 with 901 passes, while lowering
// either number by one is refused.
INSTANTIATE_TEST_SUITE_P(Thresholds, CanAllocateRecordTest,
                         testing::Values(HeapCase{80001, 901, true}, HeapCase{80000, 901, false},
                                         HeapCase{80001, 900, false},
                                         HeapCase{1u << 20, 1u << 20, true}));

TEST(RecordStoreTest, CaptionFramesTheFileNameOrTheVersionTag) {
    TestWorkspace t;
    t.store().setCaptionFromFileName();
    EXPECT_EQ(t.display.caption, "Kulinor's  Rezepta v1.2  -  [ZT 3/92]");
    // From here on the caption shows the file, with its full path, in place of the tag.
    t.store().rememberFile("/home/koch/menues.rzm");
    t.store().setCaptionFromFileName();
    EXPECT_EQ(t.display.caption, "Kulinor's  Rezepta v1.2  -  [/home/koch/menues.rzm]");
}

// Collects the first lines in slot order as strings of their own, so that a whole set can be
// compared in one check.
std::vector<std::string> namesOf(const RecordSet& set) {
    std::vector<std::string> names;
    for (std::uint16_t i = 1; i <= set.count(); ++i) {
        names.emplace_back(set.at(i).line(1));
    }
    return names;
}

// Deleting from the middle, appending again and filling the set to its end
// keep every record reachable and its own: the sanitizer build sees a block
// freed twice or left behind.
TEST(RecordStoreTest, DeletedRecordsLeaveRoomForNewOnes) {
    TestWorkspace t;
    RecordStore& s = t.store();
    t.addRecords(5);
    s.addToSelection(2);
    s.addToSelection(4);
    s.addToSelection(2);
    // The selection {2, 4, 2} loses both references to record 2 and keeps {4}.
    s.deleteFromWholeSet(2);
    EXPECT_EQ(namesOf(s.wholeSet()),
              (std::vector<std::string>{"Rezept 1", "Rezept 3", "Rezept 4", "Rezept 5"}));
    EXPECT_EQ(namesOf(s.selectionSet()), (std::vector<std::string>{"Rezept 4"}));
    EXPECT_EQ(s.selectionSet().current(), 1);

    // Slot 4 now holds record 5. Three records remain, so 247 new ones, numbered from 1, fill the
    // set to 250: "Neu 1" in slot 4 and "Neu 247" in the last.
    s.deleteFromWholeSet(4);
    t.addRecords(kSetCapacity - 3, "Neu");
    ASSERT_TRUE(s.wholeSet().full());
    EXPECT_EQ(s.wholeSet().at(3).line(1), "Rezept 4");
    EXPECT_EQ(s.wholeSet().at(4).line(1), "Neu 1");
    EXPECT_EQ(s.wholeSet().at(kSetCapacity).line(1), "Neu 247");

    // Empties both sets, and the store must accept records again afterwards.
    s.clear();
    EXPECT_TRUE(s.wholeSet().empty());
    EXPECT_TRUE(s.selectionSet().empty());
    t.addRecords(1, "Danach");
    EXPECT_EQ(namesOf(s.wholeSet()), (std::vector<std::string>{"Danach 1"}));
}

TEST(RecordStoreTest, OnlyACategoryCanBeAdopted) {
    TestWorkspace t;
    // In a debug build the call runs in a child process and must die there with this text; the
    // pattern is a regular expression, hence the escaped parentheses. With NDEBUG the call simply
    // runs here, so the valid number is adopted after it.
    EXPECT_DEBUG_DEATH(t.store().adoptCategory(7), "requirement failed: isCategoryNumber\\(n\\)");
    t.store().adoptCategory(6);
    EXPECT_EQ(t.store().currentCategory(), 6);
}

}  // namespace
}  // namespace rezepta::test
