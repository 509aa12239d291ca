/*
 * Builds the settings and records that the print tests share and runs the print engine on them
 * without the dialog. A test picks one of the example set-ups, calls printWorkspace, and compares
 * the captured job with lines joined by crlfLines.
 */
#include "PrintFixture.h"

#include <gtest/gtest.h>

#include "app/DialogCommands.h"
#include "print/PrintOutput.h"

namespace rezepta::test {

std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

PrintSettings settingsFor(PrintFormat format, PrintTarget target,
                          std::initializer_list<int> fields) {
    PrintSettings s;
    setPrintFormat(s, format);
    setPrintTarget(s, target);
    // The defaults have all six fields ticked, so they are cleared before the wanted ones are set.
    s.printField.fill(0);
    for (int f : fields) {
        // Fields count from 1 and the array from 0, so only 1 to 6 are valid here; the index is
        // not checked.
        s.printField[f - 1] = 1;
    }
    return s;
}

void setUpListExample(TestWorkspace& t, PrintTarget target) {
    t.addRecord({"Kartoffelsuppe", "4 Personen"});
    t.addRecord({"Apfelkuchen", "1 Blech"});
    PrintSettings& s = t.ws.print;
    // Replaces the settings as a whole, so the single values have to be set after it.
    s = settingsFor(PrintFormat::List, target, {1, 2});
    s.title.assign("Test: #D!");
    s.leftMargin = 2;
    s.topMargin = 1;
    s.firstRecord = 1;
    s.lastRecord = 2;
}

void setUpFormExample(TestWorkspace& t, PrintTarget target) {
    t.addRecord({"Kartoffelsuppe", "4 Personen", "", "", "1 kg Kartoffeln|2 Zwiebeln", ""});
    PrintSettings& s = t.ws.print;
    s = settingsFor(PrintFormat::Form, target, {1, 2, 5});
    s.leftMargin = 2;
    s.topMargin = 1;
    s.pageLines = 64;
    s.firstRecord = 1;
    s.lastRecord = 1;
}

void setUpMailMergeExample(TestWorkspace& t, PrintTarget target) {
    t.addRecord({"Apfelkuchen", "1 Blech", "", "", "", "", "Teig kneten.", "Backen.", "", ""});
    PrintSettings& s = t.ws.print;
    s = settingsFor(PrintFormat::MailMerge, target, {1, 2, 6});
    s.firstRecord = 1;
    s.lastRecord = 1;
}

void printWorkspace(TestWorkspace& t) {
    const std::optional<PrintLayout> layout = preparePrintLayout(t.ws.print, t.ws.store);
    ASSERT_TRUE(layout.has_value()) << "no field to print";
    ASSERT_GE(t.ws.print.pageLines, layout->minPageLines);
    runPrintOutput(printJobOf(t.ws), *layout);
}

std::string onlyPrinterJob(const TestWorkspace& t) {
    const auto& jobs = t.platform.printed();
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value. Without a
    // job the result is empty, so front() is not called on an empty list.
    EXPECT_EQ(jobs.size(), 1u) << "printer jobs";
    return jobs.empty() ? std::string() : jobs.front();
}

}  // namespace rezepta::test
