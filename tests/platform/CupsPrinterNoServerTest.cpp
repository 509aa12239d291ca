/*
 * Checks that neither openCupsPrinter nor the windowless platform gives a printer while
 * NoCupsServer stands in for a host without a server.
 */
#include <gtest/gtest.h>

#include "platform/CupsPrinter.h"
#include "platform/WindowlessPlatform.h"
#include "support/CupsServer.h"

namespace rezepta::test {
namespace {

TEST(CupsPrinterNoServerTest, NoPrinterWhenNoServerAnswers) {
    const NoCupsServer nowhere;
    EXPECT_EQ(openCupsPrinter(), nullptr);
    WindowlessPlatform platform;
    EXPECT_EQ(platform.openPrinter(), nullptr);
}

}  // namespace
}  // namespace rezepta::test
