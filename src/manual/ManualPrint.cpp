#include "manual/ManualPrint.h"

#include <memory>
#include <string>
#include <string_view>

#include "base/Charset.h"
#include "base/Messages.h"
#include "manual/ManualText.h"

namespace rezepta {

namespace {

constexpr std::string_view kHeading = "Anleitung zu Rezepta Version 1.2 von Kulinor (ZT 3/92)";
constexpr std::string_view kIndent = "   ";
constexpr std::string_view kLineEnd = "\r\n";

// Writes one indented line; false once the printer has reported an error.
bool printLine(TextOutput& printer, std::string_view oemText) {
    std::string line(kIndent);
    line += oemText;
    line += kLineEnd;
    printer.write(line);
    return !printer.failed();
}

bool printAll(TextOutput& printer) {
    const std::string heading = ansiToOem(kHeading);
    if (!printLine(printer, heading) || !printLine(printer, std::string(heading.size(), '~'))) {
        return false;
    }
    printer.write(kLineEnd);
    if (printer.failed()) {
        return false;
    }
    for (int row = 0; row < kManualRowCount; ++row) {
        if (!printLine(printer, ansiToOem(manualRow(row)))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void printManual(Platform& platform) {
    if (platform.messageBox("Bitte machen Sie Ihren Drucker bereit!", "..Anleitung drucken..",
                            kExclamationOkCancelStyle) == MessageResult::Cancel) {
        return;
    }
    std::unique_ptr<TextOutput> printer = platform.openPrinter();
    if (!printer) {
        platform.beep();
        platform.messageBox("EIN- / AUSGABE - FEHLER\r\rDrucker ist nicht bereit !",
                            "Fehlermeldung !", kExclamationStyle);
        return;
    }
    platform.setCursor(CursorShape::Busy);
    const bool written = printAll(*printer);
    // A job whose bytes did not all arrive, or that could not be handed over,
    // is a failed printout: the user must not take it for a finished one.
    const bool handedOver = printer->close();
    platform.setCursor(CursorShape::Arrow);
    if (!written || !handedOver) {
        platform.messageBox(kPrinterErrorText, kIoErrorCaption, kExclamationStyle);
    }
}

}  // namespace rezepta
