// rezepta-convert, run as the program it is.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

using namespace std::chrono_literals;

// What rezepta-convert did when run with `args` in `environment`, its
// standard output and error going to `outputFile`.
struct ProgramRun {
    // Stays -1 when the program cannot be started, is still running after the wait or is ended by
    // a signal. The cases expect 0, 1 or 2, so such a run also fails the comparison of its status.
    int status = -1;
    std::string output;
};

// Blocks until the program ends or 30 seconds have passed. Failures are recorded with EXPECT,
// which does not leave the function, so a caller gets a ProgramRun to compare in any case.
ProgramRun runProgram(const std::vector<std::string>& args, std::vector<std::string> environment,
                      const std::string& outputFile) {
    std::string error;
    std::optional<e2e::ChildProcess> child = e2e::ChildProcess::spawn(
        REZEPTA_CONVERT, args,
        {.environment = std::move(environment), .outputFile = outputFile, .passDescriptors = {}},
        &error);
    EXPECT_TRUE(child) << error;
    // EXPECT_TRUE above only records the failure; without this return the empty optional would be
    // dereferenced below.
    if (!child) {
        return {};
    }
    // This is the raw wait status, so the exit code has to be taken out with WEXITSTATUS, which
    // means something only where WIFEXITED holds.
    const std::optional<int> status = child->waitFor(30s);
    EXPECT_TRUE(status && WIFEXITED(*status));
    return {status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, readFileBytes(outputFile)};
}

TEST(ConvertProgramTest, TakesItsArgumentsAndAnswersWithItsExitStatus) {
    TempDir dir;
    // The literal is closed after \x9F because a hex escape takes in as many hex digits as follow,
    // and the "e" of "en" is one.
    writeFileBytes(dir.file("tee.mmf"),
                   "MMMMM----- Meal-Master\n      Title: Tee\n\n  Aufgie\xC3\x9F"
                   "en.\nMMMMM\n");
    // The closing MMMMM line is left out, which is what makes this input bad.
    writeFileBytes(dir.file("kaputt.mmf"), "MMMMM----- Meal-Master\n      Title: Tee\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"a conversion",
         {"--to", "json", dir.file("tee.mmf"), "-o", dir.file("tee.json")},
         0,
         "1 Rezept"},
        {"bad input", {"--to", "json", dir.file("kaputt.mmf")}, 1, "endet ohne die Schlusszeile"},
        {"a wrong call", {"--to", "xml", dir.file("tee.mmf")}, 2, "Aufruf: rezepta-convert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output file is named after the case, so the runs do not overwrite each other's
        // output in the shared directory.
        const ProgramRun run =
            runProgram(c.args, e2e::environmentWith({}), dir.file(std::string(c.name) + ".txt"));
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
    // Left by the first case; the two later ones fail and name no output.
    EXPECT_NE(readFileBytes(dir.file("tee.json")).find("\"name\": \"Tee\""), std::string::npos);
}

// Where the libzip the program finds lacks libzip's functions, archives
// are refused with a message that names the library, before anything is
// read or written; every other conversion, and a Nextcloud folder, go on.
TEST(ConvertProgramTest, WithoutLibzipOnlyArchivesAreRefused) {
    TempDir dir;
    writeFileBytes(dir.file("tee.mmf"),
                   "MMMMM----- Meal-Master\n      Title: Tee\n\n  Aufgie\xC3\x9F"
                   "en.\nMMMMM\n");
    // The smallest zip archive there is: the signature of the end record and 18 zero bytes, 22
    // bytes without any entry.
    writeFileBytes(dir.file("alt.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const std::string missing = "libzip.so.4 l\xC3\xA4sst sich nicht laden";
    const Case cases[] = {
        {"an archive written",
         {"--to", "nextcloud", dir.file("tee.mmf"), "-o", dir.file("neu.zip")},
         1,
         missing},
        {"an archive read",
         {"--to", "json", dir.file("alt.zip"), "-o", dir.file("alt.json")},
         1,
         "Datei \xE2\x80\x9E" + dir.file("alt.zip") + "\xE2\x80\x9C: " + missing},
        {"a folder written",
         {"--to", "nextcloud", dir.file("tee.mmf"), "-o", dir.file("Ordner")},
         0,
         "1 Rezept"},
        {"JSON written",
         {"--to", "json", dir.file("tee.mmf"), "-o", dir.file("tee.json")},
         0,
         "1 Rezept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dynamic loader searches LD_LIBRARY_PATH before the system's directories, so the
        // program meets the library in this directory first.
        const ProgramRun run = runProgram(
            c.args, e2e::environmentWith({{"LD_LIBRARY_PATH", REZEPTA_STAND_IN_LIBZIP_DIR}}),
            dir.file(std::string(c.name) + ".txt"));
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
    // Neither refused run may leave an output behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("neu.zip")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("alt.json")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("Ordner/Tee/recipe.json")));
}

}  // namespace
}  // namespace rezepta::test
