#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "PrintFixture.h"
#include "app/DialogCommands.h"
#include "platform/CupsPrinter.h"
#include "print/PrintJob.h"
#include "support/CupsServer.h"

namespace rezepta::test {
namespace {

using namespace std::chrono_literals;

// The strict double with the program's real printer: a CUPS job.
class CupsPrinterPlatform final : public ScriptedPlatform {
public:
    std::unique_ptr<TextOutput> openPrinter() override { return openCupsPrinter(); }
};

struct CupsWorkspace {
    CupsWorkspace() {
        Record* r = ws.store.appendNewRecord();
        r->setLine(1, "Kartoffelsuppe");
        r->setLine(2, "4 Personen");
        r->setLine(5, "1 kg Kartoffeln|2 Zwiebeln");
        ws.store.active().setCurrent(1);
        ws.print = settingsFor(PrintFormat::Form, PrintTarget::Printer, {1, 2, 5});
        ws.print.leftMargin = 2;
        initPrintDialogState(ws.printDialog, ws.print);
        dialogs.answerPrint([](PrintDialogState& d) {
            d.title.assign(
                "Eint\xF6"
                "pfe: #D!");
            return true;
        });
        platform.expectMessage(
            "Breite einer Druckzeile:  32 Zeichen  (mit Rand 34)\r"
            "H\xF6"
            "he einer Druckseite:   64 Zeilen  (mit Rand 66)\r"
            "Anzahl der Datens\xE4"
            "tze:  1  (von 1 bis 1)\r\r"
            "Abbruch mit SPACE oder der RECHTEN Maustaste",
            std::string(kPrintCaption), kPlainOkCancel);
    }

    CupsPrinterPlatform platform;
    ScriptedDialogs dialogs;
    RecordingDisplay display;
    Workspace ws{platform, dialogs, display};
};

TEST(PrintCupsTest, FormRunArrivesAtThePrinterAsUtf8) {
    if (!CupsServer::available()) {
        GTEST_SKIP() << CupsServer::kMissingReason;
    }
    CupsServer cups;
    ASSERT_TRUE(cups.ready()) << cups.error();
    CupsWorkspace c;
    printCommand(c.ws);
    const std::string title = "Eint\xC3\xB6pfe: 1";
    std::string rule;
    for (int i = 0; i < 11; ++i) {
        rule += "\xE2\x95\x90";
    }
    EXPECT_EQ(
        cups.waitForJob(20s),
        crlfLines({"", std::string(12, ' ') + title, std::string(12, ' ') + rule, "",
                   "  1  Bezeichnung :  Kartoffelsuppe", "           Menge :  4 Personen", "     ",
                   "     Zutaten:", "       1 kg Kartoffeln", "       2 Zwiebeln", "", ""}));
}

TEST(PrintCupsTest, NoServerAnsweringMeansThePrinterIsNotReady) {
    NoCupsServer none;
    CupsWorkspace c;
    c.platform.expectMessage("Drucker ist nicht bereit!", std::string(kPrintCaption),
                             kExclamationOk);
    printCommand(c.ws);
    EXPECT_EQ(c.platform.cursor(), CursorShape::Arrow);
}

}  // namespace
}  // namespace rezepta::test
