/*
 * Sends jobs through the CUPS printer to a server started for each test and compares what arrives.
 * A test opens a printer, writes OEM text in pieces, closes it and then fetches the job with
 * waitForJob, which hands out jobs in the order printed. Other tests take away the library, the
 * queue or the server and expect a null printer or a reported failure.
 */
#include "platform/CupsPrinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/WindowlessPlatform.h"
#include "support/CupsServer.h"

namespace rezepta::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kJobTimeout = 20s;

class CupsPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CupsServer::available()) {
            // A skip or a failed assertion in SetUp keeps the test body from running, so the
            // bodies use cups without a null check.
            GTEST_SKIP() << CupsServer::kMissingReason;
        }
        cups = std::make_unique<CupsServer>();
        ASSERT_TRUE(cups->ready()) << cups->error();
    }

    std::unique_ptr<CupsServer> cups;
};

// Without the CUPS library there is no printer, as without a server: the
// print reports it the same way.
TEST_F(CupsPrinterTest, NoPrinterWhenTheLibraryIsMissing) {
    EXPECT_EQ(openCupsPrinter("libcups-nicht-installiert.so.2"), nullptr);
    // Opening succeeds with the default library, so the null above comes from the library name and
    // not from the server.
    EXPECT_NE(openCupsPrinter(), nullptr);
}

TEST_F(CupsPrinterTest, JobCarriesTheOemLinesAsUtf8WithCrLf) {
    auto printer = openCupsPrinter();
    ASSERT_NE(printer, nullptr);
    printer->write("K\x84se");  // Käse in code page 850
    printer->write("\r\n");
    printer->write("\xCD\xCD");  // ══
    printer->write("\r\n");
    printer->write("\xC4");  // ─
    printer->write("\r\n");
    printer->write("\r\n");
    EXPECT_FALSE(printer->failed());
    EXPECT_TRUE(printer->close());
    EXPECT_EQ(cups->waitForJob(kJobTimeout),
              "K\xC3\xA4se\r\n\xE2\x95\x90\xE2\x95\x90\r\n\xE2\x94\x80\r\n\r\n");
}

TEST_F(CupsPrinterTest, EachOutputIsOneJobInTheOrderPrinted) {
    WindowlessPlatform platform;
    for (const char* text : {"erster Auftrag", "zweiter Auftrag"}) {
        auto printer = platform.openPrinter();
        ASSERT_NE(printer, nullptr) << text;
        printer->write(text);
        printer->write("\r\n");
        EXPECT_TRUE(printer->close()) << text;
    }
    EXPECT_EQ(cups->waitForJob(kJobTimeout), "erster Auftrag\r\n");
    EXPECT_EQ(cups->waitForJob(kJobTimeout), "zweiter Auftrag\r\n");
    // This wait runs its full time when all is well, hence the short limit; an empty string means
    // that no job came.
    EXPECT_EQ(cups->waitForJob(500ms), "") << "no third job";
}

TEST_F(CupsPrinterTest, DestructionWithoutCloseHandsTheJobOver) {
    {
        // The inner scope destroys the printer before the wait; that alone must hand the job over.
        auto printer = openCupsPrinter();
        ASSERT_NE(printer, nullptr);
        printer->write("ohne close");
        printer->write("\r\n");
    }
    EXPECT_EQ(cups->waitForJob(kJobTimeout), "ohne close\r\n");
}

TEST_F(CupsPrinterTest, AFlushWithNothingGatheredKeepsTheJobGoing) {
    auto printer = openCupsPrinter();
    ASSERT_NE(printer, nullptr);
    printer->write("Anfang\r\n");
    // The first flush sends the gathered text, the second finds nothing; neither may end the job,
    // or "Ende" would be lost from it.
    EXPECT_TRUE(printer->flush());
    EXPECT_TRUE(printer->flush());
    printer->write("Ende\r\n");
    EXPECT_TRUE(printer->close());
    EXPECT_EQ(cups->waitForJob(kJobTimeout), "Anfang\r\nEnde\r\n");
}

TEST_F(CupsPrinterTest, AQueueThatRefusesJobsGivesNoPrinter) {
    ASSERT_TRUE(cups->rejectJobs());
    EXPECT_EQ(openCupsPrinter(), nullptr);
    EXPECT_EQ(cups->waitForJob(500ms), "");
}

TEST_F(CupsPrinterTest, AServerWithoutAQueueGivesNoPrinter) {
    ASSERT_TRUE(cups->removeQueue());
    EXPECT_EQ(openCupsPrinter(), nullptr);
}

TEST_F(CupsPrinterTest, LargeJobArrivesWhole) {
    // 2000 lines of 80 bytes make 160000 bytes of OEM text and 472000 bytes of UTF-8, as each \xCD
    // becomes three bytes.
    std::string line(78, '\xCD');
    std::string expected;
    auto printer = openCupsPrinter();
    ASSERT_NE(printer, nullptr);
    for (int i = 0; i < 2000; ++i) {
        printer->write(line);
        printer->write("\r\n");
        for (int k = 0; k < 78; ++k) {
            expected += "\xE2\x95\x90";
        }
        expected += "\r\n";
    }
    EXPECT_TRUE(printer->close());
    EXPECT_EQ(cups->waitForJob(kJobTimeout), expected);
}

TEST_F(CupsPrinterTest, ServerGoneDuringTheJobIsReportedAsFailure) {
    auto printer = openCupsPrinter();
    ASSERT_NE(printer, nullptr);
    printer->write("Anfang");
    printer->write("\r\n");
    cups.reset();
    const std::string block(64 * 1024, 'x');
    // A write need not notice at once that the server is gone, so up to 64 blocks of 64 KiB, 4 MiB
    // in all, are written until the failure shows.
    for (int i = 0; i < 64 && !printer->failed(); ++i) {
        printer->write(block);
    }
    EXPECT_TRUE(printer->failed());
    EXPECT_FALSE(printer->close());
}

}  // namespace
}  // namespace rezepta::test
