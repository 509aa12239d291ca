// The recovery copy over the real files of a scratch state directory: when it
// is written, what it holds, when it goes, and what the next start offers.

#include "app/RecoveryCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "storage/RecoveryFile.h"
#include "storage/StorageTestSupport.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kRestoreCaption = "..Datenbestand wiederherstellen..";

std::string restoreText(const std::string& name) {
    return "Es gibt eine Sicherungskopie nicht\rgespeicherter \xC4nderungen an\r" + name +
           ".\rSoll sie wiederhergestellt werden?";
}

std::optional<RecoveryContent> readCopy(const fs::path& path) {
    if (!fs::exists(path)) {
        return std::nullopt;
    }
    const std::string bytes = readFileBytes(path.string());
    return decodeRecovery(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

// Sets the time a file was last written, `offset` from now.
void touch(const std::string& path, std::chrono::seconds offset) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {now, {now.tv_sec + offset.count(), now.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class RecoveryCopyTest : public testing::Test {
protected:
    RecoveryCopyTest() {
        t.platform.setUserStateDirectory(t.dir.file("state"));
        data = t.dir.file("suppen.rzs");
        writeFileBytes(data, dataFileBytes("SE", 1, sampleRecords(1, "Alt")));
        t.store().adoptCategory(3);
        t.store().rememberFile(data);
    }

    // The copy of this test's process.
    fs::path ownCopy() const {
        return fs::path(t.dir.file("state")) / "rezepta" /
               ("sicherung-" + std::to_string(::getpid()) + ".rzr");
    }

    // A copy that a program of process `id` left, holding `records` for `dataFile`.
    std::string leftCopy(std::uint64_t id, const std::vector<Record>& records,
                         const std::string& dataFile) {
        fs::create_directories(t.dir.path() / "state" / "rezepta");
        RecoveryContent content;
        content.category = 3;
        content.records = records;
        content.dataFile.assign(dataFile);
        const std::vector<std::byte> bytes = encodeRecovery(content);
        const std::string path =
            t.dir.file("state/rezepta/sicherung-" + std::to_string(id) + ".rzr");
        writeFileBytes(path,
                       std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return path;
    }

    TestWorkspace t;
    std::string data;
    const std::chrono::steady_clock::time_point t0{};
};

// No process has this id: pid_max is far lower.
constexpr std::uint64_t kEndedProgram = 999'999'999;

TEST_F(RecoveryCopyTest, IsWrittenAFewSecondsAfterTheLastChange) {
    RecoveryCopy copy(t.ws);
    EXPECT_EQ(copy.path().bytes, ownCopy().string());
    t.addRecords(2, "Suppe");
    copy.tick(t0);
    EXPECT_FALSE(fs::exists(ownCopy())) << "nothing is unsaved yet";

    t.store().markModified();
    copy.tick(t0 + 1s);
    copy.tick(t0 + 3s);
    EXPECT_FALSE(fs::exists(ownCopy())) << "written before the records were quiet";
    copy.tick(t0 + 4s);
    std::optional<RecoveryContent> content = readCopy(ownCopy());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->category, 3);
    EXPECT_EQ(content->dataFile.view(), data);
    EXPECT_TRUE(sameRecords(content->records, recordsOf(t.store().wholeSet())));
    EXPECT_EQ(fs::status(ownCopy().parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);

    t.store().active().at(2).setLine(1, "Kartoffelsuppe");
    copy.tick(t0 + 5s);
    copy.tick(t0 + 7s);
    EXPECT_EQ(readCopy(ownCopy())->records.at(1).line(1), "Suppe 2") << "written too early";
    copy.tick(t0 + 8s);
    EXPECT_EQ(readCopy(ownCopy())->records.at(1).line(1), "Kartoffelsuppe");

    t.store().markSaved();  // as a save leaves it
    copy.tick(t0 + 9s);
    EXPECT_FALSE(fs::exists(ownCopy()));
}

TEST_F(RecoveryCopyTest, WriteNowWritesAtOnceOnlyWhatIsUnsaved) {
    RecoveryCopy copy(t.ws);
    t.addRecords(1);
    copy.writeNow();
    EXPECT_FALSE(fs::exists(ownCopy()));
    t.store().markModified();
    copy.writeNow();
    ASSERT_TRUE(readCopy(ownCopy()));
    copy.remove();
    EXPECT_FALSE(fs::exists(ownCopy()));

    // Records the user chose not to save are gone from the store, and the
    // copy with them.
    copy.writeNow();
    t.store().clear();
    copy.tick(t0);
    EXPECT_FALSE(fs::exists(ownCopy()));
}

TEST_F(RecoveryCopyTest, JaRestoresTheNewestCopyOfAnEndedProgram) {
    touch(data, -60s);
    const std::vector<Record> older = sampleRecords(2, "\xC4lter");
    const std::string olderCopy = leftCopy(kEndedProgram - 1, older, data);
    touch(olderCopy, -30s);
    const std::vector<Record> newest = sampleRecords(3, "Neu");
    const std::string newestCopy = leftCopy(kEndedProgram, newest, data);
    // A copy of a program still running (the one that started this test) is
    // not offered.
    const std::string liveCopy =
        leftCopy(static_cast<std::uint64_t>(::getppid()), sampleRecords(1, "Lebt"), data);
    t.addRecords(1, "Geladen");
    t.platform.expectMessage(restoreText(data), kRestoreCaption, kQuestionYesNo,
                             MessageResult::Yes);

    RecoveryCopy copy(t.ws);
    copy.offerRestore();

    const RecordStore& store = t.store();
    EXPECT_TRUE(sameRecords(recordsOf(store.wholeSet()), newest));
    EXPECT_EQ(store.wholeSet().current(), 1);
    EXPECT_EQ(store.currentCategory(), 3);
    EXPECT_EQ(store.fileName().view(), data);
    EXPECT_TRUE(store.modified());
    EXPECT_TRUE(fs::exists(newestCopy)) << "kept until this run's own copy is there";
    copy.writeNow();
    EXPECT_FALSE(fs::exists(newestCopy));
    EXPECT_TRUE(sameRecords(readCopy(ownCopy())->records, newest));
    EXPECT_TRUE(fs::exists(olderCopy));
    EXPECT_TRUE(fs::exists(liveCopy));

    // Saved over the data file without a question: it was not changed.
    t.platform.expectMessage(
        "Soll der bisherige Dateiname f\xFCr die zu\rspeichernde Datei beibehalten werden?",
        "..Datenbestand speichern..", kQuestionYesNoCancel, MessageResult::Yes);
    ASSERT_EQ(saveCommand(t.ws), SaveOutcome::Written);
    copy.tick(t0);
    EXPECT_FALSE(fs::exists(ownCopy()));
}

// An earlier run may have had this process's id: its copy, once restored,
// is overwritten by this run's own and stays.
TEST_F(RecoveryCopyTest, ACopyLeftUnderThisProcessIdBecomesTheOwnCopy) {
    touch(data, -60s);
    const std::vector<Record> left = sampleRecords(3, "Neu");
    ASSERT_EQ(leftCopy(static_cast<std::uint64_t>(::getpid()), left, data), ownCopy().string());
    t.platform.expectMessage(restoreText(data), kRestoreCaption, kQuestionYesNo,
                             MessageResult::Yes);
    RecoveryCopy copy(t.ws);
    copy.offerRestore();
    t.store().active().at(1).setLine(1, "Geändert");
    copy.writeNow();
    const std::optional<RecoveryContent> content = readCopy(ownCopy());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->records.at(0).line(1), "Geändert");
}

// Once this run's copy is written, or the records saved, the restored copy's
// name is another's: a program started since with that id writes its own
// copy there.
TEST_F(RecoveryCopyTest, TheRestoredCopyIsRemovedOnlyOnce) {
    const struct {
        const char* name;
        void (*away)(RecoveryCopy&, RecordStore&);
    } cases[] = {
        {"by this run's copy", [](RecoveryCopy& copy, RecordStore&) { copy.writeNow(); }},
        {"by a save",
         [](RecoveryCopy& copy, RecordStore& store) {
             store.markSaved();
             copy.tick({});
         }},
    };
    touch(data, -60s);
    for (const auto& c : cases) {
        const std::string restored = leftCopy(kEndedProgram, sampleRecords(3, "Neu"), data);
        t.platform.expectMessage(restoreText(data), kRestoreCaption, kQuestionYesNo,
                                 MessageResult::Yes);
        RecoveryCopy copy(t.ws);
        copy.offerRestore();
        c.away(copy, t.store());
        ASSERT_FALSE(fs::exists(restored)) << c.name;
        leftCopy(kEndedProgram, sampleRecords(1, "Anderer"), data);
        t.store().active().at(1).setLine(1, "Ge\xE4ndert");
        t.store().markModified();
        copy.writeNow();
        EXPECT_TRUE(fs::exists(restored)) << c.name;
        EXPECT_EQ(readCopy(ownCopy())->records.at(0).line(1), "Ge\xE4ndert") << c.name;
        fs::remove(restored);
        fs::remove(ownCopy());
    }
}

// No copy holds more records than a set: a larger file of that name is no
// copy of this program's and is left alone, unread.
TEST_F(RecoveryCopyTest, AFileLargerThanAnyCopyIsPassedOver) {
    touch(data, -60s);
    const std::string large = leftCopy(kEndedProgram, sampleRecords(kSetCapacity + 1, "Neu"), data);
    t.addRecords(1, "Geladen");
    RecoveryCopy copy(t.ws);
    copy.offerRestore();
    EXPECT_EQ(t.store().wholeSet().count(), 1);
    EXPECT_FALSE(t.store().modified());
    EXPECT_TRUE(fs::exists(large));
}

TEST_F(RecoveryCopyTest, NeinRemovesTheCopyAndKeepsTheLoadedRecords) {
    touch(data, -60s);
    const std::string left = leftCopy(kEndedProgram, sampleRecords(2, "Neu"), "");
    t.addRecords(1, "Geladen");
    t.platform.expectMessage(restoreText("neuen Datens\xE4tzen"), kRestoreCaption, kQuestionYesNo,
                             MessageResult::No);

    RecoveryCopy copy(t.ws);
    copy.offerRestore();

    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(t.store().wholeSet().count(), 1);
    EXPECT_EQ(t.store().wholeSet().at(1).line(1), "Geladen 1");
    EXPECT_FALSE(t.store().modified());
}

TEST_F(RecoveryCopyTest, ACopyOlderThanItsDataFileIsRemovedWithoutAQuestion) {
    const std::string left = leftCopy(kEndedProgram, sampleRecords(2, "Alt"), data);
    touch(left, -60s);
    RecoveryCopy copy(t.ws);
    copy.offerRestore();
    EXPECT_FALSE(fs::exists(left));
}

TEST_F(RecoveryCopyTest, ControlCharactersInTheNameAreShownEscaped) {
    const std::string odd = t.dir.file("a\x1b[2Jb\rc.rzs");
    const std::string left = leftCopy(kEndedProgram, sampleRecords(1, "Neu"), odd);
    t.platform.expectMessage(restoreText(t.dir.file("a\\x1b[2Jb\\x0dc.rzs")), kRestoreCaption,
                             kQuestionYesNo, MessageResult::No);
    RecoveryCopy copy(t.ws);
    copy.offerRestore();
}

}  // namespace
}  // namespace rezepta::test
