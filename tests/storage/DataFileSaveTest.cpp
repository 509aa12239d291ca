/*
 * Drives the Save command from start to finish against a temporary directory, with scripted
 * message boxes, file dialogs and platform faults, and compares the bytes on disk with an
 * independently built data file. A test fills the store, queues the answers it expects to be asked
 * for, and then calls saveCommand, so the script has to be complete before that call. Afterwards
 * it checks the outcome together with the file, the remembered name, the modified flag, the
 * caption and the cursor, as far as the case concerns them. A successful save changes name, flag
 * and caption together; a cancelled or failed one leaves them alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "storage/DataFile.h"
#include "storage/StorageTestSupport.h"

namespace rezepta::test {
namespace {

// Stands in the caption before a save. Tests where nothing is written check that it is still
// there, so even a caption update followed by a failure would show.
constexpr std::string_view kUntouched =
    "unber\xFC"
    "hrt";

// A modified store of `category` with `n` records "Rezept 1" … "Rezept n"
// and a display caption that shows any update.
void prepare(TestWorkspace& t, int category, int n) {
    // The category decides the dialog mask and the two-letter tag in the file: 1 gives *.rzm and
    // MT, 3 gives *.rzs and SE, 5 gives *.rzk and KG. No file name is remembered here, so a save
    // goes to the dialog unless the test calls rememberFile itself.
    t.store().adoptCategory(category);
    t.addRecords(n);
    t.store().markModified();
    t.display.caption = kUntouched;
}

TEST(SaveTest, AnEmptySetIsNotSaved) {
    TestWorkspace t;
    t.platform.expectMessage(kNothingToSaveText, kSaveCaptionText, kInfoOk);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Cancelled);

    // The refusal comes before any work starts: the cursor was never set, not even to busy and
    // back.
    EXPECT_TRUE(t.platform.cursorHistory().empty());
}

TEST(SaveTest, WithoutARememberedNameGoesStraightToTheDialogOfTheCategory) {
    TestWorkspace t;
    prepare(t, 3, 3);
    const std::string path = t.dir.file("suppen.rzs");
    t.dialogs.answerFile(FileDialogForm::Save, path);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);

    EXPECT_EQ(t.dialogs.fileMasks(), std::vector<std::string>{"*.rzs"});
    const std::string bytes = readFileBytes(path);
    EXPECT_EQ(bytes.size(), kDataHeaderSize + 3 * kRecordSize);
    EXPECT_EQ(bytes, dataFileBytes("SE", 3, recordsOf(t.store().wholeSet())));
    EXPECT_FALSE(t.store().modified());
    EXPECT_EQ(t.store().fileName().view(), path);
    EXPECT_EQ(t.display.caption, captionFor(path));
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    // Free space has to be asked for the target itself, since another path may lie on another
    // volume.
    EXPECT_EQ(t.platform.freeSpaceAskedFor(), path);
    // The whole file in one write.
    EXPECT_EQ(t.platform.writes(), 1);
    // The directory holds the target alone, so no temporary file is left behind.
    EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{"suppen.rzs"});
}

TEST(SaveTest, AFullSetIsWrittenByteForByteInOneWrite) {
    TestWorkspace t;
    t.store().adoptCategory(1);
    for (std::size_t i = 0; i < kSetCapacity; ++i) {
        // Every byte differs from its neighbours, so that none may go astray.
        Record& r = t.addRecord({});
        // The values run from 1 to 251, so no byte is zero and no line is terminated. In record i
        // = 1, byte 0 is 8, byte 243 is 251 and byte 244 starts again at 1. Each record is shifted
        // by 7 against the one before it, so swapped or displaced records show up too.
        for (std::size_t b = 0; b < kRecordSize; ++b) {
            r.bytes[b] = static_cast<char>((i * 7 + b) % 251 + 1);
        }
    }
    const std::string path = t.dir.file("voll.rzm");
    t.dialogs.answerFile(FileDialogForm::Save, path);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);

    EXPECT_EQ(readFileBytes(path),
              dataFileBytes("MT", kSetCapacity, recordsOf(t.store().wholeSet())));
    EXPECT_EQ(t.platform.writes(), 1);
}

struct NameCase {
    const char* name;
    MessageResult answer;
    // The save dialog's answer, when it opens: a name in the test directory,
    // or cancelled.
    std::optional<std::optional<std::string>> dialog;
    SaveOutcome outcome;
    // The file written, in the test directory; none when nothing is written.
    std::optional<std::string> written;
};

// googletest picks this up to print the parameter in its messages; without it the struct would
// appear as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class KeepNameTest : public testing::TestWithParam<NameCase> {};

// The store remembers alt.rzk, so the question about keeping the name comes first, and its answer
// decides whether the dialog opens at all.
TEST_P(KeepNameTest, DecidesWhereTheDataGoes) {
    const NameCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 5, 2);
    const std::string remembered = t.dir.file("alt.rzk");
    // This content is not a data file, so any write over it is noticed.
    writeFileBytes(remembered, "vorher");
    t.store().rememberFile(remembered);
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel, c.answer);
    // The outer optional says whether a dialog is expected, the inner one what it returns. An
    // empty inner value is passed on as nullopt, which is the cancelled dialog.
    if (c.dialog) {
        t.dialogs.answerFile(FileDialogForm::Save,
                             *c.dialog ? std::optional(t.dir.file(**c.dialog)) : std::nullopt);
    }

    EXPECT_EQ(saveCommand(t.ws), c.outcome);

    if (c.dialog) {
        EXPECT_EQ(t.dialogs.fileMasks(), std::vector<std::string>{"*.rzk"});
    }
    // With nothing written, the old file, its name, the modified flag and the caption must all be
    // as they were.
    if (!c.written) {
        EXPECT_EQ(readFileBytes(remembered), "vorher");
        EXPECT_EQ(t.store().fileName().view(), remembered);
        EXPECT_TRUE(t.store().modified());
        EXPECT_EQ(t.display.caption, kUntouched);
        return;
    }
    const std::string path = t.dir.file(*c.written);
    EXPECT_EQ(readFileBytes(path), dataFileBytes("KG", 2, recordsOf(t.store().wholeSet())));
    EXPECT_EQ(t.store().fileName().view(), path);
    EXPECT_FALSE(t.store().modified());
    EXPECT_EQ(t.display.caption, captionFor(path));
}

// The cancelled dialog is spelled std::optional<std::string>(std::nullopt) because a bare
// std::nullopt would empty the outer optional and mean that no dialog opens. In the star case,
// category 5 turns neu.rz* into neu.rzk.
INSTANTIATE_TEST_SUITE_P(
    Answers, KeepNameTest,
    testing::Values(
        NameCase{"YesWritesTheRememberedFile", MessageResult::Yes, std::nullopt,
                 SaveOutcome::Written, "alt.rzk"},
        NameCase{"NoAsksForAName", MessageResult::No, std::optional<std::string>("neu.rzk"),
                 SaveOutcome::Written, "neu.rzk"},
        NameCase{"AStarAtTheEndBecomesTheSuffixLetter", MessageResult::No,
                 std::optional<std::string>("neu.rz*"), SaveOutcome::Written, "neu.rzk"},
        NameCase{"CancelledDialogWritesNothing", MessageResult::No,
                 std::optional<std::string>(std::nullopt), SaveOutcome::Cancelled, std::nullopt},
        NameCase{"CancelWritesNothing", MessageResult::Cancel, std::nullopt, SaveOutcome::Cancelled,
                 std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(SaveTest, TheSelectionIsSavedInItsOrder) {
    TestWorkspace t;
    prepare(t, 1, 4);
    RecordStore& s = t.store();
    // Record numbers start at 1, and record 3 is chosen twice on purpose: the file must hold three
    // records in the order 3, 1, 3, neither sorted nor stripped of the duplicate. Saving the whole
    // set would give four.
    for (std::uint16_t i : {3, 1, 3}) {
        s.addToSelection(i);
    }
    s.activate(ActiveSet::Selection);
    const std::string path = t.dir.file("auswahl.rzm");
    t.dialogs.answerFile(FileDialogForm::Save, path);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);

    EXPECT_EQ(readFileBytes(path),
              dataFileBytes("MT", 3, {s.wholeSet().at(3), s.wholeSet().at(1), s.wholeSet().at(3)}));
}

// Save has to put back the cursor it found. Setting the arrow at the end would pass the other
// tests but fail here.
TEST(SaveTest, KeepsTheBusyCursorOfTheOperationThatCalledIt) {
    TestWorkspace t;
    prepare(t, 1, 1);
    t.platform.setCursor(CursorShape::Busy);
    t.dialogs.answerFile(FileDialogForm::Save, t.dir.file("a.rzm"));

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);

    EXPECT_EQ(t.platform.cursor(), CursorShape::Busy);
}

// The script is a plain function pointer, so the lambdas in the table must not capture anything.
// The text and caption are held by address and read only when the test runs.
struct FailureCase {
    const char* name;
    void (*script)(ScriptedPlatform&);
    const std::string* text;
    const std::string* caption;
    MessageStyle style;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFailureTest : public testing::TestWithParam<FailureCase> {};

// The target is chosen through the dialog and already holds one record, while the store has four,
// so a partial overwrite could not go unnoticed. The remembered alt.rza is never created on disk,
// which is why ziel.rza must be the only name in the directory afterwards.
TEST_P(SaveFailureTest, LeavesThePreviousFileAndTheStoreAsTheyWere) {
    const FailureCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 2, 4);
    const std::string remembered = t.dir.file("alt.rza");
    t.store().rememberFile(remembered);
    const std::string target = t.dir.file("ziel.rza");
    const std::string previous = dataFileBytes("AP", 1, {sampleRecord("Vorher")});
    writeFileBytes(target, previous);
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel,
                             MessageResult::No);
    t.dialogs.answerFile(FileDialogForm::Save, target);
    c.script(t.platform);
    t.platform.expectMessage(*c.text, *c.caption, c.style);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Failed);

    EXPECT_EQ(readFileBytes(target), previous);
    EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{"ziel.rza"});
    EXPECT_EQ(t.store().fileName().view(), remembered);
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(t.display.caption, kUntouched);
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

// The store holds four records and the keys are polled once per record, so poll 4 comes after the
// last one: an abort there must still keep the old file. An abort by the user counts as Failed,
// not Cancelled, but has its own message and caption.
INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    testing::Values(
        FailureCase{"ThirtyNineBytesFree", [](ScriptedPlatform& p) { p.setFreeSpace(39); },
                    &kCannotWriteText, &kIoError, kExclamationOk},
        FailureCase{"FreeSpaceUnknown", [](ScriptedPlatform& p) { p.setFreeSpace(std::nullopt); },
                    &kCannotWriteText, &kIoError, kExclamationOk},
        // The file is written in one write.
        FailureCase{"TheWriteFails", [](ScriptedPlatform& p) { p.failWriteAt(1); },
                    &kWriteErrorText, &kIoError, kExclamationOk},
        FailureCase{"CommitFails", [](ScriptedPlatform& p) { p.failCommitAt(1); }, &kWriteErrorText,
                    &kIoError, kExclamationOk},
        FailureCase{"EscapeAfterTheSecondRecord",
                    [](ScriptedPlatform& p) { p.pressFromPoll(AbortKey::Escape, 2); },
                    &kSaveAbortText, &kSaveAbortCaption, kInfoOk},
        FailureCase{"RightButtonAfterTheLastRecord",
                    [](ScriptedPlatform& p) { p.pressFromPoll(AbortKey::RightMouseButton, 4); },
                    &kSaveAbortText, &kSaveAbortCaption, kInfoOk}),
    [](const auto& info) { return info.param.name; });

// Together with the case of 39 bytes this pins the limit at exactly 40. It does not depend on the
// size of the file, as a single record already takes 900 bytes.
TEST(SaveTest, FortyBytesFreeAreEnough) {
    TestWorkspace t;
    prepare(t, 1, 1);
    const std::string path = t.dir.file("knapp.rzm");
    t.platform.setFreeSpace(40);
    t.dialogs.answerFile(FileDialogForm::Save, path);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);

    EXPECT_EQ(readFileBytes(path).size(), kDataHeaderSize + kRecordSize);
}

TEST(SaveTest, ADirectoryCannotBeWritten) {
    TestWorkspace t;
    prepare(t, 1, 1);
    const std::string path = t.dir.file("ordner.rzm");
    // The path exists but is no regular file. Save must report it with the same message as missing
    // space, leave the directory in place and remember no name.
    std::filesystem::create_directory(path);
    t.dialogs.answerFile(FileDialogForm::Save, path);
    t.platform.expectMessage(kCannotWriteText, kIoError, kExclamationOk);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Failed);

    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(t.store().fileName().empty());
}

// Records as a damaged or foreign file may hold them: lines of full length
// and bytes after the terminators.
std::vector<Record> recordsWithLeftovers() {
    Record full;
    full.setLine(1, std::string(70, 'X'));
    for (int n = 5; n <= kLineCount; ++n) {
        full.setLine(n, std::string(120, static_cast<char>('a' + n)));
    }
    Record leftovers = sampleRecord("Rest");
    leftovers.bytes[kLineSlots[2].offset + 20] = '\x7F';
    leftovers.bytes[kRecordSize - 1] = '\xFF';
    Record noTerminators;
    // No byte of this record is zero, so none of its lines has an end marker.
    noTerminators.bytes.fill('\xE4');
    return {full, leftovers, noTerminators};
}

// Save must write the record bytes as they were loaded. Rebuilding them from the text of the lines
// would lose whatever stands behind the terminators.
TEST(SaveTest, ALoadedFileSavedAgainIsTheSameFile) {
    TestWorkspace t;
    const std::string path = t.dir.file("rund.rzg");
    const std::string original = dataFileBytes("GC", 3, recordsWithLeftovers());
    writeFileBytes(path, original);
    t.dialogs.answerFile(FileDialogForm::Open, path);
    loadCommand(t.ws);
    ASSERT_EQ(t.store().wholeSet().count(), 3);
    EXPECT_EQ(t.store().wholeSet().at(1).line(1), std::string(70, 'X'));
    EXPECT_EQ(t.store().wholeSet().at(1).line(10), std::string(120, 'a' + 10));
    // With the file gone, the final comparison can only succeed if Save has written it anew. The
    // load has remembered the path, hence the question about keeping the name.
    std::filesystem::remove(path);
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel,
                             MessageResult::Yes);

    EXPECT_EQ(saveCommand(t.ws), SaveOutcome::Written);

    EXPECT_EQ(readFileBytes(path), original);
}

}  // namespace
}  // namespace rezepta::test
