/*
 * Runs the start-up in a scratch workspace and checks the category, records, current record,
 * caption and settings it leaves behind. Where a test needs a configuration, a second workspace
 * writes one to the path that the tested workspace reads; the test then calls runStartUp, with or
 * without a data file, and inspects store, display and dialogs. Both data files are written before
 * each test, so the configuration and the call can name either.
 */
#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <string>

#include "app/DialogCommands.h"
#include "print/PrintJob.h"
#include "storage/StorageTestSupport.h"

namespace rezepta::test {
namespace {

// A start-up with a configuration that names a file of 5 soups, on record 3,
// and a search text of its own; "salate.rzd" holds 4 salads beside it.
class StartUpTest : public testing::Test {
protected:
    void SetUp() override {
        writeFileBytes(soups_, dataFileBytes("SE", 5, sampleRecords(5, "Suppe")));
        writeFileBytes(salads_, dataFileBytes("SD", 4, sampleRecords(4, "Salat")));
    }

    // Where `target` reads its configuration.
    void writeConfigurationNamingTheSoups(const TestWorkspace& target) {
        // The configuration is made in a workspace of its own, so the store of `target` stays
        // untouched and what it holds after runStartUp came from the start-up. The path must be
        // taken over before writeConfiguration runs.
        TestWorkspace writer;
        writer.ws.configFile = target.ws.configFile;
        writer.store().adoptCategory(3);
        writer.addRecords(5);
        // Record 3 of 5 is neither the first nor the last, so a restored position can't be
        // mistaken for a default one.
        writer.store().active().setCurrent(3);
        writer.store().rememberFile(soups_);
        writer.ws.search.searchText.assign("Lauch");
        writer.ws.print.title.assign("Suppenbuch");
        writeConfiguration(writer.ws);
    }

    std::string firstName() { return std::string(t.store().wholeSet().at(1).line(1)); }

    TestWorkspace t;
    // The two paths must stay below `t`: members are initialised in the order of their
    // declaration, and these are built from its directory.
    const std::string soups_ = t.dir.file("suppen.rzs");
    const std::string salads_ = t.dir.file("salate.rzd");
};

TEST_F(StartUpTest, WithoutADataFileLoadsTheConfiguredOne) {
    writeConfigurationNamingTheSoups(t);
    runStartUp(t.ws);
    EXPECT_EQ(t.dialogs.infoBoxes(), 1);
    EXPECT_EQ(t.store().currentCategory(), 3);
    EXPECT_EQ(t.store().wholeSet().count(), 5);
    EXPECT_EQ(t.store().wholeSet().current(), 3);
    EXPECT_EQ(t.display.caption, captionFor(soups_));
}

TEST_F(StartUpTest, ThePrintDialogOpensOnTheConfiguredPrintSettings) {
    writeConfigurationNamingTheSoups(t);
    runStartUp(t.ws);
    PrintDialogState expected;
    initPrintDialogState(expected, t.ws.print);
    EXPECT_EQ(t.ws.printDialog, expected);
    EXPECT_EQ(t.ws.printDialog.title.view(), "Suppenbuch");
}

TEST_F(StartUpTest, WithoutAConfigurationItStartsEmptyInCategoryOne) {
    // Category 4 is set first so that the 1 expected below must come from runStartUp and not from
    // a fresh store.
    t.store().adoptCategory(4);
    runStartUp(t.ws);
    EXPECT_EQ(t.store().currentCategory(), 1);
    EXPECT_EQ(t.store().wholeSet().count(), 0);
    EXPECT_EQ(t.store().wholeSet().current(), 0);
    EXPECT_EQ(t.ws.search, SearchSettings{});
}

TEST_F(StartUpTest, ADataFileIsLoadedInPlaceOfTheConfiguredOneFromItsFirstRecord) {
    writeConfigurationNamingTheSoups(t);
    runStartUp(t.ws, salads_);
    EXPECT_EQ(t.dialogs.infoBoxes(), 1);
    EXPECT_EQ(t.store().currentCategory(), 4);
    EXPECT_EQ(t.store().fileName().view(), salads_);
    EXPECT_EQ(t.store().wholeSet().count(), 4);
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    EXPECT_EQ(firstName(), "Salat 1");
    EXPECT_EQ(t.display.caption, captionFor(salads_));
    EXPECT_EQ(t.ws.search.searchText.view(), "Lauch") << "the other settings are configured";
}

TEST_F(StartUpTest, ADataFileIsLoadedWithoutAConfiguration) {
    runStartUp(t.ws, salads_);
    EXPECT_EQ(t.store().currentCategory(), 4);
    EXPECT_EQ(t.store().wholeSet().count(), 4);
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    EXPECT_EQ(t.display.caption, captionFor(salads_));
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
    EXPECT_EQ(t.ws.search.searchText.view(), SearchSettings{}.searchText.view());
}

TEST_F(StartUpTest, AMissingDataFileIsReportedAsTheStartUpLoadReportsIt) {
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured ? "with configuration" : "without configuration");
        // Each pass gets a fresh workspace, so the configuration of the first pass can't reach the
        // second.
        TestWorkspace s;
        if (configured) {
            writeConfigurationNamingTheSoups(s);
        }
        // The message has to be expected before runStartUp, which raises it.
        s.platform.expectMessage(kConfiguredMissingText, kIoError,
                                 {MessageIcon::Exclamation, MessageButtons::Ok});
        runStartUp(s.ws, s.dir.file("fehlt.rzm"));
        EXPECT_TRUE(s.store().fileName().empty());
        EXPECT_EQ(s.store().wholeSet().count(), 0);
        EXPECT_EQ(s.store().wholeSet().current(), 0);
        EXPECT_EQ(s.display.caption, captionFor("ZT 3/92"));
    }
}

}  // namespace
}  // namespace rezepta::test
