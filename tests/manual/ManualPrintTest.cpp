/*
 * Checks the print of the manual against a scripted platform that answers the messages and records
 * writes, beeps and cursor shapes. After Ok at the ready question come the heading, its underline,
 * an empty line and the 174 rows; Cancel, a printer that is not ready or a failing write ends the
 * print early. Each test scripts its messages before it calls printManual and reads the record
 * afterwards.
 */
#include "manual/ManualPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Charset.h"
#include "manual/ManualText.h"
#include "support/ScriptedPlatform.h"

namespace rezepta::test {
namespace {

constexpr const char* kReadyText = "Bitte machen Sie Ihren Drucker bereit!";
constexpr const char* kReadyCaption = "..Anleitung drucken..";
constexpr const char* kHeading = "   Anleitung zu Rezepta Version 1.2 von Kulinor (ZT 3/92)";

// The lines of a job; each must end in CR LF.
std::vector<std::string> linesOf(const std::string& job) {
    // Splits at CR LF, not at LF alone: "a\r\n\r\n" gives "a" and "", and an empty job gives no
    // lines. A rest without CR LF fails the test and is left out of the result.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < job.size()) {
        const std::size_t end = job.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line without CR LF: " << job.substr(start);
            break;
        }
        lines.push_back(job.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ManualPrintTest, PrintsHeadingUnderlineEmptyLineAndAllRowsInOem) {
    ScriptedPlatform platform;
    platform.expectMessage(kReadyText, kReadyCaption, kExclamationOkCancel, MessageResult::Ok);

    printManual(platform);

    ASSERT_EQ(platform.printed().size(), 1u);
    const std::string& job = platform.printed()[0];
    EXPECT_EQ(job.find('\f'), std::string::npos) << "no page breaks";
    const std::vector<std::string> lines = linesOf(job);
    ASSERT_EQ(lines.size(), 177u);
    EXPECT_EQ(lines[0], kHeading);
    // 54 is the length of the heading without its three blanks of indent.
    EXPECT_EQ(lines[1], "   " + std::string(54, '~'));
    EXPECT_EQ(lines[2], "");
    // Row 1 has 72 characters, so one blank fills it up to 73. The literal is split after \x84
    // because the c that follows would count as another hex digit.
    EXPECT_EQ(lines[4],
              "   Zun\x84"
              "chst einmal das Wichtigste in K\x81rze - n\x84here Erl\x84uterungen "
              "folgen... ");
    EXPECT_EQ(lines[3 + 172], "   " + std::string(62, ' ') + "<DAS WAR's>");
    for (int row = 0; row < kManualRowCount; ++row) {
        const std::string& line = lines[3 + static_cast<std::size_t>(row)];
        ASSERT_EQ(line.size(), 76u) << "row " << row;
        EXPECT_EQ(line.substr(0, 3), "   ") << "row " << row;
        // Compared in ANSI, which relies on each row surviving the conversion to OEM and back;
        // ManualTextTest checks that.
        EXPECT_EQ(oemToAnsi(line.substr(3)), manualRow(row)) << "row " << row;
    }
    EXPECT_EQ(platform.cursorHistory(),
              (std::vector<CursorShape>{CursorShape::Busy, CursorShape::Arrow}));
    EXPECT_EQ(platform.beeps(), 0);
    // The failure cases below count on this.
    EXPECT_EQ(platform.writes(), 177);
}

TEST(ManualPrintTest, CancelAtTheReadyQuestionPrintsNothing) {
    ScriptedPlatform platform;
    platform.expectMessage(kReadyText, kReadyCaption, kExclamationOkCancel, MessageResult::Cancel);

    printManual(platform);

    EXPECT_TRUE(platform.printed().empty());
    EXPECT_EQ(platform.writes(), 0);
    EXPECT_TRUE(platform.cursorHistory().empty());
}

TEST(ManualPrintTest, PrinterNotReadyBeepsAndSaysSo) {
    ScriptedPlatform platform;
    platform.setPrinterReady(false);
    platform.expectMessage(kReadyText, kReadyCaption, kExclamationOkCancel, MessageResult::Ok);
    platform.expectMessage("EIN- / AUSGABE - FEHLER\r\rDrucker ist nicht bereit !",
                           "Fehlermeldung !", kExclamationOk);

    printManual(platform);

    EXPECT_EQ(platform.beeps(), 1);
    EXPECT_TRUE(platform.printed().empty());
    // The cursor is still untouched here: the busy shape may be set only once a printer has been
    // opened.
    EXPECT_TRUE(platform.cursorHistory().empty());
}

struct WriteFailure {
    const char* name;
    // Counted from 1: the head takes writes 1 to 3 and row r is write r + 4, so 90 is row 86 and
    // 177 is the last row, 173.
    int write;  // the failing write
};

class ManualPrintFailureTest : public testing::TestWithParam<WriteFailure> {};

// Each printed line, CR LF included, is one write: 3 + 174 = 177 writes.
TEST_P(ManualPrintFailureTest, StopsAndReportsTheOutputError) {
    ScriptedPlatform platform;
    platform.failWriteAt(GetParam().write);
    platform.expectMessage(kReadyText, kReadyCaption, kExclamationOkCancel, MessageResult::Ok);
    platform.expectMessage("Fehler bei der Ausgabe auf den Drucker!", "Ein-/Ausgabe-Fehler",
                           kExclamationOk);

    printManual(platform);

    // The failing write is counted too, hence its own number and not one less.
    EXPECT_EQ(platform.writes(), GetParam().write) << "nothing is written after the error";
    EXPECT_EQ(platform.cursor(), CursorShape::Arrow);
}

INSTANTIATE_TEST_SUITE_P(Printer, ManualPrintFailureTest,
                         testing::Values(WriteFailure{"Heading", 1}, WriteFailure{"Underline", 2},
                                         WriteFailure{"EmptyLine", 3}, WriteFailure{"FirstRow", 4},
                                         WriteFailure{"MiddleRow", 90},
                                         WriteFailure{"LastRow", 177}),
                         [](const testing::TestParamInfo<WriteFailure>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace rezepta::test
