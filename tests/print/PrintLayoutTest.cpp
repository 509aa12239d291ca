/*
 * Checks what preparePrintLayout measures before a run: the fields the format accepts, the widths
 * of columns, numbers, names and lines, the smallest usable page height and the finished headline.
 * Most checks are table driven: a test fills a workspace from a table row, sets the options and
 * range, and compares the layout. Other tests cover the record texts the measuring relies on, and
 * how the flags in the settings are reduced to one format and one output.
 */
#include "print/PrintLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "PrintFixture.h"

namespace rezepta::test {
namespace {

using Lines = std::vector<std::string>;

struct Options {
    bool names = true;
    bool numbers = true;
    bool pageNumbers = true;
    std::string_view title;
};

// One table row. The rows are filled by position, so a member added or moved here shifts the
// values in each of them.
struct LayoutCase {
    std::string name;
    PrintFormat format;
    // The ticked fields, counted from 1 to 6; selected holds those of them that the format really
    // takes. A list with 1, 5 and 6 ticked selects only 1.
    std::vector<int> fields;
    Options options;
    std::vector<Lines> records;
    // Expected:
    std::vector<int> selected;
    // A column is as wide as its longest text but not narrower than the field's name, 11, 5, 9 and
    // 6, even with names switched off or the field not ticked.
    std::vector<int> columnWidth;  // fields 1 … 4; list only, empty to skip
    // Zero when line numbers are off, and for labels and mail merge in any case.
    int numberWidth;
    // The widest name among the selected single-line fields of a form: 11 with field 1, 5 with
    // field 2 alone. Fields 5 and 6 have their name on a line of its own and add nothing, and a
    // list has names above its columns, so it stays 0.
    int nameWidth;
    // In a list, the columns with a gap of 2 between them: 1 + 2 + 14 + 2 + 10 = 29 in
    // ListExample. In a form, number and gap, then name, separator of 4 and text: 3 + 11 + 4 + 14
    // = 32 in FormExample. A longer headline widens the form further.
    int lineWidth;
    // The heading plus the tallest record. In FormExample, 2 lines for the page number, one each
    // for fields 1 and 2, 4 for the ingredients with blank line and name, and 1 after the record
    // make 9. A title takes 3 lines, and then the page number needs no more.
    int minPageLines;
    std::string headline;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Copied into a vector so that gtest can compare it with the expected list and print both.
std::vector<int> fieldsOf(const PrintLayout& layout) {
    return {layout.fields().begin(), layout.fields().end()};
}

class PrepareLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PrepareLayoutTest, MeasuresTheRange) {
    const LayoutCase& c = GetParam();
    TestWorkspace t;
    for (const Lines& r : c.records) {
        t.addRecord(r);
    }
    // Starts with no field ticked; the fields of the case are in a vector, which the initializer
    // list parameter cannot take.
    PrintSettings s = settingsFor(c.format, PrintTarget::Printer, {});
    for (int f : c.fields) {
        s.printField[f - 1] = 1;
    }
    s.withFieldNames = c.options.names;
    s.withLineNumbers = c.options.numbers;
    s.withPageNumbers = c.options.pageNumbers;
    s.title.assign(c.options.title);
    s.firstRecord = 1;
    // The range covers the whole set, so the record count expected below is the number of records
    // in the row.
    s.lastRecord = static_cast<std::uint16_t>(c.records.size());

    const std::optional<PrintLayout> layout = preparePrintLayout(s, t.store());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(fieldsOf(*layout), c.selected);
    // The layout indexes columns by field number from 1, the expected list from 0. An empty list
    // ends the loop at once, which skips the check for the other formats.
    for (std::size_t f = 1; f <= c.columnWidth.size(); ++f) {
        EXPECT_EQ(layout->columnWidth[f], c.columnWidth[f - 1]) << "column of field " << f;
    }
    EXPECT_EQ(layout->numberWidth, c.numberWidth);
    EXPECT_EQ(layout->nameWidth, c.nameWidth);
    EXPECT_EQ(layout->lineWidth, c.lineWidth);
    EXPECT_EQ(layout->minPageLines, c.minPageLines);
    EXPECT_EQ(layout->headline, c.headline);
    EXPECT_EQ(layout->recordCount, c.records.size());
}

const Options kNoOptions{false, false, false, ""};

// Some rows guard one trap each. Ingredients and steps lie in different lines of a record, so a
// long step must not widen a form that prints only the ingredients. The extra height is that of
// the tallest single record, not a sum: in FormGreatestExtraHeightOfAllRecords the second record
// alone counts, with steps of 2 + 1 + 2 + 1 lines. Labels ignore title, names and numbers, so
// their height is just the two fields, and mail merge leaves all measurements at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrepareLayoutTest,
    testing::Values(
        LayoutCase{"ListExample",
                   PrintFormat::List,
                   {1, 2},
                   {true, true, true, "Test: #D!"},
                   {{"Kartoffelsuppe", "4 Personen"}, {"Apfelkuchen", "1 Blech"}},
                   {1, 2},
                   {14, 10, 9, 6},
                   1,
                   0,
                   29,
                   6,
                   "Test: 2"},
        LayoutCase{"ListWithoutNamesKeepsNameWidths",
                   PrintFormat::List,
                   {1, 2},
                   kNoOptions,
                   {{"Ei", "1"}},
                   {1, 2},
                   {11, 5, 9, 6},
                   0,
                   0,
                   (11 + 2) + (5 + 2) - 2,
                   1,
                   ""},
        LayoutCase{"ListPageNumbersWithoutTitle",
                   PrintFormat::List,
                   {3, 4},
                   {true, false, true, ""},
                   {{"", "", "Vorspeise", "Omas Kochbuch von 1950"}},
                   {3, 4},
                   {11, 5, 9, 22},
                   0,
                   0,
                   (9 + 2) + (22 + 2) - 2,
                   2 + 2 + 1,
                   ""},
        LayoutCase{"ListTakesOnlyFieldsOneToFour",
                   PrintFormat::List,
                   {1, 5, 6},
                   {false, true, false, ""},
                   {{"Brot", "", "", "", "Mehl", "", "Backen"}},
                   {1},
                   {11, 5, 9, 6},
                   1,
                   0,
                   (11 + 2) + 1,
                   1,
                   ""},
        LayoutCase{"FormExample",
                   PrintFormat::Form,
                   {1, 2, 5},
                   {true, true, true, ""},
                   {{"Kartoffelsuppe", "4 Personen", "", "", "1 kg Kartoffeln|2 Zwiebeln", ""}},
                   {1, 2, 5},
                   {},
                   1,
                   11,
                   32,
                   9,
                   ""},
        LayoutCase{"FormOnlyMultiLineFields",
                   PrintFormat::Form,
                   {5, 6},
                   {true, true, true, ""},
                   {{"Name", "", "", "", "abc|defgh", "", "1234567", "x|y", "", ""}},
                   {5, 6},
                   {},
                   1,
                   0,
                   7 + 2 + 3,
                   3 + 2 + (2 + 2 + 1 + 2),
                   ""},
        LayoutCase{"FormIngredientsAreMeasuredWithoutTheSteps",
                   PrintFormat::Form,
                   {5},
                   kNoOptions,
                   {{"Brot", "", "", "", "Mehl", "Salz", "Lange kneten und ruhen lassen"}},
                   {5},
                   {},
                   0,
                   0,
                   4,
                   4,
                   ""},
        LayoutCase{"FormWithoutNamesOrNumbers",
                   PrintFormat::Form,
                   {1, 6},
                   kNoOptions,
                   {{"Suppe", "", "", "", "", "", "abcdefghij|k"}, {"Ei"}},
                   {1, 6},
                   {},
                   0,
                   0,
                   10,
                   1 + 2 + 2,
                   ""},
        LayoutCase{"FormGreatestExtraHeightOfAllRecords",
                   PrintFormat::Form,
                   {2, 6},
                   {true, false, false, ""},
                   {{"A", "2", "", "", "", "", "x"},
                    {"B", "3", "", "", "", "", "a|b", "c", "d|e", "f"},
                    {"C", "4"}},
                   {2, 6},
                   {},
                   0,
                   5,
                   1 + 5 + 4,
                   1 + 2 + (1 + 2 + 1 + 2 + 1),
                   ""},
        LayoutCase{"FormTitleWidensTheLine",
                   PrintFormat::Form,
                   {1},
                   {false, false, false, "Alle #D! Rezepte der Sammlung"},
                   {{"Ei"}, {"Brot"}},
                   {1},
                   {},
                   0,
                   0,
                   27,
                   3 + 1 + 1,
                   "Alle 2 Rezepte der Sammlung"},
        LayoutCase{"LabelsWidestLineNoTitleNoNumbers",
                   PrintFormat::Labels,
                   {1, 3, 6},
                   {true, true, true, "Etiketten #D!"},
                   {{"Kartoffelsuppe", "", "Suppe"}, {"Ei", "", "Fruehstueck lang"}},
                   {1, 3},
                   {},
                   0,
                   0,
                   16,
                   2,
                   ""},
        LayoutCase{"MailMergeMeasuresNothing",
                   PrintFormat::MailMerge,
                   {1, 2, 3, 4, 5, 6},
                   {true, true, true, "Titel #D!"},
                   {{"Kartoffelsuppe", "4 Personen"}},
                   {1, 2, 3, 4, 5, 6},
                   {},
                   0,
                   0,
                   0,
                   0,
                   ""}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

struct NumberWidthCase {
    PrintFormat format;
    std::uint16_t first;
    std::uint16_t last;
    int numberWidth;
};

class NumberWidthTest : public testing::TestWithParam<NumberWidthCase> {};

TEST_P(NumberWidthTest, IsTheDigitsOfTheRecordCount) {
    TestWorkspace t;
    // More records than a two-digit number can count, so that ranges with three-digit ends are
    // possible.
    t.addRecords(250);
    PrintSettings s = settingsFor(GetParam().format, PrintTarget::Printer, {1});
    s.firstRecord = GetParam().first;
    s.lastRecord = GetParam().last;
    const auto layout = preparePrintLayout(s, t.store());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->numberWidth, GetParam().numberWidth)
        << "range " << GetParam().first << " to " << GetParam().last;
}

// The width follows last - first + 1 and not the record numbers: 241 to 250 are 10 records and
// need 2 digits, 5 to 103 are 99 and also need 2, while 1 to 100 need 3.
INSTANTIATE_TEST_SUITE_P(Ranges, NumberWidthTest,
                         testing::Values(NumberWidthCase{PrintFormat::List, 7, 7, 1},
                                         NumberWidthCase{PrintFormat::List, 1, 9, 1},
                                         NumberWidthCase{PrintFormat::List, 241, 250, 2},
                                         NumberWidthCase{PrintFormat::Form, 5, 103, 2},
                                         NumberWidthCase{PrintFormat::Form, 1, 100, 3},
                                         NumberWidthCase{PrintFormat::Form, 1, 250, 3}));

TEST(PrepareLayoutTest, OnlyTheFirstPlaceholderIsReplaced) {
    TestWorkspace t;
    t.addRecords(12);
    PrintSettings s = settingsFor(PrintFormat::List, PrintTarget::Printer, {1});
    s.title.assign("#D! Rezepte #D!");
    s.lastRecord = 12;
    const auto layout = preparePrintLayout(s, t.store());
    ASSERT_TRUE(layout.has_value());
    // The second #D! stays as typed; only one replacement takes place.
    EXPECT_EQ(layout->headline, "12 Rezepte #D!");
}

// Inside the set: the lines and the first "|" of each multi-line field's
// line; outside it: nothing, and no "|" either.
TEST(RecordTextsTest, FindTheFirstBarOnlyInTheMultiLineFields) {
    TestWorkspace t;
    t.addRecord({"A|B", "", "", "", "Mehl|Zucker|Salz", "Backen"});
    const RecordTexts inside = recordTexts(t.store(), 1);
    EXPECT_EQ(inside.text[1], "A|B");
    // The name is a single-line field, so its "|" is ordinary text and marks no line break.
    EXPECT_EQ(inside.split[1], std::string_view::npos);
    // "Mehl" fills positions 0 to 3, so the first bar is at 4; the second one is not reported.
    EXPECT_EQ(inside.split[5], 4u);
    EXPECT_EQ(inside.split[6], std::string_view::npos);
    // The positions directly before and after a set of one record. Both have to give empty texts
    // rather than read a record that does not exist.
    for (const std::uint16_t outside : {0, 2}) {
        const RecordTexts none = recordTexts(t.store(), outside);
        for (int l = 1; l <= kLineCount; ++l) {
            EXPECT_TRUE(none.text[l].empty()) << outside << " line " << l;
            EXPECT_EQ(none.split[l], std::string_view::npos) << outside << " line " << l;
        }
    }
}

TEST(PrepareLayoutTest, HeadlineIsInTheOutputCharset) {
    const std::string title =
        "Men\xFC"
        "s: #D!";
    // The title is typed in the ANSI charset, where the umlaut is 0xFC. Printer and ASCII file
    // both use the OEM charset with 0x81; only the ANSI file keeps the byte.
    for (const auto& [target, headline] : {std::pair{PrintTarget::Printer, std::string("Men\x81"
                                                                                       "s: 1")},
                                           std::pair{PrintTarget::AsciiFile, std::string("Men\x81"
                                                                                         "s: 1")},
                                           std::pair{PrintTarget::AnsiFile, std::string("Men\xFC"
                                                                                        "s: 1")}}) {
        TestWorkspace t;
        t.addRecords(1);
        PrintSettings s = settingsFor(PrintFormat::Form, target, {1});
        s.title.assign(title);
        s.lastRecord = 1;
        const auto layout = preparePrintLayout(s, t.store());
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->headline, headline) << "target " << static_cast<int>(target);
    }
}

struct NoFieldCase {
    PrintFormat format;
    std::vector<int> fields;
    bool printable;
};

class NoFieldTest : public testing::TestWithParam<NoFieldCase> {};

// The layout is missing exactly when no ticked field suits the format, which printCommand reports
// as the no-field message.
TEST_P(NoFieldTest, NeedsAFieldTheFormatTakes) {
    TestWorkspace t;
    t.addRecords(3);
    PrintSettings s = settingsFor(GetParam().format, PrintTarget::Printer, {});
    for (int f : GetParam().fields) {
        s.printField[f - 1] = 1;
    }
    s.lastRecord = 3;
    EXPECT_EQ(preparePrintLayout(s, t.store()).has_value(), GetParam().printable)
        << "format " << static_cast<int>(GetParam().format);
}

// List and labels take fields 1 to 4, so 5 and 6 alone are not printable there. Form and mail
// merge take all six and fail only when nothing is ticked.
INSTANTIATE_TEST_SUITE_P(Fields, NoFieldTest,
                         testing::Values(NoFieldCase{PrintFormat::List, {5, 6}, false},
                                         NoFieldCase{PrintFormat::Labels, {5, 6}, false},
                                         NoFieldCase{PrintFormat::Form, {5, 6}, true},
                                         NoFieldCase{PrintFormat::MailMerge, {6}, true},
                                         NoFieldCase{PrintFormat::List, {4}, true},
                                         NoFieldCase{PrintFormat::Form, {}, false},
                                         NoFieldCase{PrintFormat::MailMerge, {}, false}));

// Flags from a damaged configuration file: several set, none set, or words
// other than 0 and 1.
struct FlagsCase {
    // In the order list, form, labels, mail merge, which is also the order of precedence.
    std::array<std::uint16_t, 4> formats;
    // Printer, ASCII file, ANSI file, again with the earlier one winning.
    std::array<std::uint16_t, 3> outputs;
    PrintFormat format;
    PrintTarget target;
};

class DamagedFlagsTest : public testing::TestWithParam<FlagsCase> {};

TEST_P(DamagedFlagsTest, MakeOneChoice) {
    const FlagsCase& c = GetParam();
    PrintSettings s;
    // Written flag by flag, since setPrintFormat and setPrintTarget take a single choice and could
    // not express these combinations.
    s.formatList = c.formats[0];
    s.formatForm = c.formats[1];
    s.formatLabels = c.formats[2];
    s.formatMailMerge = c.formats[3];
    s.toPrinter = c.outputs[0];
    s.toAsciiFile = c.outputs[1];
    s.toAnsiFile = c.outputs[2];
    EXPECT_EQ(printFormatOf(s), c.format);
    EXPECT_EQ(printTargetOf(s), c.target);
}

// The first flag that is not 0 decides, so {0, 0, 1, 1} means labels and {0, 1, 1} the ASCII file.
// With none set the result is a form on the printer. Words such as 0xFFFF or 2 count as set.
INSTANTIATE_TEST_SUITE_P(
    Flags, DamagedFlagsTest,
    testing::Values(
        FlagsCase{{0, 0, 0, 1}, {0, 0, 1}, PrintFormat::MailMerge, PrintTarget::AnsiFile},
        FlagsCase{{0, 0, 0, 0}, {0, 0, 0}, PrintFormat::Form, PrintTarget::Printer},
        FlagsCase{{1, 1, 1, 1}, {1, 1, 1}, PrintFormat::List, PrintTarget::Printer},
        FlagsCase{{0, 0, 1, 1}, {0, 1, 1}, PrintFormat::Labels, PrintTarget::AsciiFile},
        FlagsCase{{0, 0, 0xFFFF, 0}, {0, 0, 2}, PrintFormat::Labels, PrintTarget::AnsiFile}));

}  // namespace
}  // namespace rezepta::test
