// Save over the file the records came from: it asks when another program has
// written that file since it was loaded or last saved, and when the file was
// loaded only in part. Two real processes saving one file at once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/DialogCommands.h"
#include "base/ComposedPlatform.h"
#include "platform/PosixPlatform.h"
#include "storage/StorageTestSupport.h"
#include "support/RecordingDisplay.h"
#include "support/ScriptedDialogs.h"

namespace rezepta::test {
namespace {

namespace fs = std::filesystem;

const std::string kChangedText =
    "Die Datei wurde inzwischen von einem\randeren Programm ge\xE4ndert.\rSoll sie trotzdem "
    "\374berschrieben werden?";
const std::string kPartlyLoadedText =
    "Die Datei wurde nur zum Teil geladen.\rSoll sie trotzdem mit den geladenen\rDatens\xE4tzen "
    "\374berschrieben werden?";

// Another program's save: a new file put in place of the old one.
void replaceFromOutside(const std::string& path, const std::string& bytes) {
    writeFileBytes(path + ".anderes", bytes);
    fs::rename(path + ".anderes", path);
}

// Another program's write into the file itself, of the same size, a second
// later than the file's time.
void rewriteInPlace(const std::string& path) {
    std::string bytes = readFileBytes(path);
    bytes.back() ^= 1;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    writeFileBytes(path, bytes);
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Loads `path` through the Load dialog and changes record 1.
void loadAndEdit(TestWorkspace& t, const std::string& path) {
    t.dialogs.answerFile(FileDialogForm::Open, path);
    loadCommand(t.ws);
    ASSERT_FALSE(t.store().wholeSet().empty());
    t.store().wholeSet().at(1).setLine(2, "hier ge\xE4ndert");
    t.store().markModified();
}

void expectKeepName(TestWorkspace& t, MessageResult answer = MessageResult::Yes) {
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel, answer);
}

struct OutsideCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& theirs)> change;
    bool asked;
};

void PrintTo(const OutsideCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedFromOutsideTest : public testing::TestWithParam<OutsideCase> {};

TEST_P(ChangedFromOutsideTest, SaveAsksBeforeOverwritingAndNeinKeepsTheirFile) {
    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        const OutsideCase& c = GetParam();
        SCOPED_TRACE(answer == MessageResult::Yes ? "Ja" : "Nein");
        TestWorkspace t;
        const std::string path = t.dir.file("suppen.rzs");
        writeFileBytes(path, dataFileBytes("SE", 2, sampleRecords(2, "Alt")));
        ASSERT_NO_FATAL_FAILURE(loadAndEdit(t, path));
        expectKeepName(t);
        const std::string theirs = dataFileBytes("SE", 3, sampleRecords(3, "Fremd"));
        c.change(path, theirs);
        const std::string before = readFileBytes(path);
        if (c.asked) {
            t.platform.expectMessage(kChangedText, kSaveCaptionText, kQuestionYesNoDefaultNo,
                                     answer);
        }
        const std::string caption = t.display.caption;

        const SaveOutcome outcome = saveCommand(t.ws);

        const std::string ours = dataFileBytes("SE", 2, recordsOf(t.store().wholeSet()));
        if (c.asked && answer == MessageResult::No) {
            EXPECT_EQ(outcome, SaveOutcome::Cancelled);
            EXPECT_EQ(readFileBytes(path), before);
            EXPECT_TRUE(t.store().modified());
            EXPECT_EQ(t.display.caption, caption);
        } else {
            EXPECT_EQ(outcome, SaveOutcome::Written);
            EXPECT_EQ(readFileBytes(path), ours);
            EXPECT_FALSE(t.store().modified());
        }
        EXPECT_EQ(t.store().fileName().view(), path);
        EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{"suppen.rzs"});
        EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedFromOutsideTest,
    testing::Values(
        OutsideCase{"Untouched", [](const std::string&, const std::string&) {}, false},
        OutsideCase{"ReplacedByAnotherSave", replaceFromOutside, true},
        OutsideCase{"RewrittenInPlace",
                    [](const std::string& path, const std::string&) { rewriteInPlace(path); },
                    true},
        OutsideCase{"Removed",
                    [](const std::string& path, const std::string&) { fs::remove(path); }, false}),
    [](const testing::TestParamInfo<OutsideCase>& info) { return info.param.name; });

// The program's own saves leave nothing to ask about: a second Save, and a
// Save after a Save under another name, go through without a question.
TEST(ChangedFromOutsideTest, OwnSavesAreNotMistakenForAnotherProgram) {
    TestWorkspace t;
    const std::string path = t.dir.file("suppen.rzs");
    writeFileBytes(path, dataFileBytes("SE", 2, sampleRecords(2, "Alt")));
    ASSERT_NO_FATAL_FAILURE(loadAndEdit(t, path));
    for (int round = 0; round < 4; ++round) {
        t.store().wholeSet().at(1).setLine(3, "Runde " + std::to_string(round));
        expectKeepName(t);
        ASSERT_EQ(saveCommand(t.ws), SaveOutcome::Written);
    }

    // Saved elsewhere, then changed outside: the new file is the one watched.
    const std::string other = t.dir.file("kopie.rzs");
    expectKeepName(t, MessageResult::No);
    t.dialogs.answerFile(FileDialogForm::Save, other);
    ASSERT_EQ(saveCommand(t.ws), SaveOutcome::Written);
    replaceFromOutside(other, "fremd");
    expectKeepName(t);
    t.platform.expectMessage(kChangedText, kSaveCaptionText, kQuestionYesNoDefaultNo,
                             MessageResult::No);
    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Cancelled);
    EXPECT_EQ(readFileBytes(other), "fremd");
}

// "Ja" at the save question of a category switch, then "Nein" to overwriting
// the changed file: nothing was saved, so the switch stops and the records
// stay.
TEST(ChangedFromOutsideTest, NeinDuringACategorySwitchKeepsTheRecords) {
    TestWorkspace t;
    const std::string path = t.dir.file("suppen.rzs");
    writeFileBytes(path, dataFileBytes("SE", 2, sampleRecords(2, "Alt")));
    ASSERT_NO_FATAL_FAILURE(loadAndEdit(t, path));
    replaceFromOutside(path, "fremd");
    t.platform.expectMessage(switchQuestion("Gesamtmenge"), kSwitchCaption, kStopYesNoCancel,
                             MessageResult::Yes);
    expectKeepName(t);
    t.platform.expectMessage(kChangedText, kSaveCaptionText, kQuestionYesNoDefaultNo,
                             MessageResult::No);

    const int previous = t.store().currentCategory();
    t.store().adoptCategory(5);
    EXPECT_TRUE(switchCategory(t.ws, previous, SwitchMode::Interactive, saveBeforeSwitch(t.ws)));

    EXPECT_EQ(t.store().currentCategory(), 3);
    EXPECT_EQ(t.store().wholeSet().count(), 2);
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(readFileBytes(path), "fremd");
}

struct PartialCase {
    const char* name;
    std::uint16_t headerCount;
    int recordsInFile;
    const char* message;  // what the load says, or nullptr
    int loaded;
    bool partial;
};

void PrintTo(const PartialCase& c, std::ostream* os) {
    *os << c.name;
}

class PartlyLoadedTest : public testing::TestWithParam<PartialCase> {};

// A file loaded only in part: Save over it asks, "Nein" being the default;
// "Nein" leaves the file whole, "Ja" writes what was loaded.
TEST_P(PartlyLoadedTest, SaveOverItAsksFirst) {
    const PartialCase& c = GetParam();
    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        SCOPED_TRACE(answer == MessageResult::Yes ? "Ja" : "Nein");
        TestWorkspace t;
        const std::string path = t.dir.file("kuchen.rzk");
        const std::string original =
            dataFileBytes("KG", c.headerCount, sampleRecords(c.recordsInFile, "Kuchen"));
        writeFileBytes(path, original);
        if (c.message != nullptr) {
            t.platform.expectMessage(c.message,
                                     c.message == kReadErrorText ? kIoError : kLoadCaptionText,
                                     c.message == kReadErrorText ? kExclamationOk : kInfoOk);
        }
        ASSERT_NO_FATAL_FAILURE(loadAndEdit(t, path));
        ASSERT_EQ(t.store().wholeSet().count(), c.loaded);
        expectKeepName(t);
        if (c.partial) {
            t.platform.expectMessage(kPartlyLoadedText, kSaveCaptionText, kQuestionYesNoDefaultNo,
                                     answer);
        }

        const SaveOutcome outcome = saveCommand(t.ws);

        const bool kept = c.partial && answer == MessageResult::No;
        EXPECT_EQ(outcome, kept ? SaveOutcome::Cancelled : SaveOutcome::Written);
        EXPECT_EQ(readFileBytes(path),
                  kept ? original : dataFileBytes("KG", c.loaded, recordsOf(t.store().wholeSet())));
        EXPECT_EQ(t.store().modified(), kept);
        EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, PartlyLoadedTest,
    testing::Values(PartialCase{"Whole", 16, 16, nullptr, 16, false},
                    PartialCase{"ShorterThanItsCount", 16, 3, kReadErrorText.c_str(), 3, true},
                    PartialCase{"MoreThanTheSetHolds", 260, 260, kLoadCapacityText.c_str(), 250,
                                true}),
    [](const testing::TestParamInfo<PartialCase>& info) { return info.param.name; });

// Saved under another name, a partly loaded set asks nothing; the new file is
// whole, and Save over it asks nothing afterwards either.
TEST(PartlyLoadedTest, SavingUnderAnotherNameAsksNothing) {
    TestWorkspace t;
    const std::string path = t.dir.file("kuchen.rzk");
    writeFileBytes(path, dataFileBytes("KG", 16, sampleRecords(3, "Kuchen")));
    t.platform.expectMessage(kReadErrorText, kIoError, kExclamationOk);
    ASSERT_NO_FATAL_FAILURE(loadAndEdit(t, path));
    expectKeepName(t, MessageResult::No);
    t.dialogs.answerFile(FileDialogForm::Save, t.dir.file("rest.rzk"));
    ASSERT_EQ(saveCommand(t.ws), SaveOutcome::Written);
    expectKeepName(t);
    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);
}

// --- Two programs on one file -------------------------------------------

// Answers every message box: "Ja" to keep the name, `overwrite` to the
// question about the changed file; notes whether that question came.
class AnsweringWindow final : public WindowServices {
public:
    explicit AnsweringWindow(MessageResult overwrite) : overwrite_(overwrite) {}
    bool askedAboutChange = false;

    MessageResult messageBox(std::string_view text, std::string_view, MessageStyle) override {
        if (text == kChangedText) {
            askedAboutChange = true;
            return overwrite_;
        }
        return text == kKeepNameText ? MessageResult::Yes : MessageResult::Cancel;
    }
    void beep() override {}
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    CursorShape cursor() const override { return cursor_; }
    bool isDown(AbortKey) override { return false; }

private:
    MessageResult overwrite_;
    CursorShape cursor_ = CursorShape::Arrow;
};

// Exit status bits of a saving child.
constexpr int kAsked = 1;
constexpr int kWritten = 2;
constexpr int kBroken = 4;

// In a child process: loads `path`, replaces its records with `records`,
// reports on `ready` and waits for a byte on `go`, then saves over the file.
[[noreturn]] void saveInChild(const std::string& path, const std::vector<Record>& records,
                              MessageResult overwrite, int ready, int go) {
    PosixPlatform files;
    AnsweringWindow window(overwrite);
    ComposedPlatform platform(files, window);
    ScriptedDialogs dialogs;
    RecordingDisplay display;
    Workspace ws(platform, dialogs, display);
    ws.store.rememberFile(path);
    startupLoad(platform, ws.store, ws.loadedFile, 0);
    ws.store.clear();
    for (const Record& record : records) {
        *ws.store.appendNewRecord() = record;
    }
    ws.store.active().setCurrent(1);
    ws.store.markModified();
    char byte = 0;
    if (::write(ready, "r", 1) != 1 || ::read(go, &byte, 1) != 1) {
        ::_exit(kBroken);
    }
    const SaveOutcome outcome = saveCommand(ws);
    ::_exit((window.askedAboutChange ? kAsked : 0) |
            (outcome == SaveOutcome::Written ? kWritten : 0));
}

struct Saver {
    pid_t pid = -1;
    int go = -1;
    std::string version;
};

// Each round two processes load one file, each changes the records its own
// way, and both save at once; one is released a moment before the other,
// alternately. The one that comes second is asked, and its answer decides
// which complete version the file holds.
TEST(TwoProgramsTest, SavingOneFileAtOnceLeavesOneWholeVersionAndTheSecondIsAsked) {
    TempDir dir;
    const std::string path = dir.file("gemeinsam.rzd");
    const std::vector<std::vector<Record>> versions{sampleRecords(40, "Erster"),
                                                    sampleRecords(55, "Zweiter")};
    int savedFirst[2] = {0, 0};
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeFileBytes(path, dataFileBytes("SD", 2, sampleRecords(2, "Alt")));
        const MessageResult answer = round % 4 < 2 ? MessageResult::Yes : MessageResult::No;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        Saver savers[2];
        for (int k = 0; k < 2; ++k) {
            int go[2];
            ASSERT_EQ(::pipe(go), 0);
            savers[k].version =
                dataFileBytes("SD", static_cast<std::uint16_t>(versions[k].size()), versions[k]);
            savers[k].pid = ::fork();
            ASSERT_GE(savers[k].pid, 0);
            if (savers[k].pid == 0) {
                saveInChild(path, versions[k], answer, ready[1], go[0]);
            }
            ::close(go[0]);
            savers[k].go = go[1];
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        const int leader = round % 2;
        ASSERT_EQ(::write(savers[leader].go, "g", 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 3)));
        ASSERT_EQ(::write(savers[1 - leader].go, "g", 1), 1);
        int status[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(::waitpid(savers[k].pid, &status[k], 0), savers[k].pid);
            ASSERT_TRUE(WIFEXITED(status[k]));
            status[k] = WEXITSTATUS(status[k]);
            ::close(savers[k].go);
        }
        ::close(ready[0]);
        ::close(ready[1]);

        ASSERT_EQ((status[0] | status[1]) & kBroken, 0);
        const bool asked0 = (status[0] & kAsked) != 0;
        ASSERT_NE(asked0, (status[1] & kAsked) != 0) << "exactly one save is asked about";
        const int second = asked0 ? 0 : 1;
        const int first = 1 - second;
        EXPECT_TRUE(status[first] & kWritten) << "the first save went through";
        EXPECT_EQ((status[second] & kWritten) != 0, answer == MessageResult::Yes);
        const std::string now = readFileBytes(path);
        EXPECT_EQ(now, savers[answer == MessageResult::Yes ? second : first].version)
            << "the file holds " << now.size() << " bytes";
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"gemeinsam.rzd"});
        ++savedFirst[first];
    }
    EXPECT_GT(savedFirst[0], 0) << "the first program never saved first";
    EXPECT_GT(savedFirst[1], 0) << "the second program never saved first";
}

}  // namespace
}  // namespace rezepta::test
