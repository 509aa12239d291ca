/*
 * Runs whole print jobs and compares the resulting bytes with expected text, once per print format
 * and target. A test fills a workspace with records and print settings, scripts the file dialog,
 * messages, keys or failures on the fake platform, and only then prints, because the run consumes
 * those scripted answers. Afterwards it reads back the printer job or the file, and often the
 * cursor shapes, write counts or poll counts as well. Tables of cases drive the worked examples,
 * page layouts, write failures, aborts and copy questions; single tests cover the remaining
 * behaviour. Two tests at the end check the centring, rule and charset helpers directly.
 */
#include "print/PrintOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "app/DialogCommands.h"
#include "platform/PosixFiles.h"
#include "print/PrintText.h"

namespace rezepta::test {
namespace {

std::string rule(std::size_t n, char c) {
    return std::string(n, c);
}
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// These are the code page 850 bytes for the double and single horizontal rule. In the ANSI charset
// 0xC4 is the letter Ä, so a rule byte and a text byte of equal value have to be told apart by the
// output.
constexpr char kOemDouble = '\xCD';
constexpr char kOemSingle = '\xC4';

// Only the two rule characters differ between the targets. The title is centred over the part of
// the row that follows the two leading blanks: number 1, gap 2, columns 14 and 10 with a gap of 2
// make 29, and (29 - 7) / 2 = 11, which gives 13 blanks with the leading two.
std::string listExample(char doubleRule, char singleRule) {
    return crlfLines({"", blanks(13) + "Test: 2", blanks(13) + rule(7, doubleRule), "",
                      "     Bezeichnung     Menge",
                      "     " + rule(14, singleRule) + "  " + rule(10, singleRule),
                      "  1  Kartoffelsuppe  4 Personen", "  2  Apfelkuchen     1 Blech"});
}

// Names are right-aligned before the colon, so "Menge" gets 11 blanks to end in the same column as
// "Bezeichnung". The line of five blanks is the separator before a field of several lines; it
// carries the indent, unlike the two empty lines that close the record.
const std::string kFormExample =
    crlfLines({"", blanks(14) + "Seite 1", "", "  1  Bezeichnung :  Kartoffelsuppe",
               "           Menge :  4 Personen", "     ", "     Zutaten:", "       1 kg Kartoffeln",
               "       2 Zwiebeln", "", ""});

// The trailing blank of the data row belongs to the expected bytes, so an editor that strips or
// reflows it breaks the comparison.
const std::string kMailMergeExample =
    crlfLines({"Feld1;Feld2;Feld6", "Apfelkuchen;1 Blech;Teig kneten. Backen. "});

// The first n lines of `output`, CR LF included.
std::string firstLines(const std::string& output, int n) {
    // With n = 0 the loop is skipped and the result is empty, which the case of a failing first
    // write relies on. n must not exceed the number of CR LF pairs: find would return npos, and
    // npos + 2 wraps round to 1.
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) {
        end = output.find("\r\n", end) + 2;
    }
    return output.substr(0, end);
}

struct ExampleCase {
    std::string name;
    // Takes the target because the same example is set up for the printer and for both kinds of
    // file.
    void (*setUp)(TestWorkspace&, PrintTarget);
    PrintTarget target;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case type. Without it a failing case is described by the raw bytes of the struct. The
// other PrintTo functions here work the same way.
void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkedExampleTest : public testing::TestWithParam<ExampleCase> {};

// Each run must leave output in one place only: a printer job comes without a file dialog, and a
// file comes without a printer job.
TEST_P(WorkedExampleTest, WritesTheExampleByteForByte) {
    const ExampleCase& c = GetParam();
    TestWorkspace t;
    c.setUp(t, c.target);
    // The name has no extension, and the result is read back under exactly this name, so the test
    // also shows that none is appended.
    const std::string path = t.dir.file("ausgabe");
    // The answer has to be queued before printing starts, since the dialog opens during the run.
    if (c.target != PrintTarget::Printer) {
        t.dialogs.answerFile(FileDialogForm::Save, path);
    }
    printWorkspace(t);
    if (c.target == PrintTarget::Printer) {
        EXPECT_EQ(onlyPrinterJob(t), c.expected);
        EXPECT_TRUE(t.dialogs.fileMasks().empty());
    } else {
        EXPECT_EQ(readFileBytes(path), c.expected);
        EXPECT_TRUE(t.platform.printed().empty());
        EXPECT_EQ(t.dialogs.fileMasks(),
                  std::vector<std::string>{c.target == PrintTarget::AnsiFile ? "*.ans" : "*.asc"});
    }
    // A successful run records the busy cursor and nothing after it; the runs that end in an error
    // message further down record an arrow as well.
    EXPECT_EQ(t.platform.cursorHistory(), std::vector<CursorShape>{CursorShape::Busy});
}

// The form and mail-merge examples contain no rules and no umlauts, so one expected string serves
// several targets. The list needs its own string for the ANSI file, where the rules become '=' and
// '-'.
INSTANTIATE_TEST_SUITE_P(
    Examples, WorkedExampleTest,
    testing::Values(
        ExampleCase{"ListOnPrinter", setUpListExample, PrintTarget::Printer,
                    listExample(kOemDouble, kOemSingle)},
        ExampleCase{"ListInAsciiFile", setUpListExample, PrintTarget::AsciiFile,
                    listExample(kOemDouble, kOemSingle)},
        ExampleCase{"ListInAnsiFile", setUpListExample, PrintTarget::AnsiFile,
                    listExample('=', '-')},
        ExampleCase{"FormOnPrinter", setUpFormExample, PrintTarget::Printer, kFormExample},
        ExampleCase{"FormInAsciiFile", setUpFormExample, PrintTarget::AsciiFile, kFormExample},
        ExampleCase{"FormInAnsiFile", setUpFormExample, PrintTarget::AnsiFile, kFormExample},
        ExampleCase{"MailMergeOnPrinter", setUpMailMergeExample, PrintTarget::Printer,
                    kMailMergeExample},
        ExampleCase{"MailMergeInAsciiFile", setUpMailMergeExample, PrintTarget::AsciiFile,
                    kMailMergeExample}),
    [](const testing::TestParamInfo<ExampleCase>& info) { return info.param.name; });

// One page layout, printed to the printer. The setUp function adds the records and then replaces
// the workspace's print settings as a whole.
struct LayoutRunCase {
    std::string name;
    std::function<void(TestWorkspace&)> setUp;
    std::string expected;
};

void PrintTo(const LayoutRunCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutRunTest : public testing::TestWithParam<LayoutRunCase> {};

TEST_P(LayoutRunTest, PrintsTheLines) {
    TestWorkspace t;
    GetParam().setUp(t);
    printWorkspace(t);
    EXPECT_EQ(onlyPrinterJob(t), GetParam().expected);
}

// Options off, no margins, records 1 … count.
PrintSettings bare(PrintFormat format, std::initializer_list<int> fields, std::uint16_t count) {
    // What is not assigned below, such as page length, title and number of copies, stays as
    // settingsFor delivers it. A case whose result hangs on one of these sets it afterwards, and a
    // case for a file changes the target with setPrintTarget.
    PrintSettings s = settingsFor(format, PrintTarget::Printer, fields);
    s.withFieldNames = 0;
    s.withLineNumbers = 0;
    s.withPageNumbers = 0;
    s.singleSheet = 0;
    s.leftMargin = 0;
    s.topMargin = 0;
    s.bottomMargin = 0;
    s.firstRecord = 1;
    s.lastRecord = count;
    return s;
}

void addThreeShortRecords(TestWorkspace& t) {
    t.addRecord({"Ei", "1"});
    t.addRecord({"Brot", "2"});
    t.addRecord({"Kuchen", "3"});
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutRunTest,
    testing::Values(
        LayoutRunCase{"ListWithoutNumbersEndsRowsAtTheLastText",
                      [](TestWorkspace& t) {
                          // The first column is as wide as its longest text, 14, and is followed
                          // by a gap of 2, so "Ei" gets 14 blanks. The last column is not padded.
                          t.addRecord({"Ei", "1"});
                          t.addRecord({"Kartoffelsuppe", "2"});
                          t.ws.print = bare(PrintFormat::List, {1, 2}, 2);
                      },
                      crlfLines({"Ei" + blanks(14) + "1", "Kartoffelsuppe  2"})},
        LayoutRunCase{"ListSecondPageBeginsWithItsPageNumber",
                      [](TestWorkspace& t) {
                          // pageLines counts the lines between the margins. Page 1 holds title,
                          // rule, empty line, two head lines and one row, which makes 6. One
                          // bottom and one top margin line follow, then page 2 with page number,
                          // empty line, two head lines and two rows, again 6. The title stands in
                          // place of a page number on page 1, and no bottom margin follows the
                          // last row.
                          addThreeShortRecords(t);
                          PrintSettings s = bare(PrintFormat::List, {1, 2}, 3);
                          s.withFieldNames = s.withLineNumbers = s.withPageNumbers = 1;
                          s.title.assign("Liste");
                          s.leftMargin = s.topMargin = s.bottomMargin = 1;
                          s.pageLines = 6;
                          t.ws.print = s;
                      },
                      crlfLines({"", blanks(9) + "Liste", blanks(9) + rule(5, kOemDouble), "",
                                 "    Bezeichnung  Menge",
                                 "    " + rule(11, kOemSingle) + "  " + rule(5, kOemSingle),
                                 " 1  Ei           1", "", "", blanks(8) + "Seite 2", "",
                                 "    Bezeichnung  Menge",
                                 "    " + rule(11, kOemSingle) + "  " + rule(5, kOemSingle),
                                 " 2  Brot         2", " 3  Kuchen       3"})},
        LayoutRunCase{"ListColumnHeadOnlyOnTheFirstPageWithoutPageNumbers",
                      [](TestWorkspace& t) {
                          // Head, rule and "Ei" fill the 3 lines of page 1, and the empty line is
                          // the bottom margin. Page 2 goes straight on with "Brot" because the
                          // head is repeated only together with a page number.
                          addThreeShortRecords(t);
                          PrintSettings s = bare(PrintFormat::List, {1}, 3);
                          s.withFieldNames = 1;
                          s.bottomMargin = 1;
                          s.pageLines = 3;
                          t.ws.print = s;
                      },
                      crlfLines({"Bezeichnung", rule(11, kOemSingle), "Ei", "", "Brot", "Kuchen"})},
        LayoutRunCase{
            "FormSplitsAtTheBarAndSkipsLaterEmptyLines",
            [](TestWorkspace& t) {
                t.addRecord({"Name", "", "", "", "", "Salz", "abc|def", "", "abc|", "x"});
                PrintSettings s = bare(PrintFormat::Form, {5, 6}, 1);
                s.leftMargin = 1;
                t.ws.print = s;
            },
            crlfLines({" ", " ", " Salz", " ", " abc", " def", " abc", " ", " x", "", ""})},
        LayoutRunCase{"FormCompletesThePageBeforeARecordThatDoesNotFit",
                      [](TestWorkspace& t) {
                          // Page number, empty line, text and one empty line make up the 4 lines
                          // of page 1. Two bottom margin lines and one top margin line follow,
                          // which explains the four empty lines between "Kartoffelsuppe" and
                          // "Seite 2". The run then ends with page 2 exactly full, so only one
                          // empty line comes after "Ei".
                          t.addRecord({"Kartoffelsuppe"});
                          t.addRecord({"Ei"});
                          PrintSettings s = bare(PrintFormat::Form, {1}, 2);
                          s.withPageNumbers = 1;
                          s.topMargin = 1;
                          s.bottomMargin = 2;
                          s.pageLines = 4;
                          t.ws.print = s;
                      },
                      crlfLines({"", "   Seite 1", "", "Kartoffelsuppe", "", "", "", "",
                                 "   Seite 2", "", "Ei", ""})},
        LayoutRunCase{
            "FormNamesAndNumbersIndentTheText",
            [](TestWorkspace& t) {
                t.addRecord({"Brot", "", "", "Omas Buch", "", "", "Kneten", "", "", "Backen"});
                PrintSettings s = bare(PrintFormat::Form, {1, 4, 6}, 1);
                s.withFieldNames = s.withLineNumbers = 1;
                s.leftMargin = 1;
                t.ws.print = s;
            },
            crlfLines({" 1  Bezeichnung :  Brot", "         Quelle :  Omas Buch", "    ",
                       "    Zubereitung:", "      Kneten", "      Backen", "", ""})},
        LayoutRunCase{"LabelsWithPageLinesEqualToTheFieldsStartEveryLabelOnANewPage",
                      [](TestWorkspace& t) {
                          // Page 1 stays empty because a label as high as the page does not count
                          // as fitting after the start of the run. The five leading empty lines
                          // are the top margin, the two lines of page 1, its bottom margin and the
                          // top margin of page 2. The last empty line is the one that follows a
                          // label.
                          t.addRecord({"Ei", "1"});
                          t.addRecord({"Brot", "2"});
                          PrintSettings s = bare(PrintFormat::Labels, {1, 2}, 2);
                          s.leftMargin = s.topMargin = s.bottomMargin = 1;
                          s.pageLines = 2;
                          t.ws.print = s;
                      },
                      crlfLines({"", "", "", "", "", " Ei", " 1", "", "", " Brot", " 2", ""})},
        LayoutRunCase{"LabelsWithRoomAreSeparatedByOneEmptyLine",
                      [](TestWorkspace& t) {
                          // Field 3 is empty in all three records but still takes its line, so
                          // every label keeps the same height. The second empty line is the
                          // separator, which also follows the last label.
                          addThreeShortRecords(t);
                          PrintSettings s = bare(PrintFormat::Labels, {1, 3}, 3);
                          s.pageLines = 64;
                          t.ws.print = s;
                      },
                      crlfLines({"Ei", "", "", "Brot", "", "", "Kuchen", "", ""})},
        LayoutRunCase{"MailMergeDropsTheBarAndStopsAtAnEmptyFirstLine",
                      [](TestWorkspace& t) {
                          t.addRecord({"Apfel;kuchen", "", "", "", "Mehl|Zucker", "Eier"});
                          t.addRecord({"Brot", "", "", "", "", "Hefe"});
                          t.ws.print = bare(PrintFormat::MailMerge, {1, 5}, 2);
                      },
                      crlfLines({"Feld1;Feld5", "Apfel;kuchen;MehlZucker Eier", "Brot;"})},
        LayoutRunCase{"RecordTextsAndRulesInTheOemCharset",
                      [](TestWorkspace& t) {
                          // The title byte 0xC4 is a letter and must come out as 0x8E, while the
                          // rule below it is 0xCD and must not be converted. Columns keep the
                          // width of their names, 11 and 5, even with the names switched off: the
                          // line is 18 wide and (18 - 1) / 2 = 8 blanks centre the title.
                          t.addRecord(
                              {"K\xE4"
                               "se",
                               "\xDF"});
                          PrintSettings s = bare(PrintFormat::List, {1, 2}, 1);
                          s.title.assign("\xC4");
                          t.ws.print = s;
                      },
                      crlfLines({blanks(8) + "\x8E", blanks(8) + rule(1, kOemDouble), "",
                                 "K\x84"
                                 "se" +
                                     blanks(9) + "\xE1"})}),
    [](const testing::TestParamInfo<LayoutRunCase>& info) { return info.param.name; });

// Counterpart to the OEM case above: text bytes pass unchanged, and '=' and '-' replace the rule
// characters.
TEST(PrintOutputTest, AnsiFileKeepsUmlautsAndUsesRuleLookAlikes) {
    TestWorkspace t;
    t.addRecord(
        {"K\xE4"
         "se",
         "\xDF"});
    PrintSettings s = bare(PrintFormat::List, {1, 2}, 1);
    setPrintTarget(s, PrintTarget::AnsiFile);
    s.withFieldNames = 1;
    s.title.assign("\xC4");
    t.ws.print = s;
    const std::string path = t.dir.file(
        "k\xE4"
        "se.ans");
    t.dialogs.answerFile(FileDialogForm::Save, path);
    printWorkspace(t);
    // The dialog returns the path with the ANSI byte 0xE4. The file is looked up under the name
    // fileSystemPath makes of it, so the output has to create it by the same mapping.
    EXPECT_EQ(readFileBytes(fileSystemPath(path)),
              crlfLines({blanks(8) + "\xC4", blanks(8) + "=", "", "Bezeichnung  Menge",
                         rule(11, '-') + "  " + rule(5, '-'),
                         "K\xE4"
                         "se" +
                             blanks(9) + "\xDF"}));
}

TEST(PrintOutputTest, CopiesGoOneAfterTheOtherIntoTheOneFile) {
    TestWorkspace t;
    setUpListExample(t, PrintTarget::AsciiFile);
    t.ws.print.copies = 3;
    const std::string path = t.dir.file("kopien.asc");
    t.dialogs.answerFile(FileDialogForm::Save, path);
    printWorkspace(t);
    // Title and column head appear in every copy, and no extra bytes separate the copies.
    const std::string once = listExample(kOemDouble, kOemSingle);
    EXPECT_EQ(readFileBytes(path), once + once + once);
}

TEST(PrintOutputTest, ExistingFileIsReplaced) {
    TestWorkspace t;
    setUpMailMergeExample(t, PrintTarget::AnsiFile);
    const std::string path = t.dir.file("serie.ans");
    // The old content is far longer than the new output, so a file that was overwritten without
    // being truncated would show a tail of x.
    writeFileBytes(path, std::string(5000, 'x'));
    t.dialogs.answerFile(FileDialogForm::Save, path);
    printWorkspace(t);
    EXPECT_EQ(readFileBytes(path), kMailMergeExample);
}

TEST(PrintOutputTest, WideMarginsAreNotCutToEightBits) {
    TestWorkspace t;
    t.addRecord({"Brot", "", "", "", "Mehl"});
    PrintSettings s = bare(PrintFormat::Form, {5}, 1);
    s.withFieldNames = s.withLineNumbers = 1;
    // With the number and two blanks the indent is 255 + 3 = 258, and the text stands at 260. Kept
    // in eight bits these would shrink to 2 and 4.
    s.leftMargin = 255;
    t.ws.print = s;
    printWorkspace(t);
    EXPECT_EQ(
        onlyPrinterJob(t),
        crlfLines({blanks(255) + "1  ", blanks(258) + "Zutaten:", blanks(260) + "Mehl", "", ""}));
}

// Every line of a record full: one mail-merge row of about 900
// characters, umlauts in code page 850 to the printer, all of it and in order.
TEST(PrintOutputTest, AMailMergeRowOfFullLinesComesOutWhole) {
    TestWorkspace t;
    std::vector<std::string> lines;
    for (int n = 1; n <= kLineCount; ++n) {
        std::string line;
        // Fills past the capacity and then cuts to it exactly, possibly in the middle of a word.
        // No line is left empty, which matters because an empty one could end its field early. The
        // texts contain no bar, so nothing is dropped from the row.
        while (line.size() < lineCapacity(n)) {
            line += "K\xE4se" + std::to_string(n) + " ";
        }
        line.resize(lineCapacity(n));
        lines.push_back(line);
    }
    t.addRecord(lines);
    t.ws.print = bare(PrintFormat::MailMerge, {1, 2, 3, 4, 5, 6}, 1);
    printWorkspace(t);
    std::string row;
    for (int f = 1; f <= kFieldCount; ++f) {
        // Line numbers count from 1 and the vector from 0, hence l - 1. A field ends where the
        // next one begins, so fieldFirstLine must have an entry after the last field too. Lines
        // are joined by a blank and fields by a semicolon, with neither at the end.
        for (int l = fieldFirstLine[f]; l < fieldFirstLine[f + 1]; ++l) {
            row += lines[static_cast<std::size_t>(l - 1)];
            row += l + 1 < fieldFirstLine[f + 1] ? " " : "";
        }
        row += f < kFieldCount ? ";" : "";
    }
    // The expected row is assembled from the ANSI record texts, but the printer receives code page
    // 850, where ä is 0x84.
    std::replace(row.begin(), row.end(), '\xE4', '\x84');
    // Guards the premise of the test: should the line capacities shrink, a short row would still
    // match and prove nothing.
    ASSERT_GT(row.size(), 800u);
    EXPECT_EQ(onlyPrinterJob(t), crlfLines({"Feld1;Feld2;Feld3;Feld4;Feld5;Feld6", row}));
}

TEST(PrintOutputTest, CancelledFileDialogWritesNothing) {
    TestWorkspace t;
    setUpListExample(t, PrintTarget::AsciiFile);
    // No value stands for a cancelled dialog. The empty cursor history shows that the dialog is
    // answered before the run switches to the busy cursor, and the empty directory that no file is
    // created beforehand.
    t.dialogs.answerFile(FileDialogForm::Save, std::nullopt);
    printWorkspace(t);
    EXPECT_TRUE(t.platform.shownMessages().empty());
    EXPECT_TRUE(t.platform.cursorHistory().empty());
    EXPECT_EQ(t.platform.writes(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(t.dir.path()));
}

TEST(PrintOutputTest, PrinterNotReady) {
    TestWorkspace t;
    setUpListExample(t, PrintTarget::Printer);
    t.platform.setPrinterReady(false);
    t.platform.expectMessage("Drucker ist nicht bereit!", std::string(kPrintCaption),
                             kExclamationOk);
    printWorkspace(t);
    // When the run fails at the start, the cursor goes from busy back to the arrow, unlike after a
    // successful run.
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
}

TEST(PrintOutputTest, FileThatCannotBeCreated) {
    TestWorkspace t;
    setUpListExample(t, PrintTarget::AnsiFile);
    // The subdirectory "fehlt" does not exist in the fresh test directory, so creating the file
    // fails there.
    t.dialogs.answerFile(FileDialogForm::Save, t.dir.file("fehlt/liste.ans"));
    t.platform.expectMessage("Angegebene Datei kann nicht\rgeschrieben werden!",
                             std::string(kPrintCaption), kExclamationOk);
    printWorkspace(t);
    EXPECT_EQ(t.platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
}

// The list example writes each of its eight lines, CR LF included, with one
// write(): the failing write loses its line and the run stops there. A file
// holds the lines before it already when the message shows.
struct WriteFailureCase {
    PrintTarget target;
    // Counted from 1. Since each line is one write, linesKept is one less than this in every case.
    int failingWrite;
    int linesKept;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << "target " << static_cast<int>(c.target) << ", write " << c.failingWrite;
}

class WriteFailureTest : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailureTest, StopsWithTheOutputsMessage) {
    const WriteFailureCase& c = GetParam();
    TestWorkspace t;
    setUpListExample(t, c.target);
    const std::string path = t.dir.file("liste.asc");
    const bool toFile = c.target != PrintTarget::Printer;
    std::string atMessage;
    if (toFile) {
        t.dialogs.answerFile(FileDialogForm::Save, path);
        // Reads the file at the moment the message is up. Checking only after the run would also
        // pass if the lines reached the disk later, at closing. The callback holds references to
        // path and atMessage, so both must outlive the call to printWorkspace.
        t.platform.whileMessageShown([&] { atMessage = readFileBytes(path); });
    }
    t.platform.failWriteAt(c.failingWrite);
    t.platform.expectMessage(
        toFile ? "Fehler beim Schreiben der Datei!" : "Fehler bei der Ausgabe auf den Drucker!",
        std::string(kOutputErrorCaption), kExclamationOk);
    printWorkspace(t);
    const std::string kept = firstLines(listExample(kOemDouble, kOemSingle), c.linesKept);
    if (toFile) {
        EXPECT_EQ(readFileBytes(path), kept);
        EXPECT_EQ(atMessage, kept) << "on the disk when the message shows";
    } else {
        EXPECT_EQ(onlyPrinterJob(t), kept);
    }
    // The failing write is itself counted, so equality means that none was attempted after it.
    EXPECT_EQ(t.platform.writes(), c.failingWrite) << "writes after the failure";
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteFailureTest,
                         testing::Values(WriteFailureCase{PrintTarget::Printer, 1, 0},
                                         WriteFailureCase{PrintTarget::Printer, 4, 3},
                                         WriteFailureCase{PrintTarget::Printer, 8, 7},
                                         WriteFailureCase{PrintTarget::AsciiFile, 3, 2},
                                         WriteFailureCase{PrintTarget::AsciiFile, 7, 6}));

// The engine polls after every line and after every field piece of a list or
// mail-merge row but its last; a row stopped within keeps its pieces so far.
struct AbortCase {
    const char* name;
    void (*setUp)(TestWorkspace&, PrintTarget);
    AbortKey key;
    // Counted from 1; the key is seen as pressed from this poll onwards.
    int poll;
    // Exact content left in the file. A row stopped in the middle ends without CR LF.
    std::string kept;
};

void PrintTo(const AbortCase& c, std::ostream* os) {
    *os << c.name;
}

class AbortTest : public testing::TestWithParam<AbortCase> {};

TEST_P(AbortTest, StopsAtThePollThatSeesTheKey) {
    const AbortCase& c = GetParam();
    TestWorkspace t;
    c.setUp(t, PrintTarget::AsciiFile);
    const std::string path = t.dir.file("liste.asc");
    t.dialogs.answerFile(FileDialogForm::Save, path);
    t.platform.pressFromPoll(c.key, c.poll);
    std::string atMessage;
    t.platform.whileMessageShown([&] { atMessage = readFileBytes(path); });
    t.platform.expectMessage("Manueller Abbruch des Ausgabevorgangs!", std::string(kPrintCaption),
                             kInfoOk);
    printWorkspace(t);
    EXPECT_EQ(readFileBytes(path), c.kept);
    EXPECT_EQ(atMessage, c.kept) << "on the disk when the message shows";
    // The poll that sees the key is the last one, so the run does not go on asking after it has
    // decided to stop.
    EXPECT_EQ(t.platform.polls(c.key), c.poll);
}

const std::string kListExample = listExample(kOemDouble, kOemSingle);

// In the list example polls 1 to 6 follow the six lines up to the rule under the column head,
// which is not polled piece by piece. Poll 7 comes after the first piece of row 1, poll 8 after
// the whole row, poll 9 within row 2. Padding and separators are written with their piece, before
// the poll. In the mail merge poll 1 follows the header and poll 4 the complete row, so a key seen
// there still brings the message although nothing is lost.
INSTANTIATE_TEST_SUITE_P(
    Keys, AbortTest,
    testing::Values(AbortCase{"SpaceAtTheTopMargin", setUpListExample, AbortKey::Space, 1,
                              firstLines(kListExample, 1)},
                    AbortCase{"SpaceAtTheColumnHead", setUpListExample, AbortKey::Space, 5,
                              firstLines(kListExample, 5)},
                    AbortCase{"RightButtonAtTheFirstLine", setUpListExample,
                              AbortKey::RightMouseButton, 1, firstLines(kListExample, 1)},
                    AbortCase{"RightButtonWithinTheFirstRow", setUpListExample,
                              AbortKey::RightMouseButton, 7,
                              firstLines(kListExample, 6) + "  1  Kartoffelsuppe  "},
                    AbortCase{"SpaceAtTheEndOfTheFirstRow", setUpListExample, AbortKey::Space, 8,
                              firstLines(kListExample, 7)},
                    AbortCase{"SpaceWithinTheLastRow", setUpListExample, AbortKey::Space, 9,
                              firstLines(kListExample, 7) + "  2  Apfelkuchen     "},
                    AbortCase{"SpaceAfterTheFirstMailMergeField", setUpMailMergeExample,
                              AbortKey::Space, 2,
                              firstLines(kMailMergeExample, 1) + "Apfelkuchen;"},
                    AbortCase{"RightButtonAfterTheSecondMailMergeField", setUpMailMergeExample,
                              AbortKey::RightMouseButton, 3,
                              firstLines(kMailMergeExample, 1) + "Apfelkuchen;1 Blech;"},
                    AbortCase{"SpaceAtTheEndOfTheMailMergeRow", setUpMailMergeExample,
                              AbortKey::Space, 4, kMailMergeExample}),
    [](const testing::TestParamInfo<AbortCase>& info) { return info.param.name; });

TEST(PrintOutputTest, EscapeDoesNotStopAPrintRun) {
    TestWorkspace t;
    setUpListExample(t, PrintTarget::Printer);
    // Escape counts as pressed from the very first poll, and the output is complete all the same.
    t.platform.pressFromPoll(AbortKey::Escape, 1);
    printWorkspace(t);
    EXPECT_EQ(onlyPrinterJob(t), listExample(kOemDouble, kOemSingle));
}

// Three records on pages of one record each, single sheets on the printer.
void setUpSheets(TestWorkspace& t) {
    addThreeShortRecords(t);
    PrintSettings s = bare(PrintFormat::Labels, {1}, 3);
    // A page of one line is as high as the label, so the first sheet stays empty, as in the label
    // layout above.
    s.singleSheet = 1;
    s.pageLines = 1;
    t.ws.print = s;
}

// The literal is split because 'c' is a hex digit and would otherwise be read as part of the
// escape \xFC.
const std::string kNewSheet =
    "Bitte neues Blatt einlegen und OK dr\xFC"
    "cken!";

TEST(PrintOutputTest, NewSheetQuestionAtEveryPageCompletion) {
    TestWorkspace t;
    setUpSheets(t);
    // Pages are completed after the empty first sheet, after "Ei" and after "Brot". The last page
    // is not completed, so three questions suffice for four sheets.
    for (int i = 0; i < 3; ++i) {
        t.platform.expectMessage(kNewSheet, std::string(kPrintCaption), kExclamationOkCancel,
                                 MessageResult::Ok);
    }
    printWorkspace(t);
    EXPECT_EQ(onlyPrinterJob(t), crlfLines({"", "Ei", "Brot", "Kuchen", ""}));
}

TEST(PrintOutputTest, CancelAtTheNewSheetQuestionEndsTheRun) {
    TestWorkspace t;
    setUpSheets(t);
    t.platform.expectMessage(kNewSheet, std::string(kPrintCaption), kExclamationOkCancel,
                             MessageResult::Ok);
    // The first question belongs to the empty sheet, the second comes after "Ei". Cancelling there
    // keeps what is already printed and drops the other two labels.
    t.platform.expectMessage(kNewSheet, std::string(kPrintCaption), kExclamationOkCancel,
                             MessageResult::Cancel);
    printWorkspace(t);
    EXPECT_EQ(onlyPrinterJob(t), crlfLines({"", "Ei"}));
}

TEST(PrintOutputTest, NoNewSheetQuestionForAFile) {
    TestWorkspace t;
    setUpSheets(t);
    // The setting for single sheets stays on; only the target changes, and the page breaks fall at
    // the same places without a question.
    setPrintTarget(t.ws.print, PrintTarget::AsciiFile);
    const std::string path = t.dir.file("etiketten.asc");
    t.dialogs.answerFile(FileDialogForm::Save, path);
    printWorkspace(t);
    EXPECT_EQ(readFileBytes(path), crlfLines({"", "Ei", "Brot", "Kuchen", ""}));
}

struct CopyQuestionCase {
    std::string name;
    PrintFormat format;
    PrintTarget target;
    bool singleSheet;
    // Whether a question is expected between copies. On the printer a form asks even without
    // single sheets and labels ask only with them; a file never asks.
    bool asks;
};

void PrintTo(const CopyQuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyQuestionTest : public testing::TestWithParam<CopyQuestionCase> {};

TEST_P(CopyQuestionTest, AsksBetweenCopiesOnlyWhereANewSheetIsNeeded) {
    const CopyQuestionCase& c = GetParam();
    TestWorkspace t;
    t.addRecord({"Ei", "1"});
    PrintSettings s = bare(c.format, {1}, 1);
    setPrintTarget(s, c.target);
    s.singleSheet = c.singleSheet;
    // Leaves ample room on the page, so no page is completed in front of the label and the
    // question about a new sheet within a copy cannot mix with the one between copies.
    s.pageLines = 64;
    s.copies = 3;
    t.ws.print = s;
    const std::string path = t.dir.file("kopien.asc");
    if (c.target != PrintTarget::Printer) {
        t.dialogs.answerFile(FileDialogForm::Save, path);
    }
    // Three copies bring two questions, since nothing is asked after the last one. The message
    // names the copy just finished.
    if (c.asks) {
        t.platform.expectMessage("Kopie 1 von 3 gedruckt...\rBitte neues Blatt einlegen!",
                                 std::string(kPrintCaption), kExclamationOkCancel);
        t.platform.expectMessage("Kopie 2 von 3 gedruckt...\rBitte neues Blatt einlegen!",
                                 std::string(kPrintCaption), kExclamationOkCancel);
    }
    printWorkspace(t);
    const std::string out =
        c.target == PrintTarget::Printer ? onlyPrinterJob(t) : readFileBytes(path);
    // What follows a record depends on the format: nothing in a mail merge, one empty line after a
    // label, two after a form. The mail merge repeats its header in every copy.
    const std::string once = c.format == PrintFormat::MailMerge ? crlfLines({"Feld1", "Ei"})
                             : c.format == PrintFormat::Labels  ? crlfLines({"Ei", ""})
                                                                : crlfLines({"Ei", "", ""});
    EXPECT_EQ(out, once + once + once);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CopyQuestionTest,
    testing::Values(
        CopyQuestionCase{"FormOnPrinter", PrintFormat::Form, PrintTarget::Printer, false, true},
        CopyQuestionCase{"LabelsOnPrinter", PrintFormat::Labels, PrintTarget::Printer, false,
                         false},
        CopyQuestionCase{"LabelsSingleSheets", PrintFormat::Labels, PrintTarget::Printer, true,
                         true},
        CopyQuestionCase{"MailMergeOnPrinter", PrintFormat::MailMerge, PrintTarget::Printer, false,
                         false},
        CopyQuestionCase{"FormInAFile", PrintFormat::Form, PrintTarget::AsciiFile, true, false}),
    [](const testing::TestParamInfo<CopyQuestionCase>& info) { return info.param.name; });

TEST(PrintOutputTest, CancelAfterACopyEndsTheRun) {
    TestWorkspace t;
    setUpListExample(t, PrintTarget::Printer);
    t.ws.print.copies = 2;
    // Cancelling after copy 1 keeps that copy whole and leaves out the second.
    t.platform.expectMessage("Kopie 1 von 2 gedruckt...\rBitte neues Blatt einlegen!",
                             std::string(kPrintCaption), kExclamationOkCancel,
                             MessageResult::Cancel);
    printWorkspace(t);
    EXPECT_EQ(onlyPrinterJob(t), listExample(kOemDouble, kOemSingle));
}

// A printer that takes every line but cannot hand the job over.
class JobLostOnClose final : public TextOutput {
public:
    void write(std::string_view) override {}
    bool flush() override { return !failedOnClose_; }
    bool failed() const override { return failedOnClose_; }
    bool close() override {
        failedOnClose_ = true;
        return false;
    }

private:
    bool failedOnClose_ = false;
};

class PrinterLosingJobs final : public ScriptedPlatform {
public:
    std::unique_ptr<TextOutput> openPrinter() override {
        return std::make_unique<JobLostOnClose>();
    }
};

TEST(PrintOutputTest, OutputThatCannotBeClosedIsReportedAsAnError) {
    // The workspace is assembled by hand so that it runs on the platform with the overridden
    // openPrinter. Platform, dialogs and display are declared before it and so are destroyed after
    // it.
    PrinterLosingJobs platform;
    ScriptedDialogs dialogs;
    RecordingDisplay display;
    Workspace ws(platform, dialogs, display);
    Record* r = ws.store.appendNewRecord();
    r->setLine(1, "Ei");
    ws.store.active().setCurrent(1);
    ws.print = bare(PrintFormat::Labels, {1}, 1);
    ws.print.pageLines = 64;
    platform.expectMessage("Fehler bei der Ausgabe auf den Drucker!",
                           std::string(kOutputErrorCaption), kExclamationOk);
    const auto layout = preparePrintLayout(ws.print, ws.store);
    // The layout is dereferenced in the next step, so an empty result has to end the test here.
    ASSERT_TRUE(layout.has_value());
    runPrintOutput(printJobOf(ws), *layout);
}

// Half the free width, rounded down, goes in front and nothing behind: (10 - 3) / 2 = 3, but (4 -
// 3) / 2 = 0. Text as wide as the line or wider comes back uncut, and an empty text still yields
// its blanks.
TEST(PrintTextTest, CenterInLine) {
    EXPECT_EQ(centerInLine("abc", 10), "   abc");
    EXPECT_EQ(centerInLine("abc", 4), "abc");
    EXPECT_EQ(centerInLine("abc", 3), "abc");
    EXPECT_EQ(centerInLine("abcdef", 3), "abcdef");
    EXPECT_EQ(centerInLine("", 5), "  ");
}

// The decimal codes 205 and 196 are the bytes 0xCD and 0xC4. The umlaut string shows that 0xC4
// becomes 0x8E when it is text, so rules must be built by ruleOfChars and not passed through
// toOutputCharset.
TEST(PrintTextTest, RulesAndCharsets) {
    EXPECT_EQ(ruleOfChars(3, 205, OutputCharset::Oem), "\xCD\xCD\xCD");
    EXPECT_EQ(ruleOfChars(2, 196, OutputCharset::Oem), "\xC4\xC4");
    EXPECT_EQ(ruleOfChars(3, 205, OutputCharset::Ansi), "===");
    EXPECT_EQ(ruleOfChars(2, 196, OutputCharset::Ansi), "--");
    EXPECT_EQ(ruleOfChars(0, 205, OutputCharset::Oem), "");
    const std::string umlauts = "\xC4\xD6\xDC\xE4\xF6\xFC\xDF";
    EXPECT_EQ(toOutputCharset(umlauts, OutputCharset::Oem), "\x8E\x99\x9A\x84\x94\x81\xE1");
    EXPECT_EQ(toOutputCharset(umlauts, OutputCharset::Ansi), umlauts);
}

}  // namespace
}  // namespace rezepta::test
