/*
 * Drives printCommand from the opened dialog to the finished job, with scripted answers in place
 * of the user. A test prepares records and settings, queues a dialog answer and the messages it
 * expects, runs the command, and then looks at the stored settings, the dialog state, the cursor
 * history and the printed text. The order of the command shows in what survives: cancelling the
 * dialog discards the edits, while stopping at the no-field message or the summary keeps them. The
 * last two tests check initPrintDialogState alone.
 */
#include "print/PrintJob.h"

#include <gtest/gtest.h>
#include "app/DialogCommands.h"

#include <functional>
#include <string>

#include "PrintFixture.h"

namespace rezepta::test {
namespace {

const std::string kCaption(kPrintCaption);
const std::string kNoField =
    "Es wurde kein Feld ausgew\xE4"
    "hlt.\rDaher kein Drucken m\xF6"
    "glich!";

// The second number of each pair includes margins: left is the line width plus left margin,
// withMargins the page height plus top and bottom margin. A mail-merge run shows only the part
// about the records and so does not use this.
std::string summary(unsigned width, unsigned left, unsigned lines, unsigned withMargins,
                    unsigned count, unsigned first, unsigned last) {
    return "Breite einer Druckzeile:  " + std::to_string(width) + " Zeichen  (mit Rand " +
           std::to_string(left) +
           ")\rH\xF6"
           "he einer Druckseite:   " +
           std::to_string(lines) + " Zeilen  (mit Rand " + std::to_string(withMargins) +
           ")\rAnzahl der Datens\xE4"
           "tze:  " +
           std::to_string(count) + "  (von " + std::to_string(first) + " bis " +
           std::to_string(last) + ")\r\rAbbruch mit SPACE oder der RECHTEN Maustaste";
}

// A workspace as after a start without configuration file, with the dialog
// state built from the default settings.
struct JobFixture : testing::Test {
    // Format, output, options and fields of the dialog are taken from the settings here. A test
    // that changes them in t.ws.print afterwards has to call this again, while the numbers are
    // filled in when the dialog opens.
    JobFixture() { initPrintDialogState(t.ws.printDialog, t.ws.print); }
    TestWorkspace t;
};

TEST_F(JobFixture, EmptySetRefusesWithItsName) {
    // No dialog answer is queued: an empty set is refused before the dialog would open.
    for (const auto& [active, name] : {std::pair{ActiveSet::Whole, "Gesamtmenge"},
                                       std::pair{ActiveSet::Selection, "Selektionsmenge"}}) {
        t.store().activate(active);
        t.platform.expectMessage("In der " + std::string(name) +
                                     " sind\rkeine Datens\xE4"
                                     "tze vorhanden.\r"
                                     "Daher kein Drucken m\xF6"
                                     "glich!",
                                 kCaption, kInfoOk);
        printCommand(t.ws);
        // Checked in each round, so that a message missing for the first set is reported there and
        // not mixed up with the second.
        t.platform.verifyMessages();
    }
    // The refusal leaves even the unset record range as it was.
    EXPECT_EQ(t.ws.print, PrintSettings{});
}

TEST_F(JobFixture, OpeningFillsInTheUnsetRangeAndKeepsItWhenCancelled) {
    t.addRecords(40);
    // Zero stands for an unset number. Opening the dialog replaces it with the full range and one
    // copy, and writes that to the settings too, where it stays after a cancel.
    t.ws.print.firstRecord = 0;
    t.ws.print.lastRecord = 0;
    t.ws.print.copies = 0;
    PrintDialogState shown;
    t.dialogs.answerPrint([&](PrintDialogState& d) {
        // Copies the state as the user would see it; after the cancel the edited state is no
        // longer available.
        shown = d;
        return false;
    });
    printCommand(t.ws);
    EXPECT_EQ(shown.firstRecord.view(), "1");
    EXPECT_EQ(shown.lastRecord.view(), "40");
    EXPECT_EQ(shown.copies.view(), "1");
    EXPECT_EQ(shown.leftMargin.view(), "5");
    EXPECT_EQ(shown.topMargin.view(), "1");
    EXPECT_EQ(shown.pageLines.view(), "64");
    EXPECT_EQ(shown.bottomMargin.view(), "1");
    EXPECT_EQ(t.ws.print.firstRecord, 1);
    EXPECT_EQ(t.ws.print.lastRecord, 40);
    EXPECT_EQ(t.ws.print.copies, 1);

    // What a category switch that discards the data leaves, and a new file.
    t.store().clear();
    // Only a zero is replaced by the size of the new set, so the old end of 40 has to be reset for
    // 25 to appear.
    t.ws.print.firstRecord = 0;
    t.ws.print.lastRecord = 0;
    t.addRecords(25);
    t.dialogs.answerPrint([&](PrintDialogState& d) {
        shown = d;
        return false;
    });
    printCommand(t.ws);
    EXPECT_EQ(shown.firstRecord.view(), "1");
    EXPECT_EQ(shown.lastRecord.view(), "25");
}

// One edit of the dialog and the settings expected from it. The seven numbers of a row are first
// and last record, copies, left, top and bottom margin, and page lines; an unedited dialog gives
// 1, 40, 1, 5, 1, 1, 64.
struct CorrectionCase {
    std::string name;
    std::function<void(PrintDialogState&)> edit;
    std::uint16_t first, last;
    std::uint8_t copies, left, top, bottom;
    std::uint16_t pageLines;
};

// Shows the name alone, as a std::function has no readable form.
void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.name;
}

class CorrectionTest : public testing::TestWithParam<CorrectionCase> {};

// No field is ticked, so the command ends at the no-field message with the
// corrected values stored.
TEST_P(CorrectionTest, StoresTheCorrectedNumbers) {
    const CorrectionCase& c = GetParam();
    TestWorkspace t;
    initPrintDialogState(t.ws.printDialog, t.ws.print);
    t.addRecords(40);
    t.dialogs.answerPrint([&](PrintDialogState& d) {
        // The fields are cleared before the edit of the case runs, so every row ends at the same
        // message and needs no summary text.
        d.field.fill(0);
        c.edit(d);
        return true;
    });
    t.platform.expectMessage(kNoField, kCaption, kInfoOk);
    printCommand(t.ws);
    const PrintSettings& s = t.ws.print;
    EXPECT_EQ(s.firstRecord, c.first);
    EXPECT_EQ(s.lastRecord, c.last);
    EXPECT_EQ(s.copies, c.copies);
    EXPECT_EQ(s.leftMargin, c.left);
    EXPECT_EQ(s.topMargin, c.top);
    EXPECT_EQ(s.bottomMargin, c.bottom);
    EXPECT_EQ(s.pageLines, c.pageLines);
}

// The last record is brought into 1 to 40 first, then the first record into 1 to last. Empty text
// counts as 0, which becomes 1 for the last record and for the copies, but stays 0 for a margin.
INSTANTIATE_TEST_SUITE_P(
    Texts, CorrectionTest,
    testing::Values(
        CorrectionCase{"Unchanged", [](PrintDialogState&) {}, 1, 40, 1, 5, 1, 1, 64},
        CorrectionCase{"LastZeroBecomesOne", [](PrintDialogState& d) { d.lastRecord.assign("0"); },
                       1, 1, 1, 5, 1, 1, 64},
        CorrectionCase{"LastEmptyBecomesOne", [](PrintDialogState& d) { d.lastRecord.assign(""); },
                       1, 1, 1, 5, 1, 1, 64},
        CorrectionCase{"LastBeyondTheSet", [](PrintDialogState& d) { d.lastRecord.assign("999"); },
                       1, 40, 1, 5, 1, 1, 64},
        CorrectionCase{"FirstAfterLast",
                       [](PrintDialogState& d) {
                           // The last record is within the set and stays 40; the first is beyond
                           // it and is lowered from 50 to 40.
                           d.firstRecord.assign("50");
                           d.lastRecord.assign("40");
                       },
                       40, 40, 1, 5, 1, 1, 64},
        CorrectionCase{"FirstAfterACorrectedLast",
                       [](PrintDialogState& d) {
                           // "x" reads as 0, so the last record becomes 1. The first is compared
                           // with that corrected value and drops from 7 to 1; compared with the
                           // typed one it would have nothing sensible to go by.
                           d.firstRecord.assign("7");
                           d.lastRecord.assign("x");
                       },
                       1, 1, 1, 5, 1, 1, 64},
        CorrectionCase{"FirstZeroOrNegative",
                       [](PrintDialogState& d) {
                           // The sign is lost in parsing, so "-12" is record 12 and lies within 1
                           // to 30 without correction.
                           d.firstRecord.assign("-12");
                           d.lastRecord.assign("30");
                       },
                       12, 30, 1, 5, 1, 1, 64},
        CorrectionCase{"CopiesEmpty", [](PrintDialogState& d) { d.copies.assign(""); }, 1, 40, 1, 5,
                       1, 1, 64},
        CorrectionCase{"LettersInTheMarginGiveZero",
                       [](PrintDialogState& d) {
                           // "a1" and the empty text read as 0, which is a valid margin, and "7."
                           // reads as 7.
                           d.leftMargin.assign("a1");
                           d.bottomMargin.assign("");
                           d.topMargin.assign("7.");
                       },
                       1, 40, 1, 0, 7, 0, 64},
        CorrectionCase{"ExponentsAndSigns",
                       [](PrintDialogState& d) {
                           // The fields go through the same number parsing as in DialogNumberTest:
                           // "1e2" is 100 lines, "-3" three copies and "+9" a margin of 9.
                           d.pageLines.assign("1e2");
                           d.copies.assign("-3");
                           d.leftMargin.assign("+9");
                       },
                       1, 40, 3, 9, 1, 1, 100}),
    [](const testing::TestParamInfo<CorrectionCase>& info) { return info.param.name; });

TEST_F(JobFixture, NoFieldForTheFormatKeepsTheStoredValues) {
    t.addRecords(3);
    t.dialogs.answerPrint([](PrintDialogState& d) {
        d.title.assign("Neu");
        // The list format takes fields 1 to 4 only. With just 5 and 6 ticked there is nothing to
        // print, although two boxes are set.
        d.format = {1, 0, 0, 0};
        d.field = {0, 0, 0, 0, 1, 1};
        return true;
    });
    t.platform.expectMessage(kNoField, kCaption, kInfoOk);
    printCommand(t.ws);
    EXPECT_EQ(t.ws.print.title.view(), "Neu");
    EXPECT_EQ(printFormatOf(t.ws.print), PrintFormat::List);
    // The ticks that the list cannot use are stored all the same, so they are there again when
    // another format is chosen.
    EXPECT_EQ(t.ws.print.printField, (std::array<std::uint16_t, 6>{0, 0, 0, 0, 1, 1}));
    // A run that stops here sets the busy cursor once; one that goes on to print sets it a second
    // time.
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

TEST_F(JobFixture, FormPrintsTheMultiLineFieldsThatTheListRefuses) {
    t.addRecord({"Brot", "", "", "", "Mehl"});
    t.dialogs.answerPrint([](PrintDialogState& d) {
        d.field = {0, 0, 0, 0, 1, 0};
        // The options are, in this order, field names, line numbers, page numbers and single
        // sheet. With all of them off, only the text itself remains.
        d.options = {0, 0, 0, 0};
        d.leftMargin.assign("0");
        d.topMargin.assign("0");
        return true;
    });
    // "Mehl" gives the width 4, and a left margin of 0 leaves it at 4. The height 64 becomes 65
    // through the bottom margin alone.
    t.platform.expectMessage(summary(4, 4, 64, 65, 1, 1, 1), kCaption, kPlainOkCancel);
    printCommand(t.ws);
    // The top margin is 0, so the first empty line belongs to the form: it precedes a multi-line
    // field.
    EXPECT_EQ(onlyPrinterJob(t), crlfLines({"", "Mehl", "", ""}));
}

TEST_F(JobFixture, PageLinesAreRaisedToTheMinimumAndShownNextTime) {
    t.addRecord({"Ei", "1"});
    // The width expected below is number 1, gap 2, widest name 11, separator 4 and "Ei" 2,
    // together 20, and 25 with the default left margin of 5.
    t.dialogs.answerPrint([](PrintDialogState& d) {
        d.title.assign("Rezepte: #D!");
        d.pageLines.assign("5");
        return true;
    });
    // Title block 3 + 1, six fields, two field-name lines: 12.
    t.platform.expectMessage(summary(20, 25, 12, 14, 1, 1, 1), kCaption, kPlainOkCancel,
                             MessageResult::Cancel);
    printCommand(t.ws);
    // The raised value is stored before the summary appears, so cancelling there does not bring
    // back the 5.
    EXPECT_EQ(t.ws.print.pageLines, 12);

    PrintDialogState shown;
    t.dialogs.answerPrint([&](PrintDialogState& d) {
        shown = d;
        return false;
    });
    printCommand(t.ws);
    EXPECT_EQ(shown.pageLines.view(), "12");
}

TEST_F(JobFixture, SummaryOfAFormRun) {
    t.addRecords(17);
    // Seventeen records need a number column of 2, so the width is 2 + 2 + 11 + 4 + 33 = 52, and
    // 57 with the left margin. One long name is enough to set it for the whole run.
    t.store().wholeSet().at(1).setLine(1, std::string(33, 'x'));
    t.dialogs.answerPrint([](PrintDialogState&) { return true; });
    t.platform.expectMessage(summary(52, 57, 64, 66, 17, 1, 17), kCaption, kPlainOkCancel,
                             MessageResult::Cancel);
    printCommand(t.ws);
    EXPECT_TRUE(t.platform.printed().empty());
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

TEST_F(JobFixture, SummaryOfAMailMergeRunHasOnlyTheCount) {
    t.addRecords(9);
    t.dialogs.answerPrint([](PrintDialogState& d) {
        // The format flags are list, form, labels and mail merge, in this order.
        d.format = {0, 0, 0, 1};
        d.firstRecord.assign("3");
        d.lastRecord.assign("7");
        return true;
    });
    // Records 3 to 7 are 7 - 3 + 1 = 5. Line width and page height are left out of the message, as
    // this format has no measured layout.
    t.platform.expectMessage(
        "Anzahl der Datens\xE4"
        "tze:  5  (von 3 bis 7)\r\rAbbruch mit SPACE oder der RECHTEN "
        "Maustaste",
        kCaption, kPlainOkCancel, MessageResult::Cancel);
    printCommand(t.ws);
}

TEST_F(JobFixture, ConfirmedRunPrintsTheFormExample) {
    setUpFormExample(t, PrintTarget::Printer);
    // Back to unset, so that the run also depends on the range being filled in when the dialog
    // opens.
    t.ws.print.lastRecord = 0;
    // The fixture built the dialog state from the defaults. Without this call the confirmed dialog
    // would bring back all six fields in place of the example's three.
    initPrintDialogState(t.ws.printDialog, t.ws.print);
    t.dialogs.answerPrint([](PrintDialogState&) { return true; });
    t.platform.expectMessage(summary(32, 34, 64, 66, 1, 1, 1), kCaption, kPlainOkCancel);
    printCommand(t.ws);
    // "Seite 1" has 7 characters, centred in 32 columns: (32 - 7) / 2 = 12, plus the left margin
    // of 2.
    EXPECT_EQ(
        onlyPrinterJob(t),
        crlfLines({"", std::string(14, ' ') + "Seite 1", "", "  1  Bezeichnung :  Kartoffelsuppe",
                   "           Menge :  4 Personen", "     ",
                   "     Zutaten:", "       1 kg Kartoffeln", "       2 Zwiebeln", "", ""}));
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Busy, CursorShape::Arrow}));
}

TEST_F(JobFixture, CancelForgetsEverythingEditedInTheDialog) {
    t.addRecords(3);
    t.ws.print.title.assign("Alt");
    // Matches the size of the set, so that opening the dialog finds no unset end to fill in and
    // the settings can stay equal to settingsBefore.
    t.ws.print.lastRecord = 3;
    // The dialog state was built before the title was set, so it needs the title as well.
    t.ws.printDialog.title.assign("Alt");
    t.dialogs.answerPrint([](PrintDialogState& d) {
        d.title.assign("Neu");
        d.copies.assign("9");
        d.format = {0, 0, 1, 0};
        d.field.fill(0);
        return false;
    });
    const PrintSettings settingsBefore = t.ws.print;
    const PrintDialogState dialogBefore = t.ws.printDialog;
    printCommand(t.ws);
    EXPECT_EQ(t.ws.printDialog.title.view(), "Alt");
    EXPECT_EQ(t.ws.printDialog.format, dialogBefore.format);
    EXPECT_EQ(t.ws.printDialog.field, dialogBefore.field);
    EXPECT_EQ(t.ws.printDialog.copies.view(), "1");
    EXPECT_EQ(t.ws.print, settingsBefore);
    // A cancelled dialog returns before the cursor is touched, not merely with the arrow restored.
    EXPECT_TRUE(t.platform.cursorHistory().empty());
}

TEST_F(JobFixture, CancelAtTheSummaryKeepsTheNewValues) {
    t.addRecord({"Ei"});
    t.dialogs.answerPrint([](PrintDialogState& d) {
        d.title.assign("Neu");
        // Without names and numbers "Ei" needs 2 columns, but the title "Neu" needs 3 and sets the
        // width; the left margin makes 8.
        d.field = {1, 0, 0, 0, 0, 0};
        d.options = {0, 0, 0, 1};
        d.output = {0, 0, 1};
        return true;
    });
    t.platform.expectMessage(summary(3, 8, 64, 66, 1, 1, 1), kCaption, kPlainOkCancel,
                             MessageResult::Cancel);
    printCommand(t.ws);
    // Unlike a cancel in the dialog itself, this one comes after the values have been taken over
    // into settings and dialog state.
    EXPECT_EQ(t.ws.print.title.view(), "Neu");
    EXPECT_EQ(t.ws.printDialog.title.view(), "Neu");
    EXPECT_EQ(printTargetOf(t.ws.print), PrintTarget::AnsiFile);
    EXPECT_EQ(t.ws.print.withFieldNames, 0);
    EXPECT_EQ(t.ws.print.singleSheet, 1);
    EXPECT_TRUE(t.platform.printed().empty());
}

TEST_F(JobFixture, ButtonsAreStoredAsOneChoicePerGroup) {
    t.addRecord({"Ei"});
    t.dialogs.answerPrint([](PrintDialogState& d) {
        // No format set falls back to the form, and of the two outputs the first one wins. Other
        // values than 0 and 1 count as ticked and are stored as 1.
        d.format = {0, 0, 0, 0};
        d.output = {0, 1, 1};
        d.options = {0, 2, 0, 0};
        d.field = {3, 0, 0, 0, 0, 0};
        return true;
    });
    // Number 1, gap 2 and "Ei" 2 make 5, and 10 with the left margin.
    t.platform.expectMessage(summary(5, 10, 64, 66, 1, 1, 1), kCaption, kPlainOkCancel,
                             MessageResult::Cancel);
    printCommand(t.ws);
    const PrintSettings& s = t.ws.print;
    EXPECT_EQ((std::array{s.formatList, s.formatForm, s.formatLabels, s.formatMailMerge}),
              (std::array<std::uint16_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ((std::array{s.toPrinter, s.toAsciiFile, s.toAnsiFile}),
              (std::array<std::uint16_t, 3>{0, 1, 0}));
    EXPECT_EQ(s.withLineNumbers, 1);
    EXPECT_EQ(s.printField[0], 1);
}

TEST(InitPrintDialogStateTest, DefaultsOfAStartWithoutConfiguration) {
    TestWorkspace t;
    // A title left from earlier use has to be overwritten, even by an empty one.
    t.ws.printDialog.title.assign("vorher");
    initPrintDialogState(t.ws.printDialog, t.ws.print);
    const PrintDialogState& d = t.ws.printDialog;
    EXPECT_EQ(d.title.view(), "");
    EXPECT_EQ(d.format, (std::array<std::uint16_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(d.output, (std::array<std::uint16_t, 3>{1, 0, 0}));
    EXPECT_EQ(d.options, (std::array<std::uint16_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(d.field, (std::array<std::uint16_t, 6>{1, 1, 1, 1, 1, 1}));
}

TEST(InitPrintDialogStateTest, DamagedFlagsShowOneChoicePerGroup) {
    TestWorkspace t;
    PrintSettings& s = t.ws.print;
    s.title.assign("Gespeichert");
    // Of two formats set the earlier one, labels, is shown. No output at all shows the printer.
    s.formatForm = 0;
    s.formatLabels = 1;
    s.formatMailMerge = 1;
    s.toPrinter = 0;
    s.withFieldNames = 0;
    // Any word other than 0 appears as a ticked box with the value 1, as with the 0xFFFF below.
    s.withPageNumbers = 7;
    s.printField = {0, 0xFFFF, 0, 1, 0, 0};
    initPrintDialogState(t.ws.printDialog, t.ws.print);
    const PrintDialogState& d = t.ws.printDialog;
    EXPECT_EQ(d.title.view(), "Gespeichert");
    EXPECT_EQ(d.format, (std::array<std::uint16_t, 4>{0, 0, 1, 0}));
    EXPECT_EQ(d.output, (std::array<std::uint16_t, 3>{1, 0, 0}));
    EXPECT_EQ(d.options, (std::array<std::uint16_t, 4>{0, 1, 1, 1}));
    EXPECT_EQ(d.field, (std::array<std::uint16_t, 6>{0, 1, 0, 1, 0, 0}));
}

}  // namespace
}  // namespace rezepta::test
