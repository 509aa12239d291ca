/*
 * Runs the load command against real files in a test directory, with the dialogs, message boxes,
 * read failures, key presses and heap figures scripted. A test sets up the store, writes a file,
 * scripts the answers, runs the command and then compares store, display, cursor and file name. A
 * load checks the header first, may ask whether to append, and for a replacement goes through the
 * switch, which can ask about saving, before it opens the file again and reads record by record.
 * The scripted read and poll numbers depend on that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "records/Category.h"
#include "storage/DataFile.h"
#include "storage/StorageTestSupport.h"

namespace rezepta::test {
namespace {

// Stands in the counter line and the caption before a load; finding it there afterwards shows that
// the load did not write to them.
constexpr std::string_view kUntouched =
    "unber\xFC"
    "hrt";

// A store of `category` holding `n` records "Alt 1" … "Alt n", the second
// current, loaded from the file `alt.rz?` of the test directory, and a display
// marked so that any update shows.
void prepare(TestWorkspace& t, int category, int n, bool modified) {
    // The display is marked after the store has been filled, so a changed line can only come from
    // the command under test. The modified flag is likewise set after the records are added and so
    // has the value asked for.
    t.store().adoptCategory(category);
    t.addRecords(n, "Alt");
    // Record 2 is made current because a completed load goes to record 1: the position then tells
    // a load from a refusal. With fewer than two records there is no second one to choose.
    if (n >= 2) {
        t.store().active().setCurrent(2);
    }
    setModified(t.store(), modified);
    t.store().rememberFile(t.dir.file("alt.rz?"));
    t.display.counterLine = kUntouched;
    t.display.caption = kUntouched;
}

// The count in the header matches the records written. Tests that need a count that disagrees with
// the contents call dataFileBytes themselves.
std::string writeFile(TestWorkspace& t, const std::string& name, std::string_view code, int n,
                      const std::string& prefix = "Neu") {
    const std::string path = t.dir.file(name);
    writeFileBytes(path,
                   dataFileBytes(code, static_cast<std::uint16_t>(n), sampleRecords(n, prefix)));
    return path;
}

// The counter reads current/count, then the size of the selection in brackets: "1/3 (0)" is record
// 1 of 3 with nothing selected. The lines are compared one by one, so a failure names the line.
void expectShowing(const TestWorkspace& t, const Record& record, const std::string& counter) {
    EXPECT_EQ(t.display.counterLine, counter);
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    for (int n = 1; n <= kLineCount; ++n) {
        EXPECT_EQ(t.display.lineText(n), record.line(n)) << "line " << n;
    }
}

TEST(LoadTest, ReplacesAnEmptyStoreWithTheFileOfAnotherCategory) {
    TestWorkspace t;
    // The code SE stands for category 3, while the store starts in category 1, as the highlight's
    // previous value below shows. With an empty store neither the append question nor the save
    // question is expected.
    const std::string path = writeFile(t, "suppen.rzs", "SE", 3);
    t.dialogs.answerFile(FileDialogForm::Open, path);

    loadCommand(t.ws);

    EXPECT_EQ(t.dialogs.fileMasks(), std::vector<std::string>{"*.rz*"});
    EXPECT_EQ(t.store().currentCategory(), 3);
    ASSERT_EQ(t.display.highlights.size(), 1u);
    EXPECT_EQ(t.display.highlights[0].previous, 1);
    EXPECT_EQ(t.display.highlights[0].current, 3);
    EXPECT_TRUE(sameRecords(recordsOf(t.store().wholeSet()), sampleRecords(3, "Neu")));
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    expectShowing(t, sampleRecord("Neu 1"), "1/3 (0)");
    EXPECT_EQ(t.display.caption, captionFor(path));
    EXPECT_EQ(t.store().fileName().view(), path);
    EXPECT_FALSE(t.store().modified());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    // The checked header (before and after the switch), the widths and
    // count, then one read per record.
    EXPECT_EQ(t.platform.reads(), 3 + 3);
}

TEST(LoadTest, AFileWithoutRecordsLeavesAnEmptyStoreNamedAfterIt) {
    TestWorkspace t;
    const std::string path = writeFile(t, "leer.rzm", "MT", 0);
    t.dialogs.answerFile(FileDialogForm::Open, path);

    loadCommand(t.ws);

    // Without records there is no current one, so its number is 0 instead of 1. The load still
    // counts as complete, and the caption names the file.
    EXPECT_TRUE(t.store().wholeSet().empty());
    EXPECT_EQ(t.store().wholeSet().current(), 0);
    EXPECT_EQ(t.display.counterLine, "0/0 (0)");
    EXPECT_EQ(t.display.caption, captionFor(path));
}

struct MaskCase {
    const char* name;
    int category;
    bool preselect;
    const char* mask;
};

// GoogleTest finds this overload through the namespace of the type and prints the case's name in
// its reports; otherwise it would dump the bytes of the struct.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(LoadMaskTest, CancelledDialogChangesNothingAndClearsThePreselection) {
    const MaskCase& c = GetParam();
    TestWorkspace t;
    prepare(t, c.category, 2, true);
    // The request for the category's own suffix holds for one dialog: category 3 gives "*.rzs"
    // with it and "*.rz*" without.
    if (c.preselect) {
        t.store().requestSuffixPreselection();
    }
    const std::string before(t.store().fileName().view());
    t.dialogs.answerFile(FileDialogForm::Open, std::nullopt);

    loadCommand(t.ws);

    EXPECT_EQ(t.dialogs.fileMasks(), std::vector<std::string>{c.mask});
    // Cancelling uses up the request too, so the next dialog starts from the general mask again.
    EXPECT_FALSE(t.store().suffixPreselected());
    EXPECT_EQ(t.store().fileName().view(), before);
    EXPECT_EQ(t.store().wholeSet().count(), 2);
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(t.display.counterLine, kUntouched);
    // The cursor shape was never set, not even to busy and back: a cancelled dialog ends the
    // command before any file work.
    EXPECT_TRUE(t.platform.cursorHistory().empty());
}

INSTANTIATE_TEST_SUITE_P(Masks, LoadMaskTest,
                         testing::Values(MaskCase{"General", 3, false, "*.rz*"},
                                         MaskCase{"Suppen", 3, true, "*.rzs"},
                                         MaskCase{"Getraenke", 6, true, "*.rzg"}),
                         [](const auto& info) { return info.param.name; });

// One file that the load must turn down, with the text it reports. A case without bytes and
// without the directory flag leaves the path missing.
struct RefusedCase {
    const char* name;
    // The file's bytes; nothing is created when absent.
    std::optional<std::string> bytes;
    bool directory;
    // Points at the shared message text, which is read when the test runs.
    const std::string* text;
    // Makes the file fail as it is read, when given.
    void (*script)(ScriptedPlatform&) = nullptr;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// Replaces as many bytes as it is given, so the file keeps its length and the other offsets stay
// put; an empty replacement returns the valid file. A replacement written as a plain literal ends
// at its first NUL, so a zero byte cannot be passed that way.
std::string validHeaderWith(std::size_t offset, std::string_view replacement) {
    std::string bytes = dataFileBytes("SE", 1, {sampleRecord("Neu")});
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
}

class RefusedFileTest : public testing::TestWithParam<RefusedCase> {};

// The store is in category 2 and most files carry the code of category 3, so a load that switched
// before it had checked the header would show up in the category, the records or the highlights.
TEST_P(RefusedFileTest, IsReportedAndLeavesTheStoreAsItWas) {
    const RefusedCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 2, 2, true);
    const std::string before(t.store().fileName().view());
    const std::vector<Record> records = recordsOf(t.store().wholeSet());
    const std::string path = t.dir.file("kaputt.rzs");
    if (c.directory) {
        std::filesystem::create_directory(path);
    } else if (c.bytes) {
        writeFileBytes(path, *c.bytes);
    }
    t.dialogs.answerFile(FileDialogForm::Open, path);
    // Runs after the setup, right before the load; failReadAt(1) then hits the first read, the one
    // that checks the header. The file's bytes are valid in that case, and the load still reports
    // a wrong format.
    if (c.script) {
        c.script(t.platform);
    }
    t.platform.expectMessage(*c.text, kIoError, kExclamationOk);

    loadCommand(t.ws);

    EXPECT_EQ(t.store().currentCategory(), 2);
    EXPECT_TRUE(sameRecords(recordsOf(t.store().wholeSet()), records));
    EXPECT_EQ(t.store().wholeSet().current(), 2);
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(t.store().fileName().view(), before);
    EXPECT_EQ(t.display.counterLine, kUntouched);
    EXPECT_EQ(t.display.caption, kUntouched);
    EXPECT_TRUE(t.display.highlights.empty());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    // The list holds the cursor shape at each message, so this also proves that a single box
    // appeared and that the busy cursor had been taken back by then.
    EXPECT_EQ(t.platform.cursorsAtMessages(), std::vector<CursorShape>{CursorShape::Arrow});
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(
        RefusedCase{"Missing", std::nullopt, false, &kFileMissingText},
        RefusedCase{"Directory", std::nullopt, true, &kFileMissingText},
        RefusedCase{"Empty", std::string(), false, &kWrongFormatText},
        RefusedCase{"SeventeenBytes", validHeaderWith(0, "").substr(0, 17), false,
                    &kWrongFormatText},
        RefusedCase{"MagicInOtherCase", validHeaderWith(0, "rezepta"), false, &kWrongFormatText},
        RefusedCase{"UnknownCode", validHeaderWith(14, "XX"), false, &kWrongFormatText},
        RefusedCase{"CodeInLowerCase", validHeaderWith(14, "se"), false, &kWrongFormatText},
        RefusedCase{"NoMarkAt16", validHeaderWith(16, "\x1B"), false, &kWrongFormatText},
        RefusedCase{"FiveFields", validHeaderWith(17, "\x05"), false, &kWrongFormatText},
        RefusedCase{"Unreadable", validHeaderWith(0, ""), false, &kWrongFormatText,
                    [](ScriptedPlatform& p) { p.failReadAt(1); }}),
    [](const auto& info) { return info.param.name; });

// An answer to the append question and what must follow from it. The store holds two records and
// the file three, so the count is 5 after appending, 3 after replacing and 2 when nothing happens.
struct AppendCase {
    const char* name;
    MessageResult answer;
    // What the switch's question gets, when it is asked.
    std::optional<MessageResult> switchAnswer;
    // Set for both ways of cancelling; the test then checks that the file name, active set and
    // counter line are the old ones and stops there.
    bool unchanged;
    int count;
    bool modified;
    bool selectionKept;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

class AppendQuestionTest : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendQuestionTest, DecidesBetweenAppendingAndReplacing) {
    const AppendCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 3, 2, true);
    // Selects one record and makes the selection the active set, so that the test can see whether
    // the load returns to the whole set and whether the selection survives.
    t.store().addToSelection(2);
    t.store().activate(ActiveSet::Selection);
    const std::string before(t.store().fileName().view());
    const std::string path = writeFile(t, "suppen.rzs", "SE", 3);
    t.dialogs.answerFile(FileDialogForm::Open, path);
    t.platform.expectMessage(kAppendQuestionText, kLoadCaptionText, kQuestionYesNoCancel, c.answer);
    // The switch asks only when data would be lost, here after No to appending. Its text names the
    // active set, hence "Selektionsmenge" and not "Gesamtmenge".
    if (c.switchAnswer) {
        t.platform.expectMessage(switchQuestion("Selektionsmenge"), kSwitchCaption,
                                 kStopYesNoCancel, *c.switchAnswer);
    }

    loadCommand(t.ws);

    const RecordStore& s = t.store();
    EXPECT_EQ(s.wholeSet().count(), c.count);
    // Appending leaves the data modified, as the records in memory no longer match the file they
    // are now named after; a replacement starts out unmodified.
    EXPECT_EQ(s.modified(), c.modified);
    EXPECT_EQ(s.currentCategory(), 3);
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    if (c.unchanged) {
        EXPECT_EQ(s.fileName().view(), before);
        EXPECT_EQ(s.activeSet(), ActiveSet::Selection);
        EXPECT_EQ(t.display.counterLine, kUntouched);
        return;
    }
    EXPECT_EQ(s.fileName().view(), path);
    EXPECT_EQ(s.activeSet(), ActiveSet::Whole);
    EXPECT_EQ(s.wholeSet().current(), 1);
    // The file's last record ends up last either way: it is number 5 after appending and number 3
    // after replacing.
    EXPECT_EQ(s.wholeSet().at(s.wholeSet().count()).line(1), "Neu 3");
    EXPECT_EQ(s.selectionSet().count(), c.selectionKept ? 1 : 0);
    EXPECT_EQ(t.display.caption, captionFor(path));
    // Record 1 is "Alt 1" after appending and "Neu 1" after replacing, so the expected record is
    // taken from the store. The counter is "1/5 (1)" in the first case and "1/3 (0)" in the
    // second.
    expectShowing(t, s.wholeSet().at(1),
                  "1/" + std::to_string(c.count) + (c.selectionKept ? " (1)" : " (0)"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AppendQuestionTest,
    testing::Values(AppendCase{"YesAppends", MessageResult::Yes, std::nullopt, false, 5, true,
                               true},
                    AppendCase{"NoReplacesAfterTheSaveQuestion", MessageResult::No,
                               MessageResult::No, false, 3, false, false},
                    AppendCase{"CancelKeepsEverything", MessageResult::Cancel, std::nullopt, true,
                               2, true, true},
                    AppendCase{"CancelAtTheSaveQuestionKeepsEverything", MessageResult::No,
                               MessageResult::Cancel, true, 2, true, true}),
    [](const auto& info) { return info.param.name; });

// The file is of category 3 throughout; the store's category decides whether the append question
// comes up at all.
struct ChoiceCase {
    const char* name;
    int storeCategory;
    std::optional<MessageResult> appendAnswer;  // asked only when given
    bool append;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadChoiceTest : public testing::TestWithParam<ChoiceCase> {};

// Choosing names the file, its category and whether to append, and leaves
// the store and the display as they were: the switch and the read come after.
TEST_P(LoadChoiceTest, NamesTheFileAndLeavesTheStoreAlone) {
    const ChoiceCase& c = GetParam();
    TestWorkspace t;
    prepare(t, c.storeCategory, 2, true);
    const std::string before(t.store().fileName().view());
    const std::string path = writeFile(t, "suppen.rzs", "SE", 3);
    t.dialogs.answerFile(FileDialogForm::Open, path);
    // A store of category 5 cannot take the file's records in addition to its own, so no question
    // is scripted and the choice is to replace.
    if (c.appendAnswer) {
        t.platform.expectMessage(kAppendQuestionText, kLoadCaptionText, kQuestionYesNoCancel,
                                 *c.appendAnswer);
    }

    const std::optional<LoadChoice> choice =
        chooseDataFile(t.ws.platform, t.store(), t.dialogs, false);

    // The choice must exist before its members are read; the assertion ends the test instead of
    // going on with an empty optional.
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path.view(), path);
    EXPECT_EQ(choice->category, 3);
    EXPECT_EQ(choice->append, c.append);
    // Only an append goes on reading the file it checked; a replacement
    // opens it again after the switch.
    EXPECT_EQ(choice->file != nullptr, c.append);
    // The store is modified, yet no save question is scripted: asking about it belongs to the
    // switch, which has not run at this point.
    const RecordStore& s = t.store();
    EXPECT_EQ(s.currentCategory(), c.storeCategory);
    EXPECT_EQ(s.wholeSet().count(), 2);
    EXPECT_EQ(s.wholeSet().current(), 2);
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(s.fileName().view(), before);
    EXPECT_EQ(t.display.counterLine, kUntouched);
    EXPECT_EQ(t.display.caption, kUntouched);
    EXPECT_TRUE(t.display.highlights.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LoadChoiceTest,
    testing::Values(ChoiceCase{"SameCategoryAppends", 3, MessageResult::Yes, true},
                    ChoiceCase{"SameCategoryReplaces", 3, MessageResult::No, false},
                    ChoiceCase{"OtherCategoryReplacesUnasked", 5, std::nullopt, false}),
    [](const auto& info) { return info.param.name; });

TEST(LoadTest, CancelAtTheSaveQuestionOfAnotherCategoryKeepsTheStore) {
    TestWorkspace t;
    prepare(t, 1, 2, true);
    const std::string before(t.store().fileName().view());
    // A file of another category brings no append question, so the save question is the first
    // message. Cancelling it must stop the load before the category or the highlight changes.
    t.dialogs.answerFile(FileDialogForm::Open, writeFile(t, "kuchen.rzk", "KG", 3));
    t.platform.expectMessage(switchQuestion("Gesamtmenge"), kSwitchCaption, kStopYesNoCancel,
                             MessageResult::Cancel);

    loadCommand(t.ws);

    EXPECT_EQ(t.store().currentCategory(), 1);
    EXPECT_EQ(t.store().wholeSet().count(), 2);
    EXPECT_TRUE(t.store().modified());
    EXPECT_EQ(t.store().fileName().view(), before);
    EXPECT_TRUE(t.display.highlights.empty());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

TEST(LoadTest, StopsAtTheCapacityAndLeavesTheRestUnread) {
    TestWorkspace t;
    // The file holds 300 records and the store takes 250, so 50 are left.
    const std::string path = writeFile(t, "viele.rzm", "MT", 300);
    t.dialogs.answerFile(FileDialogForm::Open, path);
    t.platform.expectMessage(kLoadCapacityText, kLoadCaptionText, kInfoOk);

    loadCommand(t.ws);

    EXPECT_EQ(t.store().wholeSet().count(), 250);
    EXPECT_EQ(t.store().wholeSet().at(250).line(1), "Neu 250");
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    // Three reads come before the records, then one for each record that fits; record 251 is not
    // even read before the message appears.
    EXPECT_EQ(t.platform.reads(), 3 + 250);
    EXPECT_EQ(t.display.counterLine, "1/250 (0)");
    EXPECT_EQ(t.platform.cursorsAtMessages(), std::vector<CursorShape>{CursorShape::Arrow});
}

TEST(LoadTest, AppendingBeyondTheCapacityFillsUpTo250) {
    TestWorkspace t;
    prepare(t, 4, 230, false);
    // 230 records leave room for 20 of the 40 in the file: "Neu 1" becomes number 231 and "Neu 20"
    // number 250.
    t.dialogs.answerFile(FileDialogForm::Open, writeFile(t, "salate.rzd", "SD", 40));
    t.platform.expectMessage(kAppendQuestionText, kLoadCaptionText, kQuestionYesNoCancel,
                             MessageResult::Yes);
    t.platform.expectMessage(kLoadCapacityText, kLoadCaptionText, kInfoOk);

    loadCommand(t.ws);

    const RecordSet& whole = t.store().wholeSet();
    EXPECT_EQ(whole.count(), 250);
    EXPECT_EQ(whole.at(230).line(1), "Alt 230");
    EXPECT_EQ(whole.at(231).line(1), "Neu 1");
    EXPECT_EQ(whole.at(250).line(1), "Neu 20");
    EXPECT_EQ(whole.current(), 1);
    // The store was unmodified before, so the flag comes from the append itself.
    EXPECT_TRUE(t.store().modified());
}

TEST(LoadTest, AFullStoreOfTheSameCategoryIsReplacedWithoutTheAppendQuestion) {
    TestWorkspace t;
    // At 250 records there is no room to append, so the load goes straight to the replacement. The
    // data is modified, which is why the switch still asks about saving.
    prepare(t, 4, 250, true);
    t.dialogs.answerFile(FileDialogForm::Open, writeFile(t, "salate.rzd", "SD", 3));
    t.platform.expectMessage(switchQuestion("Gesamtmenge"), kSwitchCaption, kStopYesNoCancel,
                             MessageResult::No);

    loadCommand(t.ws);

    EXPECT_TRUE(sameRecords(recordsOf(t.store().wholeSet()), sampleRecords(3, "Neu")));
    EXPECT_FALSE(t.store().modified());
}

// A way for a load to stop before the five records that the header promises. The records read up
// to then stay in the store, and kept counts them together with those that were there before.
struct EarlyEndCase {
    const char* name;
    int existing;  // records of the same category already loaded: appended to
    int present;   // records in a file whose count says 5
    // A plain function pointer: the lambdas in the table cannot capture, so each carries its own
    // numbers.
    void (*script)(ScriptedPlatform&);
    const std::string* text;
    const std::string* caption;
    MessageStyle style;
    CursorShape cursorAtMessage;
    int kept;
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) {
    *os << c.name;
}

class EarlyEndTest : public testing::TestWithParam<EarlyEndCase> {};

TEST_P(EarlyEndTest, KeepsTheRecordsReadBefore) {
    const EarlyEndCase& c = GetParam();
    TestWorkspace t;
    // With records in category 3 the load asks and appends; with none the store stays in its
    // starting state and the load replaces without a question.
    if (c.existing > 0) {
        prepare(t, 3, c.existing, false);
    }
    // Needed for the cases that skip prepare, so that an unchanged caption can be recognised there
    // as well.
    t.display.caption = kUntouched;
    const std::string path = t.dir.file("suppen.rzs");
    writeFileBytes(path, dataFileBytes("SE", 5, sampleRecords(c.present, "Neu")));
    t.dialogs.answerFile(FileDialogForm::Open, path);
    if (c.existing > 0) {
        t.platform.expectMessage(kAppendQuestionText, kLoadCaptionText, kQuestionYesNoCancel,
                                 MessageResult::Yes);
    }
    // The append question, if there is one, is scripted first because the load shows it before it
    // reads the records; the message about the early end follows.
    c.script(t.platform);
    t.platform.expectMessage(*c.text, *c.caption, c.style);

    loadCommand(t.ws);

    const RecordSet& whole = t.store().wholeSet();
    EXPECT_EQ(whole.count(), c.kept);
    for (std::uint16_t i = 1; i <= whole.count(); ++i) {
        // With two records already loaded, number 3 is expected to be "Neu 1": the numbering of
        // the new ones starts after the old ones.
        const std::string expected =
            i <= c.existing ? "Alt " + std::to_string(i) : "Neu " + std::to_string(i - c.existing);
        EXPECT_EQ(whole.at(i).line(1), expected) << "record " << i;
    }
    EXPECT_EQ(whole.current(), c.kept > 0 ? 1 : 0);
    // An append marks the store even when no new record came in: with two existing and two kept,
    // the flag is still set.
    EXPECT_EQ(t.store().modified(), c.existing > 0);
    // A load that stops with an empty store leaves the caption alone, unlike a complete load of a
    // file without records, which puts the file's name there.
    EXPECT_EQ(t.display.caption, c.kept > 0 ? captionFor(path) : std::string(kUntouched));
    EXPECT_EQ(t.display.counterLine,
              std::to_string(c.kept > 0 ? 1 : 0) + "/" + std::to_string(c.kept) + " (0)");
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    // Calling back() on an empty vector is undefined, so the test must end here if no message was
    // shown. The last entry is the one to compare, as the append question adds one before it.
    ASSERT_FALSE(t.platform.cursorsAtMessages().empty());
    EXPECT_EQ(t.platform.cursorsAtMessages().back(), c.cursorAtMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EarlyEndTest,
    testing::Values(
        EarlyEndCase{"FileEndsBeforeItsCount", 0, 3, [](ScriptedPlatform&) {}, &kReadErrorText,
                     &kIoError, kExclamationOk, CursorShape::Arrow, 3},
        // Reads: header check, header check after the switch, count, records.
        EarlyEndCase{"FourthRecordUnreadable", 0, 5,
                     [](ScriptedPlatform& p) { p.failReadAt(3 + 4); }, &kReadErrorText, &kIoError,
                     kExclamationOk, CursorShape::Arrow, 3},
        EarlyEndCase{"EscapeAtTheThirdRecord", 0, 5,
                     [](ScriptedPlatform& p) { p.pressFromPoll(AbortKey::Escape, 3); },
                     &kLoadAbortText, &kLoadAbortCaption, kInfoOk, CursorShape::Arrow, 2},
        EarlyEndCase{"RightButtonAtTheFirstRecord", 0, 5,
                     [](ScriptedPlatform& p) { p.pressFromPoll(AbortKey::RightMouseButton, 1); },
                     &kLoadAbortText, &kLoadAbortCaption, kInfoOk, CursorShape::Arrow, 0},
        EarlyEndCase{"HeapAtTheLimit", 0, 5,
                     [](ScriptedPlatform& p) {
                         // Only the first figure is low here, and only the second in
                         // NoBlockLargerThanARecord. Either one alone stops the load before its
                         // first record, so kept equals existing, and the message appears while
                         // the cursor is still busy.
                         p.setFreeHeap({80000, 1 << 20});
                     },
                     &kNoMemoryText, &kNoMemoryCaption, kExclamationOk, CursorShape::Busy, 0},
        EarlyEndCase{"NoBlockLargerThanARecord", 2, 5,
                     [](ScriptedPlatform& p) {
                         // Poll number n comes before record n is read: Escape at poll 3 keeps two
                         // records, the right button at poll 1 keeps none, and Escape at poll 2
                         // while appending to two keeps 2 + 1 = 3.
                         p.setFreeHeap({1 << 20, 900});
                     },
                     &kNoMemoryText, &kNoMemoryCaption, kExclamationOk, CursorShape::Busy, 2},
        EarlyEndCase{"EscapeWhileAppending", 2, 5,
                     [](ScriptedPlatform& p) { p.pressFromPoll(AbortKey::Escape, 2); },
                     &kLoadAbortText, &kLoadAbortCaption, kInfoOk, CursorShape::Arrow, 3}),
    [](const auto& info) { return info.param.name; });

TEST(LoadTest, AHeaderWithoutItsCountIsAReadError) {
    TestWorkspace t;
    const std::string path = t.dir.file("halb.rzs");
    // 20 bytes hold the 18 that are checked and two of the six widths. The header therefore
    // passes, the switch to category 3 takes place, and only the next read fails.
    writeFileBytes(path, dataFileBytes("SE", 0, {}).substr(0, 20));
    t.dialogs.answerFile(FileDialogForm::Open, path);
    t.platform.expectMessage(kReadErrorText, kIoError, kExclamationOk);

    loadCommand(t.ws);

    EXPECT_TRUE(t.store().wholeSet().empty());
    EXPECT_EQ(t.store().currentCategory(), 3);
    EXPECT_EQ(t.display.counterLine, "0/0 (0)");
}

TEST(LoadTest, LinesWithoutTerminatorEndAtTheirSlot) {
    TestWorkspace t;
    Record filled;
    // No NUL is left in the record, so only the slot's size can end a line. A slot is one byte
    // longer than its width: 71 for 70, 36 for 35 and 121 for 120.
    filled.bytes.fill('A');
    const std::string path = t.dir.file("voll.rzm");
    writeFileBytes(path, dataFileBytes("MT", 1, {filled}));
    t.dialogs.answerFile(FileDialogForm::Open, path);

    loadCommand(t.ws);

    ASSERT_EQ(t.store().wholeSet().count(), 1);
    EXPECT_EQ(t.display.lineText(1), std::string(71, 'A'));
    EXPECT_EQ(t.display.lineText(4), std::string(36, 'A'));
    EXPECT_EQ(t.display.lineText(10), std::string(121, 'A'));
}

// The user picks the file that holds the data being discarded and saves it
// from the switch's question: the records loaded are those just saved.
TEST(LoadTest, ReadsTheChosenFileAsTheSwitchHasJustSavedIt) {
    TestWorkspace t;
    t.store().adoptCategory(1);
    t.addRecords(2, "Neu");
    t.store().markModified();
    // The file starts with five "Alt" records while the store has two "Neu" ones, so the result
    // shows whether the load read the file before or after the save.
    const std::string path = writeFile(t, "menues.rzm", "MT", 5, "Alt");
    // The store is named after the same path, so that Yes to keeping the name writes into the
    // chosen file.
    t.store().rememberFile(path);
    // Copied before the command runs, as the load replaces the store's contents.
    const std::vector<Record> saved = recordsOf(t.store().wholeSet());
    t.dialogs.answerFile(FileDialogForm::Open, path);
    t.platform.expectMessage(kAppendQuestionText, kLoadCaptionText, kQuestionYesNoCancel,
                             MessageResult::No);
    t.platform.expectMessage(switchQuestion("Gesamtmenge"), kSwitchCaption, kStopYesNoCancel,
                             MessageResult::Yes);
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel,
                             MessageResult::Yes);

    loadCommand(t.ws);

    // The file now has a count of 2 instead of 5. A load that went on with the file as first
    // opened could miss this, which is why a replacement opens it again.
    EXPECT_EQ(readFileBytes(path), dataFileBytes("MT", 2, saved));
    EXPECT_TRUE(sameRecords(recordsOf(t.store().wholeSet()), saved));
    EXPECT_EQ(t.store().fileName().view(), path);
    EXPECT_FALSE(t.store().modified());
    EXPECT_EQ(t.display.caption, captionFor(path));
}

// The file can no longer be read when it is opened again after the switch:
// the data is gone already, the load reports the file and reads nothing.
TEST(LoadTest, AFileThatFailsAfterTheSwitchIsReportedAndNothingIsRead) {
    TestWorkspace t;
    // The data is unmodified, so the switch discards it without a question and the only message is
    // the one about the file.
    prepare(t, 1, 2, false);
    const std::string before(t.store().fileName().view());
    const std::string path = writeFile(t, "suppen.rzs", "SE", 3);
    t.dialogs.answerFile(FileDialogForm::Open, path);
    // Read 1 checks the header when the file is chosen and read 2 checks it again after the
    // switch, so this fails the second check.
    t.platform.failReadAt(2);
    t.platform.expectMessage(kWrongFormatText, kIoError, kExclamationOk);

    loadCommand(t.ws);

    EXPECT_EQ(t.platform.reads(), 2);
    EXPECT_TRUE(t.store().wholeSet().empty());
    EXPECT_EQ(t.store().currentCategory(), 3);
    // The store is empty and in category 3 by now, but it keeps the old file name: the new one is
    // taken over only once the file has passed its second check.
    EXPECT_EQ(t.store().fileName().view(), before);
    EXPECT_EQ(t.display.counterLine, "0/0 (0)");
    EXPECT_EQ(t.display.caption, "Kulinor's  Rezepta v1.2  -  [ZT 3/92]");
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    EXPECT_EQ(t.platform.cursorsAtMessages(), std::vector<CursorShape>{CursorShape::Arrow});
}

// The switch's Save overwrites the chosen file of category 2 with the data of
// category 1: the load follows the file, category and all.
TEST(LoadTest, AdoptsTheCategoryTheSwitchHasJustWrittenIntoTheChosenFile) {
    TestWorkspace t;
    t.store().adoptCategory(1);
    t.addRecords(2, "Neu");
    t.store().markModified();
    // The remembered name differs from the chosen file; answering No to keeping it opens the Save
    // dialog, and there the user picks the file that is about to be loaded.
    t.store().rememberFile(t.dir.file("menues.rzm"));
    const std::vector<Record> saved = recordsOf(t.store().wholeSet());
    const std::string path = writeFile(t, "auflauf.rza", "AP", 4, "Alt");
    t.dialogs.answerFile(FileDialogForm::Open, path);
    t.platform.expectMessage(switchQuestion("Gesamtmenge"), kSwitchCaption, kStopYesNoCancel,
                             MessageResult::Yes);
    t.platform.expectMessage(kKeepNameText, kSaveCaptionText, kQuestionYesNoCancel,
                             MessageResult::No);
    t.dialogs.answerFile(FileDialogForm::Save, path);

    loadCommand(t.ws);

    EXPECT_EQ(readFileBytes(path), dataFileBytes("MT", 2, saved));
    EXPECT_EQ(t.store().currentCategory(), 1);
    // The category changes twice: from 1 to 2 by the header checked at choosing, then back to 1 by
    // the header that the save has written meanwhile.
    ASSERT_EQ(t.display.highlights.size(), 2u);
    EXPECT_EQ(t.display.highlights[0].previous, 1);
    EXPECT_EQ(t.display.highlights[0].current, 2);
    EXPECT_EQ(t.display.highlights[1].previous, 2);
    EXPECT_EQ(t.display.highlights[1].current, 1);
    // The print title follows the category as well and must not be left at the one for category 2.
    EXPECT_EQ(t.ws.printDialog.title.view(), category(1).defaultPrintTitle);
    EXPECT_TRUE(sameRecords(recordsOf(t.store().wholeSet()), saved));
    EXPECT_EQ(t.store().fileName().view(), path);
}

}  // namespace
}  // namespace rezepta::test
