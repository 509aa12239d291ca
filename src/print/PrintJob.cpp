/*
 * Moves values between the print dialog and the stored settings and starts the run. Before the
 * dialog opens, preparePrintDialog fills unset numbers and writes them out as texts. After OK,
 * printConfirmed reads the texts back, corrects them, has the layout measured, shows a summary
 * and, if that is confirmed too, calls runPrintOutput. These steps share the settings through the
 * reference in PrintJob, so each one works on what the previous one stored. initPrintDialogState
 * covers the title, buttons and check boxes, but not the number texts.
 */
#include "print/PrintJob.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "base/Messages.h"
#include "print/DialogNumber.h"
#include "print/PrintChoices.h"
#include "print/PrintLayout.h"
#include "print/PrintOutput.h"
#include "records/RecordOperations.h"

namespace rezepta {

namespace {

// The escapes are Windows-1252 bytes. A hex escape runs on as long as hex digits follow, so the
// letter after it must not be one of a to f.
constexpr std::string_view kNoPrint = "Daher kein Drucken m\xF6glich!";
constexpr std::string_view kNoField =
    "Es wurde kein Feld ausgew\xE4hlt.\rDaher kein Drucken m\xF6glich!";

// The check boxes' flags, in the order of the dialog state's arrays.
template <typename Settings>
auto optionFlags(Settings& s) {
    return std::array{&s.withFieldNames, &s.withLineNumbers, &s.withPageNumbers, &s.singleSheet};
}

std::uint16_t ticked(std::uint16_t state) {
    return state != 0 ? 1 : 0;
}

// The seven number texts of the dialog with the settings they stand for.
// Margins and copies are one byte: they keep the low 8 bits of a number.
void setNumberTexts(PrintDialogState& d, const PrintSettings& s) {
    d.leftMargin.assign(decimal(s.leftMargin));
    d.topMargin.assign(decimal(s.topMargin));
    d.pageLines.assign(decimal(s.pageLines));
    d.bottomMargin.assign(decimal(s.bottomMargin));
    d.firstRecord.assign(decimal(s.firstRecord));
    d.lastRecord.assign(decimal(s.lastRecord));
    d.copies.assign(decimal(s.copies));
}

// 300 becomes 44 and 256 becomes 0; for the copies, correctNumbers then turns that 0 into 1.
std::uint8_t lowByte(std::uint16_t n) {
    return static_cast<std::uint8_t>(n & 0xFF);
}

void readNumberTexts(PrintSettings& s, const PrintDialogState& d) {
    s.leftMargin = lowByte(parseDialogNumber(d.leftMargin.view()));
    s.topMargin = lowByte(parseDialogNumber(d.topMargin.view()));
    s.pageLines = parseDialogNumber(d.pageLines.view());
    s.bottomMargin = lowByte(parseDialogNumber(d.bottomMargin.view()));
    s.firstRecord = parseDialogNumber(d.firstRecord.view());
    s.lastRecord = parseDialogNumber(d.lastRecord.view());
    s.copies = lowByte(parseDialogNumber(d.copies.view()));
}

// Pulls the range into 1 … count with the first not after the last, and
// makes at least one copy.
void correctNumbers(PrintSettings& s, std::uint16_t count) {
    // The last record is corrected first because the first is then limited by it: with 20 records,
    // 30 to 25 becomes 20 to 20. The count must be at least 1, since a last record of 0 becomes 1
    // without a look at it; preparePrintDialog refuses an empty set beforehand.
    if (s.lastRecord == 0) {
        s.lastRecord = 1;
    } else if (s.lastRecord > count) {
        s.lastRecord = count;
    }
    if (s.firstRecord == 0) {
        s.firstRecord = 1;
    } else if (s.firstRecord > s.lastRecord) {
        s.firstRecord = s.lastRecord;
    }
    if (s.copies == 0) {
        s.copies = 1;
    }
}

// Goes through chosenButton and the setters instead of copying the states, so the stored groups
// end up with exactly one flag set whatever the dialog held.
void readButtons(PrintSettings& s, const PrintDialogState& d) {
    setPrintFormat(s, static_cast<PrintFormat>(
                          chosenButton(d.format, static_cast<std::size_t>(PrintFormat::Form))));
    setPrintTarget(s, static_cast<PrintTarget>(
                          chosenButton(d.output, static_cast<std::size_t>(PrintTarget::Printer))));
    const auto options = optionFlags(s);
    for (std::size_t i = 0; i < options.size(); ++i) {
        *options[i] = ticked(d.options[i]);
    }
    for (std::size_t f = 0; f < s.printField.size(); ++f) {
        s.printField[f] = ticked(d.field[f]);
    }
}

std::string summaryText(const PrintSettings& s, const PrintLayout& layout) {
    std::string text;
    // Mail merge is not laid out in pages and its measured width stays 0, so the summary leaves
    // out both sizes.
    if (layout.format != PrintFormat::MailMerge) {
        const unsigned w = layout.lineWidth;
        text += "Breite einer Druckzeile:  " + decimal(w) + " Zeichen  (mit Rand " +
                decimal(s.leftMargin + w) + ")\r";
        // The sum is made in int, so two margins of 255 on top of a large page length do not wrap
        // at 16 bits.
        text += "H\xF6he einer Druckseite:   " + decimal(s.pageLines) + " Zeilen  (mit Rand " +
                decimal(s.topMargin + s.pageLines + s.bottomMargin) + ")\r";
    }
    text += "Anzahl der Datens\xE4tze:  " + decimal(layout.recordCount) + "  (von " +
            decimal(s.firstRecord) + " bis " + decimal(s.lastRecord) + ")\r\r" +
            "Abbruch mit SPACE oder der RECHTEN Maustaste";
    return text;
}

// Steps after OK, with the busy cursor showing.
void confirmAndRun(const PrintJob& job) {
    PrintSettings& s = job.print;
    const std::uint16_t count = job.store.active().count();
    s.title.assign(job.dialog.title.view());
    // The order matters: the layout is measured over the corrected range and reads the format,
    // output and field flags that readButtons stores.
    readNumberTexts(s, job.dialog);
    correctNumbers(s, count);
    readButtons(s, job.dialog);

    const std::optional<PrintLayout> layout = preparePrintLayout(s, job.store);
    if (!layout) {
        job.platform.setCursor(CursorShape::Arrow);
        job.platform.messageBox(kNoField, kPrintCaption, kInformationStyle);
        return;
    }
    // This has to wait for the layout, which yields the minimum, and must precede the summary,
    // which shows the page height. With 5 lines typed and a minimum of 9, the user sees 9 and the
    // run uses 9.
    if (s.pageLines < layout->minPageLines) {
        s.pageLines = layout->minPageLines;
    }
    if (job.platform.messageBox(summaryText(s, *layout), kPrintCaption, kPlainOkCancelStyle) ==
        MessageResult::Ok) {
        runPrintOutput(job, *layout);
    }
    job.platform.setCursor(CursorShape::Arrow);
}

}  // namespace

bool preparePrintDialog(const PrintJob& job) {
    if (refuseOnEmptySet(job.store, kPrintCaption, kNoPrint)) {
        return false;
    }
    const RecordSet& set = job.store.active();
    PrintSettings& s = job.print;
    // Zero stands for a number not set yet. Other values stay as they are here, even beyond the
    // record count; correctNumbers limits them after OK.
    if (s.lastRecord == 0) {
        s.lastRecord = set.count();
    }
    if (s.firstRecord == 0) {
        s.firstRecord = 1;
    }
    if (s.copies == 0) {
        s.copies = 1;
    }
    // Comes after the defaults, so that the dialog shows them.
    setNumberTexts(job.dialog, s);
    return true;
}

void printConfirmed(const PrintJob& job) {
    // Both ways out of confirmAndRun put the arrow back.
    job.platform.setCursor(CursorShape::Busy);
    confirmAndRun(job);
}

void initPrintDialogState(PrintDialogState& d, const PrintSettings& s) {
    d.title.assign(s.title.view());
    // Reduces the flags to one choice first: with list and labels both set, the list button alone
    // is shown.
    const auto format = static_cast<std::size_t>(printFormatOf(s));
    for (std::size_t i = 0; i < d.format.size(); ++i) {
        d.format[i] = i == format ? 1 : 0;
    }
    const auto target = static_cast<std::size_t>(printTargetOf(s));
    for (std::size_t i = 0; i < d.output.size(); ++i) {
        d.output[i] = i == target ? 1 : 0;
    }
    const auto options = optionFlags(s);
    for (std::size_t i = 0; i < options.size(); ++i) {
        d.options[i] = ticked(*options[i]);
    }
    for (std::size_t f = 0; f < d.field.size(); ++f) {
        d.field[f] = ticked(s.printField[f]);
    }
}

}  // namespace rezepta
