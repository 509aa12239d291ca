/*
 * Prints through a real CUPS queue and compares the job the server receives, in UTF-8, with what
 * the print engine wrote. One test drives the whole print command through scripted dialogs,
 * another runs the engine twice, once into a capturing double and once into CUPS, and the last has
 * no server answering. The tests that need a server skip when none can be started, and the large
 * one also skips when the host's iconv yields no reference text.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "PrintFixture.h"
#include "app/DialogCommands.h"
#include "platform/CupsPrinter.h"
#include "print/PrintJob.h"
#include "print/PrintLayout.h"
#include "print/PrintOutput.h"
#include "support/CupsServer.h"

namespace rezepta::test {
namespace {

using namespace std::chrono_literals;

// The strict double with the program's real printer: a CUPS job.
class CupsPrinterPlatform final : public ScriptedPlatform {
public:
    // Only the printer is replaced; expected messages and the cursor are still handled by
    // ScriptedPlatform.
    std::unique_ptr<TextOutput> openPrinter() override { return openCupsPrinter(); }
};

// One form record, a scripted dialog that is confirmed with a new title, and the summary message
// that follows. A test only has to call printCommand, and add any further message it expects after
// the summary.
struct CupsWorkspace {
    CupsWorkspace() {
        Record* r = ws.store.appendNewRecord();
        r->setLine(1, "Kartoffelsuppe");
        r->setLine(2, "4 Personen");
        r->setLine(5, "1 kg Kartoffeln|2 Zwiebeln");
        ws.store.active().setCurrent(1);
        ws.print = settingsFor(PrintFormat::Form, PrintTarget::Printer, {1, 2, 5});
        ws.print.leftMargin = 2;
        // Format, output and ticked fields reach the dialog through this call, so it has to follow
        // the settings above.
        initPrintDialogState(ws.printDialog, ws.print);
        dialogs.answerPrint([](PrintDialogState& d) {
            d.title.assign(
                "Eint\xF6"
                "pfe: #D!");
            return true;
        });
        // The width 32 is number 1, gap 2, widest name 11, separator 4 and "Kartoffelsuppe" 14;
        // the left margin adds 2. The height 64 grows to 66 by one line of top and one of bottom
        // margin.
        platform.expectMessage(
            "Breite einer Druckzeile:  32 Zeichen  (mit Rand 34)\r"
            "H\xF6"
            "he einer Druckseite:   64 Zeilen  (mit Rand 66)\r"
            "Anzahl der Datens\xE4"
            "tze:  1  (von 1 bis 1)\r\r"
            "Abbruch mit SPACE oder der RECHTEN Maustaste",
            std::string(kPrintCaption), kPlainOkCancel);
    }

    // The workspace holds on to these three, so they are declared before it: members are built in
    // this order and destroyed in reverse.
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
    // The placeholder #D! has become the record count 1. The title has 11 characters, so centring
    // in 32 columns gives (32 - 11) / 2 = 10, and the left margin of 2 makes the 12 blanks
    // expected below.
    const std::string title = "Eint\xC3\xB6pfe: 1";
    std::string rule;
    // One double-line character per title character, not per byte: the two bytes of the umlaut
    // count once.
    for (int i = 0; i < 11; ++i) {
        rule += "\xE2\x95\x90";
    }
    EXPECT_EQ(
        cups.waitForJob(20s),
        crlfLines({"", std::string(12, ' ') + title, std::string(12, ' ') + rule, "",
                   "  1  Bezeichnung :  Kartoffelsuppe", "           Menge :  4 Personen", "     ",
                   "     Zutaten:", "       1 kg Kartoffeln", "       2 Zwiebeln", "", ""}));
}

// The host's iconv decoding code page 850 into UTF-8, or nullopt without it.
std::optional<std::string> iconvOemToUtf8(const std::string& oem) {
    iconv_t cd = iconv_open("UTF-8", "CP850");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string in = oem;
    // A character of code page 850 takes at most three bytes in UTF-8, so the output cannot run
    // out of room.
    std::string out(3 * oem.size(), '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    // iconv moves both pointers and lowers both counts, which is why the unused rest of the output
    // is cut off by outLeft below.
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

// 250 records with every line full of every byte but NUL, "|" among them,
// printed as forms with title, names, line and page numbers.
void fillFullSet(Workspace& ws) {
    for (int i = 1; i <= kSetCapacity; ++i) {
        Record* r = ws.store.appendNewRecord();
        for (int n = 1; n <= kLineCount; ++n) {
            std::string line;
            for (std::size_t k = 0; line.size() < lineCapacity(n); ++k) {
                line += static_cast<char>(1 + (i * 31 + n * 7 + static_cast<int>(k) * 13) % 255);
            }
            r->setLine(n, line);
        }
    }
    ws.store.active().setCurrent(1);
    ws.print = settingsFor(PrintFormat::Form, PrintTarget::Printer, {1, 2, 3, 4, 5, 6});
    ws.print.title.assign("Men\xFCs: #D!");
    ws.print.singleSheet = 0;
    ws.print.lastRecord = kSetCapacity;
}

// Runs the engine without dialog or summary. A failed ASSERT here leaves only this helper, not the
// calling test.
void printRun(Workspace& ws) {
    const std::optional<PrintLayout> layout = preparePrintLayout(ws.print, ws.store);
    ASSERT_TRUE(layout.has_value());
    ASSERT_GE(ws.print.pageLines, layout->minPageLines);
    runPrintOutput(printJobOf(ws), *layout);
}

// A job of many blocks: the printer receives the lines the engine wrote, in
// code page 850, as the host's iconv reads them into UTF-8.
TEST(PrintCupsTest, AFullSetArrivesAsTheEngineWroteIt) {
    if (!CupsServer::available()) {
        GTEST_SKIP() << CupsServer::kMissingReason;
    }
    ScriptedPlatform capturing;
    ScriptedDialogs captureDialogs;
    RecordingDisplay captureDisplay;
    Workspace written{capturing, captureDialogs, captureDisplay};
    fillFullSet(written);
    printRun(written);
    ASSERT_EQ(capturing.printed().size(), 1u);
    const std::optional<std::string> expected = iconvOemToUtf8(capturing.printed().front());
    if (!expected) {
        GTEST_SKIP() << "the host's iconv lacks code page 850";
    }
    // Guards the purpose of the test: a smaller job might pass without ever being split.
    ASSERT_GT(expected->size(), 256u * 1024) << "a job of several blocks";

    CupsServer cups;
    ASSERT_TRUE(cups.ready()) << cups.error();
    CupsPrinterPlatform platform;
    ScriptedDialogs dialogs;
    RecordingDisplay display;
    Workspace printed{platform, dialogs, display};
    // The same fill as for the captured run; the two jobs are only comparable while both
    // workspaces are set up alike.
    fillFullSet(printed);
    printRun(printed);
    // Compared as a bool, since EXPECT_EQ would put both large texts into the failure output.
    EXPECT_TRUE(cups.waitForJob(20s) == *expected) << "the job differs from the engine's lines";
}

TEST(PrintCupsTest, NoServerAnsweringMeansThePrinterIsNotReady) {
    NoCupsServer none;
    CupsWorkspace c;
    // Follows the summary already expected by CupsWorkspace: the missing printer is noticed only
    // after the user has confirmed.
    c.platform.expectMessage("Drucker ist nicht bereit!", std::string(kPrintCaption),
                             kExclamationOk);
    printCommand(c.ws);
    EXPECT_EQ(c.platform.cursor(), CursorShape::Arrow);
}

}  // namespace
}  // namespace rezepta::test
