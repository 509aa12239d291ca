// Each operation that touches a file runs once with no fault to count its
// reads, writes, flushes, renames and the calls that examine names (stat,
// lstat, readlink, statvfs); then once for every one of those calls with that
// call failing, and once more past the last, where nothing fails.
// Every run checks the file that was there before, the message and the store.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "records/Category.h"
#include "storage/ConfigFile.h"
#include "storage/ConfigImage.h"
#include "storage/DataFile.h"
#include "storage/StorageTestSupport.h"
#include "support/FaultyFileCalls.h"

namespace rezepta::test {
namespace {

const std::string kConfigWriteFailed = "Konfigurationsdatei kann\rnicht geschrieben werden!";

// Runs `run(calls, n)` with no fault to count the calls of `kind`, then for
// n = 1 … count + 1 with the n-th call of that kind failing; `run` states and
// checks what it expects for n (the last n fails nothing).
void sweep(FileCall kind, const std::function<void(FailingFileCalls&, int n, int count)>& run) {
    FailingFileCalls counting(kind, 0);
    run(counting, 0, -1);
    const int count = counting.count(kind);
    for (int n = 1; n <= count + 1; ++n) {
        SCOPED_TRACE(std::string(nameOf(kind)) + " " + std::to_string(n) + " of " +
                     std::to_string(count));
        FailingFileCalls calls(kind, n);
        run(calls, n, count);
        EXPECT_EQ(calls.fired(), n <= count);
    }
}

class FaultSweepTest : public testing::TestWithParam<FileCall> {};

// Save of three records over a file of two: any failure keeps the old file,
// its mode, the remembered name and `modified`, and leaves no temporary file.
// A failure to examine the target is reported before anything is written.
TEST_P(FaultSweepTest, Save) {
    sweep(GetParam(), [](FailingFileCalls& calls, int n, int count) {
        TestWorkspace t(calls);
        const std::string path = t.dir.file("alt.rzm");
        const std::string previous = dataFileBytes("MT", 2, sampleRecords(2, "Alt"));
        writeFileBytes(path, previous);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        t.store().adoptCategory(1);
        t.addRecords(3);
        t.store().rememberFile(path);
        t.store().markModified();
        t.display.caption = "vorher";
        t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel,
                                 MessageResult::Yes);
        const bool fails = n >= 1 && n <= count;
        if (fails) {
            t.platform.expectMessage(examines(GetParam()) ? kCannotWriteText : kWriteErrorText,
                                     kIoError, kExclamationOk);
        }

        const SaveOutcome outcome = saveCommand(t.ws);

        EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{"alt.rzm"});
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(t.store().fileName().view(), path);
        if (fails) {
            EXPECT_EQ(outcome, SaveOutcome::Failed);
            EXPECT_EQ(readFileBytes(path), previous);
            EXPECT_TRUE(t.store().modified());
            EXPECT_EQ(t.display.caption, "vorher");
        } else {
            EXPECT_EQ(outcome, SaveOutcome::Written);
            EXPECT_EQ(readFileBytes(path), dataFileBytes("MT", 3, recordsOf(t.store().wholeSet())));
            EXPECT_FALSE(t.store().modified());
            EXPECT_NE(t.display.caption.find(path), std::string::npos) << t.display.caption;
        }
    });
}

// Load replacing two records of category 2 with a file of three of category
// 1. The file is read as header, header again after the category switch,
// count, then one read per record.
TEST_P(FaultSweepTest, Load) {
    sweep(GetParam(), [](FailingFileCalls& calls, int n, int count) {
        TestWorkspace t(calls);
        const std::string path = t.dir.file("neu.rzm");
        const std::vector<Record> records = sampleRecords(3, "Neu");
        const std::string bytes = dataFileBytes("MT", 3, records);
        writeFileBytes(path, bytes);
        t.store().adoptCategory(2);
        t.addRecords(2, "Auflauf");
        t.store().rememberFile("vorher.rza");
        t.dialogs.answerFile(FileDialogForm::Open, path);
        const bool readFails = GetParam() == FileCall::Read && n >= 1 && n <= count;
        if (readFails && n <= 2) {
            t.platform.expectMessage(kWrongFormatText, kIoError, kExclamationOk);
        } else if (readFails) {
            t.platform.expectMessage(kReadErrorText, kIoError, kExclamationOk);
        }

        loadCommand(t.ws);

        EXPECT_EQ(readFileBytes(path), bytes);
        const RecordStore& store = t.store();
        if (readFails && n == 1) {
            EXPECT_EQ(store.currentCategory(), 2);
            EXPECT_EQ(store.wholeSet().count(), 2);
            EXPECT_EQ(store.fileName().view(), "vorher.rza");
        } else if (readFails && n == 2) {
            EXPECT_TRUE(store.wholeSet().empty());
            EXPECT_EQ(store.fileName().view(), "vorher.rza");
        } else {
            const int kept = readFails ? std::max(n - 4, 0) : 3;
            EXPECT_EQ(store.currentCategory(), 1);
            EXPECT_TRUE(sameRecords(recordsOf(store.wholeSet()),
                                    std::vector(records.begin(), records.begin() + kept)));
            EXPECT_EQ(store.wholeSet().current(), kept > 0 ? 1 : 0);
            EXPECT_EQ(store.fileName().view(), path);
            EXPECT_FALSE(store.modified());
        }
        EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    });
}

// The configuration names a file of three records and position 2: four
// reads of the configuration (magic, tag, mark, body), then the data file's
// header, count and records.
TEST_P(FaultSweepTest, StartupLoad) {
    sweep(GetParam(), [](FailingFileCalls& calls, int n, int count) {
        TestWorkspace t(calls);
        const std::string data = t.dir.file("suppen.rzs");
        const std::vector<Record> records = sampleRecords(3, "Suppe");
        writeFileBytes(data, dataFileBytes("SE", 3, records));
        ConfigImage image;
        image.category = 1;
        image.position = 2;
        image.sort.useHeapsort = 1;
        image.fileName = nameField(data);
        const std::string config = t.dir.file("Rezepta.ini");
        writeFileBytes(config, image.bytes());
        t.store().adoptCategory(5);
        const bool readFails = GetParam() == FileCall::Read && n >= 1 && n <= count;
        if (readFails && n == 5) {
            t.platform.expectMessage(kConfiguredWrongFormatText, kIoError, kExclamationOk);
        } else if (readFails && n > 5) {
            t.platform.expectMessage(kReadErrorText, kIoError, kExclamationOk);
        }

        const bool read = readConfiguration(t.ws);

        EXPECT_EQ(readFileBytes(config), image.bytes());
        const RecordStore& store = t.store();
        EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
        if (readFails && n <= 4) {
            EXPECT_FALSE(read);
            EXPECT_EQ(store.currentCategory(), 5);
            EXPECT_EQ(t.ws.sort, SortSettings{});
            return;
        }
        EXPECT_TRUE(read);
        EXPECT_EQ(t.ws.sort.useHeapsort, 1);
        if (readFails && n == 5) {
            EXPECT_TRUE(store.fileName().empty());
            EXPECT_TRUE(store.wholeSet().empty());
            EXPECT_EQ(store.wholeSet().current(), 0);
            return;
        }
        const int kept = readFails ? std::max(n - 7, 0) : 3;
        EXPECT_EQ(store.currentCategory(), 3);
        EXPECT_TRUE(sameRecords(recordsOf(store.wholeSet()),
                                std::vector(records.begin(), records.begin() + kept)));
        EXPECT_EQ(store.wholeSet().current(), std::min(kept, 2));
        EXPECT_EQ(store.fileName().view(), data);
    });
}

// Writing the configuration over an older one.
TEST_P(FaultSweepTest, ConfigurationWrite) {
    sweep(GetParam(), [](FailingFileCalls& calls, int n, int count) {
        TestWorkspace t(calls);
        const std::string config = t.dir.file("Rezepta.ini");
        ConfigImage previous;
        previous.category = 2;
        writeFileBytes(config, previous.bytes());
        t.store().adoptCategory(6);
        t.ws.print.copies = 4;
        const bool fails = n >= 1 && n <= count;
        if (fails) {
            t.platform.expectMessage(kConfigWriteFailed, "..Einstellungen sichern..",
                                     kExclamationOk);
        }

        writeConfiguration(t.ws);

        EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{"Rezepta.ini"});
        ConfigImage expected;
        expected.category = 6;
        expected.print.copies = 4;
        EXPECT_EQ(readFileBytes(config), fails ? previous.bytes() : expected.bytes());
    });
}

INSTANTIATE_TEST_SUITE_P(Calls, FaultSweepTest, testing::ValuesIn(kFileCalls),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// After a crash right behind the rename only flushed data survives: the
// files that Save and the configuration write put in place must be whole.
TEST(UnflushedDataTest, SavedFilesAreWholeAfterACrashBehindTheRename) {
    UnflushedDataLost calls;
    TestWorkspace t(calls);
    const std::string path = t.dir.file("neu.rzm");
    t.store().adoptCategory(1);
    t.addRecords(3);
    t.store().rememberFile(path);
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel,
                             MessageResult::Yes);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);
    writeConfiguration(t.ws);

    EXPECT_EQ(readFileBytes(path), dataFileBytes("MT", 3, recordsOf(t.store().wholeSet())));
    ConfigImage expected;
    expected.position = 1;
    expected.fileName = nameField(path);
    EXPECT_EQ(readFileBytes(t.dir.file("Rezepta.ini")), expected.bytes());
}

}  // namespace
}  // namespace rezepta::test
