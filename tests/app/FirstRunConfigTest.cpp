// rezepta-first-config, run as the program it is.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "e2e/ChildProcess.h"
#include "storage/ConfigLocation.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

using namespace std::chrono_literals;

// The status stays -1 when the program could not be started, ran out of time or did not end by a
// normal exit.
struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Starts the program with both output streams going to a file in dir, waits up to 30 seconds and
// collects the result. The file is read after the wait, so the output is complete when the program
// has ended.
ProgramRun runFirstConfig(const std::vector<std::string>& args, const TempDir& dir) {
    const std::string outputFile = dir.file("output.txt");
    std::string error;
    std::optional<e2e::ChildProcess> child = e2e::ChildProcess::spawn(
        REZEPTA_FIRST_CONFIG, args,
        {.environment = e2e::environmentWith({}), .outputFile = outputFile, .passDescriptors = {}},
        &error);
    // Not an ASSERT, since those return without a value and work only in void functions. The early
    // return below takes its place.
    EXPECT_TRUE(child) << error;
    ProgramRun run;
    if (!child) {
        return run;
    }
    const std::optional<int> status = child->waitFor(30s);
    EXPECT_TRUE(status && WIFEXITED(*status));
    // The exit code has a meaning only if the child exited normally, so this is checked before it
    // is extracted.
    run.status = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    run.output = std::filesystem::exists(outputFile) ? readFileBytes(outputFile) : "";
    return run;
}

class FirstRunConfigTest : public testing::Test {
protected:
    // Declared first, because both paths below are built from its directory.
    TestWorkspace t;
    const std::string configFile = t.dir.file(std::string(kConfigFileName));
    const std::string dataFile = t.dir.file("men\xC3\xBCs.rzm");
    std::string dir() const { return t.dir.path().string(); }
};

TEST_F(FirstRunConfigTest, NamesTheDataFileInCategoryOneAtItsFirstRecord) {
    writeFileBytes(dataFile, dataFileBytes("MT", 3,
                                           {sampleRecord("Eintopf"), sampleRecord("Braten"),
                                            sampleRecord("Reis")}));

    const ProgramRun run = runFirstConfig({dir(), dataFile}, t.dir);

    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    // A second workspace reads the written file, so the values checked below can only come from
    // the configuration.
    TestWorkspace reader;
    reader.ws.configFile = NativePath{configFile};
    ASSERT_TRUE(readConfiguration(reader.ws));
    EXPECT_EQ(reader.store().currentCategory(), 1);
    // The argument was UTF-8 with two bytes for the umlaut; the configuration holds it as the
    // single byte \xFC.
    EXPECT_EQ(reader.store().fileName().view(), t.dir.path().string() + "/men\xFCs.rzm");
    EXPECT_EQ(reader.store().wholeSet().count(), 3);
    EXPECT_EQ(reader.store().wholeSet().current(), 1);
}

// The old content is no valid configuration and the data file does not exist, yet the run succeeds
// and changes nothing.
TEST_F(FirstRunConfigTest, LeavesAConfigurationThatIsThereAlone) {
    writeFileBytes(configFile, "vorher");
    const ProgramRun run = runFirstConfig({dir(), dataFile}, t.dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFileBytes(configFile), "vorher");
}

TEST_F(FirstRunConfigTest, RefusesWhatItCannotDo) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // A wrong number of arguments ends with status 2, a name that cannot be written with status 1.
    // Messages are searched for within the output, so a part of the text is enough.
    const Case cases[] = {
        {"no argument", {}, 2, "usage: rezepta-first-config PROGRAM_DIRECTORY DATA_FILE\n"},
        {"one argument", {dir()}, 2, "usage: rezepta-first-config"},
        {"three arguments", {dir(), dataFile, dataFile}, 2, "usage: rezepta-first-config"},
        {"a name Windows-1252 cannot hold",
         {dir(), t.dir.file("\xCE\xA9.rzm")},
         1,
         "cannot be named in the configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runFirstConfig(c.args, t.dir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(configFile));
        // Otherwise a later case that writes nothing could be judged by the output of this one.
        std::filesystem::remove(t.dir.file("output.txt"));
    }
}

}  // namespace
}  // namespace rezepta::test
