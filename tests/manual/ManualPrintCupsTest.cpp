/*
 * Prints the whole manual through a CUPS server and compares the job that arrives with the
 * expected UTF-8 text. The scripted platform answers the ready question with Ok, while its printer
 * is the CUPS one, so the manual's print code and the printer run together. Where no server is
 * available the test is skipped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/Charset.h"
#include "manual/ManualPrint.h"
#include "manual/ManualText.h"
#include "platform/CupsPrinter.h"
#include "support/CupsServer.h"
#include "support/ScriptedPlatform.h"

namespace rezepta::test {
namespace {

using namespace std::chrono_literals;

// The scripted platform with the real printer of the program.
class CupsPlatform : public ScriptedPlatform {
public:
    std::unique_ptr<TextOutput> openPrinter() override { return openCupsPrinter(); }
};

TEST(ManualPrintCupsTest, ManualReachesTheDefaultPrinterAsOneJobOf177Lines) {
    if (!CupsServer::available()) {
        GTEST_SKIP() << CupsServer::kMissingReason;
    }
    CupsServer cups;
    // The server must be up before printManual opens the printer: openCupsPrinter gives null when
    // no server answers.
    ASSERT_TRUE(cups.ready()) << cups.error();
    CupsPlatform platform;
    platform.expectMessage("Bitte machen Sie Ihren Drucker bereit!", "..Anleitung drucken..",
                           kExclamationOkCancel, MessageResult::Ok);

    printManual(platform);

    // The printer takes the OEM bytes and hands them on as UTF-8.
    std::string expected = "   Anleitung zu Rezepta Version 1.2 von Kulinor (ZT 3/92)\r\n   " +
                           std::string(54, '~') + "\r\n\r\n";
    for (int row = 0; row < kManualRowCount; ++row) {
        // manualRow gives ANSI bytes, so the expected text is converted straight to UTF-8, without
        // the detour over OEM.
        expected += "   " + ansiToUtf8(manualRow(row)) + "\r\n";
    }
    const std::string job = cups.waitForJob(20s);
    EXPECT_EQ(job, expected);
    std::size_t lines = 0;
    for (std::size_t at = job.find("\r\n"); at != std::string::npos;
         at = job.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 177u);
}

}  // namespace
}  // namespace rezepta::test
