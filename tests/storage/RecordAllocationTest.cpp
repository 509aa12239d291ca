// Counts the allocations of Load and Save: a store of n records holds n
// blocks of 900 bytes and nothing else per record. Its own test program,
// because it replaces the global allocation functions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "storage/DataFile.h"
#include "storage/StorageTestSupport.h"

namespace {

struct AllocationCount {
    std::size_t recordBlocks = 0;
    std::size_t others = 0;
};

bool recording = false;
AllocationCount counted;

void* allocate(std::size_t size) noexcept {
    if (recording) {
        ++(size == rezepta::kRecordSize ? counted.recordBlocks : counted.others);
    }
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace rezepta::test {
namespace {

template <typename Operation>
AllocationCount countAllocations(Operation operation) {
    counted = {};
    recording = true;
    operation();
    recording = false;
    return counted;
}

AllocationCount countLoad(TestWorkspace& t, int records) {
    const std::string path = t.dir.file("viele.rzm");
    writeFileBytes(path, dataFileBytes("MT", static_cast<std::uint16_t>(records),
                                       sampleRecords(records, "Rezept")));
    t.dialogs.answerFile(FileDialogForm::Open, path);
    const AllocationCount count = countAllocations([&] { loadDataFile(t.ws); });
    EXPECT_EQ(t.store().wholeSet.count(), records);
    return count;
}

AllocationCount countSave(TestWorkspace& t) {
    t.dialogs.answerFile(FileDialogForm::Save, t.dir.file("kopie.rzm"));
    return countAllocations([&] { EXPECT_EQ(saveDataFile(t.ws), SaveOutcome::Written); });
}

TEST(RecordAllocationTest, ALoadedRecordCostsOneBlockOf900Bytes) {
    TestWorkspace few;
    TestWorkspace full;

    const AllocationCount ten = countLoad(few, 10);
    const AllocationCount many = countLoad(full, 250);

    EXPECT_EQ(ten.recordBlocks, 10u);
    EXPECT_EQ(many.recordBlocks, 250u);
    EXPECT_EQ(many.others, ten.others);
}

TEST(RecordAllocationTest, SavingAllocatesNothingPerRecord) {
    TestWorkspace few;
    TestWorkspace full;
    few.addRecords(10);
    full.addRecords(250);

    const AllocationCount ten = countSave(few);
    const AllocationCount many = countSave(full);

    EXPECT_EQ(ten.recordBlocks, 0u);
    EXPECT_EQ(many.recordBlocks, 0u);
    EXPECT_EQ(many.others, ten.others);
}

}  // namespace
}  // namespace rezepta::test
