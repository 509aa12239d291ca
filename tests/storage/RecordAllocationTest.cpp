// Counts the allocations of Load and Save: a store of n records holds n
// blocks of 900 bytes and nothing else per record. Its own test program,
// because it replaces the global allocation functions.

#include <gtest/gtest.h>

#include <string>

#include "app/DialogCommands.h"
#include "storage/DataFile.h"
#include "storage/StorageTestSupport.h"
#include "support/CountingAllocator.h"

namespace rezepta::test {
namespace {

// Allocations of exactly kRecordSize bytes are counted apart from the rest, so a block per record
// can be told from fixed overhead.
struct RecordAllocations {
    std::size_t recordBlocks = 0;
    std::size_t others = 0;
};

template <typename Operation>
RecordAllocations countAllocations(Operation operation) {
    // The counter lives just around the operation, so files, sample records and dialog answers
    // prepared beforehand stay out of the figures.
    const AllocationCounter counter(kRecordSize);
    operation();
    const AllocationCount count = counter.count();
    return {count.ofSize, count.total - count.ofSize};
}

RecordAllocations countLoad(TestWorkspace& t, int records) {
    const std::string path = t.dir.file("viele.rzm");
    writeFileBytes(path, dataFileBytes("MT", static_cast<std::uint16_t>(records),
                                       sampleRecords(records, "Rezept")));
    t.dialogs.answerFile(FileDialogForm::Open, path);
    const RecordAllocations count = countAllocations([&] { loadCommand(t.ws); });
    // Without this check a load that stopped early would pass as a cheap one.
    EXPECT_EQ(t.store().wholeSet().count(), records);
    return count;
}

RecordAllocations countSave(TestWorkspace& t) {
    t.dialogs.answerFile(FileDialogForm::Save, t.dir.file("kopie.rzm"));
    // The outcome is checked inside the counted operation, so anything that check allocates is
    // part of the figures.
    return countAllocations([&] { EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written); });
}

TEST(RecordAllocationTest, ALoadedRecordCostsOneBlockOf900Bytes) {
    TestWorkspace few;
    TestWorkspace full;

    const RecordAllocations ten = countLoad(few, 10);
    const RecordAllocations many = countLoad(full, 250);

    EXPECT_EQ(ten.recordBlocks, 10u);
    EXPECT_EQ(many.recordBlocks, 250u);
    // The fixed overhead may be of any size but must not grow: one extra allocation per record
    // would make a difference of 240 here.
    EXPECT_EQ(many.others, ten.others);
}

TEST(RecordAllocationTest, SavingAllocatesNothingPerRecord) {
    TestWorkspace few;
    TestWorkspace full;
    few.addRecords(10);
    full.addRecords(250);

    const RecordAllocations ten = countSave(few);
    const RecordAllocations many = countSave(full);

    EXPECT_EQ(ten.recordBlocks, 0u);
    EXPECT_EQ(many.recordBlocks, 0u);
    // Allocations are counted, not bytes, so a single buffer for the whole file costs the same for
    // 10 records as for 250.
    EXPECT_EQ(many.others, ten.others);
}

}  // namespace
}  // namespace rezepta::test
