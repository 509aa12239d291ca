#pragma once

// Helpers shared by the print tests: settings for the common cases, a run of
// the engine on a test workspace, and expected output written as lines.

#include <initializer_list>
#include <string>
#include <string_view>

#include "print/PrintChoices.h"
#include "print/PrintLayout.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {

inline constexpr std::string_view kPrintCaption =
    "..Datens\xE4"
    "tze drucken..";
inline constexpr std::string_view kOutputErrorCaption = "Ein-/Ausgabe-Fehler";

// The lines as the output writes them: each followed by CR LF.
std::string crlfLines(std::initializer_list<std::string_view> lines);

// Settings with the given format and output and exactly the given fields
// ticked; everything else as the defaults.
PrintSettings settingsFor(PrintFormat format, PrintTarget target,
                          std::initializer_list<int> fields);

// The two records and the settings of the list example: Kartoffelsuppe and
// Apfelkuchen, fields 1 and 2, title "Test: #D!", margins 2 and 1.
void setUpListExample(TestWorkspace& t, PrintTarget target);
// The record and settings of the form example: fields 1, 2 and 5, no title.
void setUpFormExample(TestWorkspace& t, PrintTarget target);
// The record and settings of the mail-merge example: fields 1, 2 and 6.
void setUpMailMergeExample(TestWorkspace& t, PrintTarget target);

// preparePrintLayout on the workspace's settings (which must find a field),
// then runPrintOutput.
void printWorkspace(TestWorkspace& t);

// The one printer job of the test, or a failure when there was not exactly one.
std::string onlyPrinterJob(const TestWorkspace& t);

}  // namespace rezepta::test
