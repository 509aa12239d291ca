/*
 * Checks where the configuration file is looked for and created: beside the program, or in a
 * "rezepta" directory below the user's configuration directory. The location is worked out from
 * the program's path, an existing file, whether the directory is writable and whether a user
 * directory is known. Some tests ask for the location directly; others leave the workspace's path
 * empty and let reading or writing find it. Most access rights are scripted answers of the
 * platform, while links, modes and one read-only directory are real.
 */
#include "storage/ConfigLocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/DialogCommands.h"
#include "storage/ConfigFile.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

namespace fs = std::filesystem;

TEST(ProgramDirectoryTest, IsEverythingUpToTheLastSlash) {
    // 116 characters, so a directory longer than the 79 allowed for a data file's name must come
    // through uncut. A path without a slash gives an empty directory.
    const std::string longDirectory = "/home/koch/" + std::string(100, 'r') + "/bin/";
    const struct {
        std::string path;
        std::string directory;
    } cases[] = {
        {"/opt/rezepta/rezepta", "/opt/rezepta/"},
        {"/rezepta", "/"},
        {"rezepta", ""},
        {longDirectory + "rezepta", longDirectory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(programDirectoryOf(c.path), c.directory) << c.path;
    }
}

// A workspace whose program lives in `programDirectory` below the test's
// directory, and whose configuration file is still to be found.
struct ProgramWorkspace : TestWorkspace {
    // The base class is built first, so `dir` is ready when `program` is formed. Clearing the
    // configured path makes the later calls search for the file; the program itself is only a path
    // and is not created.
    explicit ProgramWorkspace(const std::string& programDirectory)
        : program(dir.path() / programDirectory) {
        fs::create_directories(program);
        platform.setProgramPath((program / "rezepta").string());
        ws.configFile = {};
    }

    std::string beside() const { return (program / "Rezepta.ini").string(); }
    std::string inUserDirectory() const {
        return (dir.path() / "config" / "rezepta" / "Rezepta.ini").string();
    }

    fs::path program;
};

// An existing file beside the program wins even in a read-only directory. Without one, the user
// directory is used only if the program's directory is read-only and a user directory is known;
// otherwise the place beside the program remains.
TEST(ConfigLocationTest, BesideTheProgramWhenItsFileIsThereOrItsDirectoryIsWritable) {
    const struct {
        const char* name;
        bool directoryWritable;
        bool fileThere;
        bool userDirectoryKnown;
        bool expectBeside;
    } cases[] = {
        {"portable install", true, false, true, true},
        {"portable install with its file", true, true, true, true},
        {"a file in a read-only directory", false, true, true, true},
        {"read-only directory, no file", false, false, true, false},
        {"read-only directory, no user directory", false, false, false, true},
    };
    for (const auto& c : cases) {
        ProgramWorkspace t("programm");
        // Only the platform's answer changes; the directory on disk stays writable, so the test
        // can still put a file there.
        t.platform.setDirectoriesWritable(c.directoryWritable);
        if (c.fileThere) {
            // "x" is no valid configuration: the choice of place depends on the file's existence,
            // not on its content.
            writeFileBytes(t.beside(), "x");
        }
        if (c.userDirectoryKnown) {
            t.platform.setUserConfigDirectory(t.dir.file("config"));
        }
        EXPECT_EQ(configFileLocation(t.platform).bytes,
                  c.expectBeside ? t.beside() : t.inUserDirectory())
            << c.name;
    }
}

TEST(ConfigLocationTest, UserDirectoryWithATrailingSlash) {
    ProgramWorkspace t("programm");
    t.platform.setDirectoriesWritable(false);
    // The extra slash must not be doubled in the result, which is compared as a string.
    t.platform.setUserConfigDirectory(t.dir.file("config") + "/");
    EXPECT_EQ(configFileLocation(t.platform).bytes, t.inUserDirectory());
}

// Names that Windows-1252 cannot hold, in UTF-8 as the file system has them.
TEST(ConfigLocationTest, IsKeptBesideAProgramWhateverLettersItsDirectoryHas) {
    // The "d" of the first name is written as \x64 because a plain d is a hex digit and would be
    // read as part of the escape before it.
    for (const char* name : {"\xC5\x81\xC3\xB3\x64\xC5\xBA",                              // Łódź
                             "\xD0\xA0\xD0\xB5\xD1\x86\xD0\xB5\xD0\xBF\xD1\x82\xD1\x8B",  // Рецепты
                             "\xE6\x96\x99\xE7\x90\x86"}) {                               // 料理
        SCOPED_TRACE(name);
        ProgramWorkspace writer(name);
        writer.store().adoptCategory(5);
        writeConfiguration(writer.ws);
        EXPECT_EQ(readFileBytes(writer.beside()).size(), kConfigFileSize);

        // The reader has a directory of its own with the same name below it, so the file is copied
        // across before reading.
        ProgramWorkspace reader(name);
        fs::copy_file(writer.beside(), reader.beside());
        EXPECT_TRUE(readConfiguration(reader.ws));
        EXPECT_EQ(reader.store().currentCategory(), 5);
        // Reading also records the place it found in the workspace, whose path was empty until
        // then.
        EXPECT_EQ(reader.ws.configFile.bytes, reader.beside());
    }
}

TEST(ConfigLocationTest, TheUserDirectoryIsMadeOnTheFirstWriteAndReadFromThen) {
    ProgramWorkspace t("programm");
    t.platform.setDirectoriesWritable(false);
    t.platform.setUserConfigDirectory(t.dir.file("config"));
    EXPECT_FALSE(readConfiguration(t.ws));
    EXPECT_FALSE(fs::exists(t.dir.path() / "config")) << "reading makes nothing";

    t.store().adoptCategory(3);
    writeConfiguration(t.ws);

    EXPECT_EQ(readFileBytes(t.inUserDirectory()).size(), kConfigFileSize);
    EXPECT_FALSE(fs::exists(t.beside()));
    struct stat st {};
    ASSERT_EQ(::stat((t.dir.path() / "config" / "rezepta").c_str(), &st), 0);
    // The new directory is open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ProgramWorkspace next("programm");
    next.platform.setDirectoriesWritable(false);
    next.platform.setUserConfigDirectory(t.dir.file("config"));
    // copy_file does not create directories, so the new workspace needs them first.
    fs::create_directories(next.dir.path() / "config" / "rezepta");
    fs::copy_file(t.inUserDirectory(), next.inUserDirectory());
    EXPECT_TRUE(readConfiguration(next.ws));
    EXPECT_EQ(next.store().currentCategory(), 3);
}

// The link beside the program leads to the real file. Renaming a new file onto the link's own name
// would replace the link, so the target has to be the one rewritten, and it must keep its
// owner-only permissions.
TEST(ConfigLocationTest, ALinkedFileStaysALink) {
    ProgramWorkspace t("programm");
    fs::create_directory(t.dir.path() / "sync");
    const fs::path real = t.dir.path() / "sync" / "Rezepta.ini";
    writeFileBytes(real.string(), "alt");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, t.beside());

    writeConfiguration(t.ws);

    EXPECT_TRUE(fs::is_symlink(t.beside()));
    EXPECT_EQ(readFileBytes(real.string()).size(), kConfigFileSize);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ConfigLocationTest, AReadOnlyProgramDirectoryOnDisk) {
    // Permission bits do not hold root back, so the directory would still count as writable.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write every directory";
    }
    ProgramWorkspace t("programm");
    t.platform.setUserConfigDirectory(t.dir.file("config"));
    fs::permissions(t.program, fs::perms::owner_read | fs::perms::owner_exec);
    const NativePath location = configFileLocation(t.platform);
    // Write access is restored before the comparison, so that a failure does not leave a locked
    // directory behind.
    fs::permissions(t.program, fs::perms::owner_all);
    EXPECT_EQ(location.bytes, t.inUserDirectory());
}

}  // namespace
}  // namespace rezepta::test
