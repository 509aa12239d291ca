/*
 * Tests what switchCategory does to the records, the display and the print settings when the user
 * picks another category, loads a file or starts the program. prepare fills a workspace with
 * marker values, the test scripts the answers to the expected questions and dialogs, and switchTo
 * performs the switch. The markers then tell a part that was rewritten from one that was left
 * alone. The result of the switch is true when it was stopped, and in those tests the old
 * category, the records and the modified mark have to be still in place.
 */
#include "app/CategorySwitch.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

// A text the tests do not expect from the program itself, so finding it again in a display field
// shows that nothing was written there.
constexpr std::string_view kUntouched =
    "unber\xFC"
    "hrt";
constexpr std::string_view kOldTitle = "Alter Titel";
constexpr std::string_view kVersionCaption = "Kulinor's  Rezepta v1.2  -  [ZT 3/92]";
constexpr std::string_view kSaveCaption =
    "..gesamten Datenbestand l\xF6"
    "schen..";

// The question names the active set: the tests pass "Selektionsmenge" after activating the
// selection and "Gesamtmenge" otherwise. The \r is the line break inside the message.
std::string saveQuestion(std::string_view setName) {
    return "Soll der aktuelle Datenbestand in der\r" + std::string(setName) +
           " zuvor abgespeichert werden?";
}

// A store of category `category` with `records` records, the second current
// when there are any, a marked display and print settings that a clearing
// would reset.
void prepare(TestWorkspace& t, int category, int records) {
    // The category is set directly on the store, without going through switchCategory, so the
    // markers below are not disturbed by a switch.
    t.store().adoptCategory(category);
    t.addRecords(records);
    // An empty store has no record to make current. Choosing the second one, not the first, lets
    // tests see whether the position survived.
    if (records >= 2) {
        t.store().active().setCurrent(2);
    }
    t.display.counterLine = kUntouched;
    t.display.setName = kUntouched;
    t.display.caption = kUntouched;
    for (int n = 1; n <= kLineCount; ++n) {
        t.display.setLineText(n, kUntouched);
    }
    t.ws.printDialog.title.assign(kOldTitle);
    t.ws.print.title.assign(kOldTitle);
    // Both limits differ from 0, the value a clearing leaves, and from each other, so a reset or a
    // mix-up shows.
    t.ws.print.firstRecord = 3;
    t.ws.print.lastRecord = 9;
}

// The order of the positions matters: {3, 1} puts record 3 in the first slot of the selection, and
// a save of the selection writes it first.
void select(TestWorkspace& t, const std::vector<std::uint16_t>& positions) {
    RecordStore& s = t.store();
    for (std::uint16_t i : positions) {
        s.addToSelection(i);
    }
}

// Follows the order switchCategory relies on: the previous category is read first, then the store
// takes the new one, and both are known when the switch begins. The result is true when the switch
// was stopped and false when it went through, including a switch that had nothing to clear.
bool switchTo(TestWorkspace& t, int category, SwitchMode mode = SwitchMode::Interactive) {
    const int previous = t.store().currentCategory();
    t.store().adoptCategory(category);
    return switchCategory(t.ws, previous, mode, saveBeforeSwitch(t.ws));
}

// Counterpart of the display markers set in prepare; the line number is added to the message
// because all lines hold the same text.
void expectDisplayUntouched(const TestWorkspace& t) {
    EXPECT_EQ(t.display.counterLine, kUntouched);
    EXPECT_EQ(t.display.setName, kUntouched);
    EXPECT_EQ(t.display.caption, kUntouched);
    for (int n = 1; n <= kLineCount; ++n) {
        EXPECT_EQ(t.display.lineText(n), kUntouched) << "line " << n;
    }
}

// Counterpart of the print settings from prepare. It looks at the title in the print dialog's
// settings, the one a clearing replaces.
void expectPrintUntouched(const TestWorkspace& t) {
    EXPECT_EQ(t.ws.printDialog.title.view(), kOldTitle);
    EXPECT_EQ(t.ws.print.firstRecord, 3);
    EXPECT_EQ(t.ws.print.lastRecord, 9);
}

// After a clearing both sets are empty, no record is current (0) and the whole set is active
// again, even if the selection was active before. The display has to agree with this, so counter,
// set name and each line are compared too.
void expectEmptyStoreShown(const TestWorkspace& t) {
    EXPECT_TRUE(t.ws.store.wholeSet().empty());
    EXPECT_TRUE(t.ws.store.selectionSet().empty());
    EXPECT_EQ(t.ws.store.wholeSet().current(), 0);
    EXPECT_EQ(t.ws.store.activeSet(), ActiveSet::Whole);
    EXPECT_EQ(t.display.counterLine, "0/0 (0)");
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    for (int n = 1; n <= kLineCount; ++n) {
        EXPECT_EQ(t.display.lineText(n), "") << "line " << n;
    }
}

// One switch that asks nothing. With clears false the display and print markers must survive;
// expectedTitle is the print dialog's title afterwards in either case.
struct ClearCase {
    const char* name;
    SwitchMode mode;
    int previous;
    int current;
    int records;
    bool selectionActive;
    bool modified;  // only with an empty store, where nothing is asked
    bool clears;
    const char* expectedTitle;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class UnmodifiedSwitchTest : public testing::TestWithParam<ClearCase> {};

// No answer to a question is scripted here, because the data is either unmodified or there are no
// records to lose. The file name stays remembered although the records are gone.
TEST_P(UnmodifiedSwitchTest, ClearsWithoutAskingWhenDataIsLoaded) {
    const ClearCase& c = GetParam();
    TestWorkspace t;
    prepare(t, c.previous, c.records);
    if (c.selectionActive) {
        // The selection is filled before it is activated, so that the switch meets an active set
        // with records in it.
        select(t, {2, 1});
        t.store().activate(ActiveSet::Selection);
    }
    // Set after the records and the selection are in place, so the case's value holds whatever the
    // preparation did to the mark.
    setModified(t.store(), c.modified);
    t.store().rememberFile("/home/koch/alt.rzm");

    EXPECT_FALSE(switchTo(t, c.current, c.mode));

    EXPECT_EQ(t.store().currentCategory(), c.current);
    EXPECT_EQ(t.store().fileName().view(), "/home/koch/alt.rzm");
    EXPECT_EQ(t.ws.printDialog.title.view(), c.expectedTitle);
    // The new title goes into the print dialog's settings, while the title in ws.print keeps its
    // old text even when the range beside it is reset.
    EXPECT_EQ(t.ws.print.title.view(), kOldTitle);
    // The highlight moves and the busy cursor appears when the category really changes. Choosing
    // the same category again sets just the arrow, even if it clears the records.
    if (c.previous != c.current) {
        ASSERT_EQ(t.display.highlights.size(), 1u);
        EXPECT_EQ(t.display.highlights[0].previous, c.previous);
        EXPECT_EQ(t.display.highlights[0].current, c.current);
        EXPECT_EQ(t.display.highlights[0].context, nullptr);
        EXPECT_EQ(t.platform.cursorHistory(),
                  (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
    } else {
        EXPECT_TRUE(t.display.highlights.empty());
        EXPECT_EQ(t.platform.cursorHistory(), std::vector<CursorShape>{CursorShape::Arrow});
    }
    // This is the empty store with an unchanged category: nothing to clear and nothing to redraw.
    if (!c.clears) {
        expectDisplayUntouched(t);
        expectPrintUntouched(t);
        return;
    }
    expectEmptyStoreShown(t);
    EXPECT_EQ(t.ws.print.firstRecord, 0);
    EXPECT_EQ(t.ws.print.lastRecord, 0);
    // The caption is rewritten when records were thrown away. Moving an empty store to another
    // category resets the counter and the title but leaves the caption alone.
    EXPECT_EQ(t.display.caption, c.records > 0 ? kVersionCaption : kUntouched);
}

// The two empty-store cases are marked as modified to show that the mark alone does not bring up
// the question. In "Geb\xE4" "ck" the literal is split because the c would otherwise be read as
// another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Modes, UnmodifiedSwitchTest,
    testing::Values(
        ClearCase{"SameCategoryWith12", SwitchMode::Interactive, 3, 3, 12, false, false, true,
                  "Suppen & Eint\xF6"
                  "pfe: #D!"},
        ClearCase{"OtherCategory", SwitchMode::Interactive, 2, 6, 5, false, false, true,
                  "Getr\xE4"
                  "nke & Cocktails: #D!"},
        ClearCase{"SelectionActive", SwitchMode::Interactive, 1, 2, 6, true, false, true,
                  "Aufl\xE4"
                  "ufe & Pfannengerichte: #D!"},
        ClearCase{"BeforeLoad", SwitchMode::BeforeLoad, 1, 3, 12, false, false, true,
                  "Suppen & Eint\xF6"
                  "pfe: #D!"},
        ClearCase{"EmptyStoreToOtherCategory", SwitchMode::Interactive, 2, 5, 0, false, true, true,
                  "Kuchen & Geb\xE4"
                  "ck: #D!"},
        ClearCase{"EmptyStoreSameCategory", SwitchMode::Interactive, 3, 3, 0, false, true, false,
                  "Alter Titel"}),
    [](const testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

// The file must be written before the records are cleared, and with the category they belong to,
// not the new one. Only the active set is saved: two of the four records, in the order they were
// selected.
TEST(CategorySwitchTest, YesSavesTheSelectionUnderThePreviousCategory) {
    TestWorkspace t;
    prepare(t, 1, 4);
    select(t, {3, 1});
    t.store().activate(ActiveSet::Selection);
    t.store().markModified();
    // The records are copied now, since the store is empty by the time the file is compared.
    const Record third = t.store().wholeSet().at(3);
    const Record first = t.store().wholeSet().at(1);
    const std::string path = t.dir.file("menues.rzm");
    t.platform.expectMessage(saveQuestion("Selektionsmenge"), std::string(kSaveCaption),
                             kStopYesNoCancel, MessageResult::Yes);
    t.dialogs.answerFile(FileDialogForm::Save, path);

    EXPECT_FALSE(switchTo(t, 2));

    EXPECT_EQ(t.dialogs.fileMasks(), std::vector<std::string>{"*.rzm"});
    EXPECT_EQ(readFileBytes(path), dataFileBytes("MT", 2, {third, first}));
    EXPECT_EQ(t.store().currentCategory(), 2);
    // The path chosen in the save dialog stays remembered after the clearing.
    EXPECT_EQ(t.store().fileName().view(), path);
    expectEmptyStoreShown(t);
    EXPECT_EQ(t.display.caption, kVersionCaption);
    ASSERT_EQ(t.display.highlights.size(), 1u);
    EXPECT_EQ(t.display.highlights[0].previous, 1);
    EXPECT_EQ(t.display.highlights[0].current, 2);
    EXPECT_EQ(t.ws.print.lastRecord, 0);
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

// The store already holds category 2 when switchCategory is entered, so the cancelled switch has
// to put category 1 back.
TEST(CategorySwitchTest, CancelKeepsCategoryDataAndDisplay) {
    TestWorkspace t;
    prepare(t, 1, 4);
    select(t, {3, 1});
    t.store().activate(ActiveSet::Selection);
    t.store().markModified();
    t.platform.expectMessage(saveQuestion("Selektionsmenge"), std::string(kSaveCaption),
                             kStopYesNoCancel, MessageResult::Cancel);

    EXPECT_TRUE(switchTo(t, 2));

    const RecordStore& s = t.store();
    EXPECT_EQ(s.currentCategory(), 1);
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(s.activeSet(), ActiveSet::Selection);
    EXPECT_EQ(s.wholeSet().count(), 4);
    EXPECT_EQ(s.wholeSet().at(4).line(1), "Rezept 4");
    EXPECT_EQ(s.selectionSet().count(), 2);
    // The selection still refers to the same slot as the whole set: its first entry is record 3,
    // as selected.
    EXPECT_EQ(s.selectionSet().slot(1), s.wholeSet().slot(3));
    EXPECT_TRUE(t.display.highlights.empty());
    // An empty history means that the switch stopped before it touched the cursor at all, not that
    // it put it back.
    EXPECT_TRUE(t.platform.cursorHistory().empty());
    expectDisplayUntouched(t);
    expectPrintUntouched(t);
}

// Previous and new category are both 4 here: choosing the category again also asks about modified
// data and, on "Nein", clears it.
TEST(CategorySwitchTest, NoDiscardsWithoutSaving) {
    TestWorkspace t;
    prepare(t, 4, 3);
    t.store().markModified();
    t.platform.expectMessage(saveQuestion("Gesamtmenge"), std::string(kSaveCaption),
                             kStopYesNoCancel, MessageResult::No);

    EXPECT_FALSE(switchTo(t, 4));

    expectEmptyStoreShown(t);
    EXPECT_EQ(t.store().currentCategory(), 4);
    EXPECT_EQ(t.display.caption, kVersionCaption);
    // No file dialog was opened, so the records went without an attempt to save them.
    EXPECT_TRUE(t.dialogs.fileMasks().empty());
}

// "Ja" at the save question, then the Save given up at its own question or
// dialog: nothing was saved, so the switch stops as on Cancel and the data
// stays, still marked as changed.
struct GivenUpCase {
    const char* name;
    const char* fileName;
    // True when a file name is remembered: Save then asks first whether to keep it, and that
    // question is cancelled. Without a name the file dialog opens at once and is the step given
    // up.
    bool askedToKeepName;
};

void PrintTo(const GivenUpCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveGivenUpTest : public testing::TestWithParam<GivenUpCase> {};

// Giving up inside Save has to count as giving up the switch; otherwise a "Ja" followed by a
// cancel would lose the records.
TEST_P(SaveGivenUpTest, KeepsTheData) {
    const GivenUpCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 3, 5);
    t.store().markModified();
    t.store().rememberFile(c.fileName);
    t.platform.expectMessage(saveQuestion("Gesamtmenge"), std::string(kSaveCaption),
                             kStopYesNoCancel, MessageResult::Yes);
    if (c.askedToKeepName) {
        t.platform.expectMessage(
            "Soll der bisherige Dateiname f\xFC"
            "r die zu\rspeichernde Datei beibehalten werden?",
            "..Datenbestand speichern..", kQuestionYesNoCancel, MessageResult::Cancel);
    } else {
        // std::nullopt is the answer of a file dialog closed without a name.
        t.dialogs.answerFile(FileDialogForm::Save, std::nullopt);
    }

    EXPECT_TRUE(switchTo(t, 6));

    const RecordStore& s = t.store();
    EXPECT_EQ(s.currentCategory(), 3);
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(s.wholeSet().count(), 5);
    // The remembered name is the one from before, whether it was empty or not.
    EXPECT_EQ(s.fileName().view(), c.fileName);
    EXPECT_TRUE(t.display.highlights.empty());
    expectPrintUntouched(t);
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SaveGivenUpTest,
    testing::Values(GivenUpCase{"FileDialogCancelled", "", false},
                    GivenUpCase{"KeepNameCancelled", "/home/koch/suppen.rzs", true}),
    [](const testing::TestParamInfo<GivenUpCase>& info) { return info.param.name; });

// Save could not write the data: the switch stops as on Cancel, so that the
// data the user wanted kept is still there.
struct FailureCase {
    const char* name;
    // Prepares the platform for the failure. It runs after the old file has been written and
    // before the switch.
    void (*arrange)(ScriptedPlatform&);
    // Puts the target into a directory that does not exist, so there is also no old file to
    // compare afterwards.
    bool missingDirectory;
    const char* text;
    const char* caption;
    MessageStyle style;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

void noFreeSpace(ScriptedPlatform& p) {
    p.setFreeSpace(39);
}
void firstWriteFails(ScriptedPlatform& p) {
    p.failWriteAt(1);
}
void escapeHeld(ScriptedPlatform& p) {
    p.pressFromPoll(AbortKey::Escape, 1);
}
// For the case where the missing directory is the whole cause; it spares the test a check for a
// null pointer.
void nothingArranged(ScriptedPlatform&) {}

class SaveFailureTest : public testing::TestWithParam<FailureCase> {};

// Two messages are expected, the save question and then the report of the failure. After that the
// switch must stop with records, position, category and modified mark as they were.
TEST_P(SaveFailureTest, KeepsTheData) {
    const FailureCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 2, 3);
    t.store().markModified();
    const std::string path =
        c.missingDirectory ? t.dir.file("fehlt/auflauf.rza") : t.dir.file("auflauf.rza");
    // An older file of the same name is put in place to show at the end that a failed or aborted
    // save leaves its content alone.
    if (!c.missingDirectory) {
        writeFileBytes(path, "bisher");
    }
    c.arrange(t.platform);
    t.platform.expectMessage(saveQuestion("Gesamtmenge"), std::string(kSaveCaption),
                             kStopYesNoCancel, MessageResult::Yes);
    t.dialogs.answerFile(FileDialogForm::Save, path);
    t.platform.expectMessage(c.text, c.caption, c.style);

    EXPECT_TRUE(switchTo(t, 5));

    const RecordStore& s = t.store();
    EXPECT_EQ(s.currentCategory(), 2);
    EXPECT_TRUE(s.modified());
    ASSERT_EQ(s.wholeSet().count(), 3);
    EXPECT_EQ(s.wholeSet().current(), 2);
    EXPECT_EQ(s.wholeSet().at(3).line(1), "Rezept 3");
    // The path was chosen but nothing was saved under it, so it must not become the remembered
    // file name.
    EXPECT_TRUE(s.fileName().empty());
    EXPECT_TRUE(t.display.highlights.empty());
    EXPECT_EQ(t.display.counterLine, kUntouched);
    EXPECT_EQ(t.display.lineText(1), kUntouched);
    expectPrintUntouched(t);
    if (!c.missingDirectory) {
        EXPECT_EQ(readFileBytes(path), "bisher");
    }
}

// Too little space and a file that cannot be created give the same message; a failing write and an
// abort by the user have texts of their own, and the abort comes as information, not as a warning.
INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFailureTest,
    testing::Values(FailureCase{"NoFreeSpace", noFreeSpace, false,
                                "Angegebene Datei kann\rnicht geschrieben werden!",
                                "Ein-/Ausgabe-Fehler", kExclamationOk},
                    FailureCase{"CannotCreate", nothingArranged, true,
                                "Angegebene Datei kann\rnicht geschrieben werden!",
                                "Ein-/Ausgabe-Fehler", kExclamationOk},
                    FailureCase{"WriteFails", firstWriteFails, false,
                                "Beim Speichern der Datei\rist ein Fehler aufgetreten!",
                                "Ein-/Ausgabe-Fehler", kExclamationOk},
                    FailureCase{"Aborted", escapeHeld, false,
                                "Manueller Abbruch des Schreibvorgangs!",
                                "..Datens\xE4"
                                "tze speichern..",
                                kInfoOk}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The stored title is the one found at the start; it is replaced in the print dialog when it is
// empty and kept otherwise.
struct StartupCase {
    const char* name;
    const char* storedTitle;
    const char* expectedTitle;
};

void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupSwitchTest : public testing::TestWithParam<StartupCase> {};

// At the start there is no previous category, hence the 0, and prepare has already set category 4.
// Unlike the other modes, this one keeps the records and the print range and shows what is loaded.
TEST_P(StartupSwitchTest, DrawsShowsAndPresetsOnlyAnEmptyTitle) {
    const StartupCase& c = GetParam();
    TestWorkspace t;
    prepare(t, 4, 3);
    // Overwrites the title that prepare has set, in both places, so that the empty case really
    // starts empty.
    t.ws.print.title.assign(c.storedTitle);
    t.ws.printDialog.title.assign(c.storedTitle);

    EXPECT_FALSE(switchCategory(t.ws, 0, SwitchMode::Startup, saveBeforeSwitch(t.ws)));

    ASSERT_EQ(t.display.highlights.size(), 1u);
    EXPECT_EQ(t.display.highlights[0].previous, 0);
    EXPECT_EQ(t.display.highlights[0].current, 4);
    EXPECT_EQ(t.display.highlights[0].context, nullptr);
    EXPECT_EQ(t.ws.printDialog.title.view(), c.expectedTitle);
    EXPECT_EQ(t.ws.print.title.view(), c.storedTitle);
    EXPECT_EQ(t.ws.print.firstRecord, 3);
    EXPECT_EQ(t.ws.print.lastRecord, 9);
    EXPECT_EQ(t.store().wholeSet().count(), 3);
    // The position from prepare is shown as it is: record 2 of 3, which is why the first line
    // reads "Rezept 2".
    EXPECT_EQ(t.display.counterLine, "2/3 (0)");
    EXPECT_EQ(t.display.setName, "Gesamtmenge");
    EXPECT_EQ(t.display.lineText(1), "Rezept 2");
    EXPECT_EQ(t.display.caption, kUntouched);
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

INSTANTIATE_TEST_SUITE_P(
    StoredTitle, StartupSwitchTest,
    testing::Values(StartupCase{"Empty", "", "Salate & Desserts: #D!"},
                    StartupCase{"Kept", "Unsere Familienrezepte", "Unsere Familienrezepte"}),
    [](const testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

// While the save question waits for the user, the window may repaint: the
// current category is then still the one whose data is loaded, whatever the
// answer turns out to be.
class QuestionTimeTest : public testing::TestWithParam<MessageResult> {};

// switchTo puts category 4 into the store before the switch begins, so the switch must set it back
// to 1 before it asks and take 4 again once the answer allows it.
TEST_P(QuestionTimeTest, TheLoadedCategoryIsCurrentWhileTheQuestionIsOpen) {
    TestWorkspace t;
    prepare(t, 1, 2);
    t.store().markModified();
    // Starts at 0, which is not the expected category, so the test also fails if the callback is
    // not run.
    int currentWhileAsked = 0;
    t.platform.whileMessageShown([&] { currentWhileAsked = t.store().currentCategory(); });
    t.platform.expectMessage(saveQuestion("Gesamtmenge"), std::string(kSaveCaption),
                             kStopYesNoCancel, GetParam());

    const bool cancelled = switchTo(t, 4);

    EXPECT_EQ(currentWhileAsked, 1);
    EXPECT_EQ(cancelled, GetParam() == MessageResult::Cancel);
    // Checks the end state as well: 1 after a cancel, 4 after the records were discarded.
    EXPECT_EQ(t.store().currentCategory(), cancelled ? 1 : 4);
}

// "Ja" is not among the answers, as it would lead on to a file dialog that this test does not
// script.
INSTANTIATE_TEST_SUITE_P(Answers, QuestionTimeTest,
                         testing::Values(MessageResult::Cancel, MessageResult::No));

}  // namespace
}  // namespace rezepta::test
