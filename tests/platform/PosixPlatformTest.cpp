/*
 * Runs the real POSIX platform against the machine's own file system, environment, password
 * database and collation, with no window involved. Each test builds its own WindowlessPlatform
 * and, where it needs files, a TempDir to fill with entries that have awkward names or kinds. Two
 * encodings meet here: listDirectory, currentDirectory, setCurrentDirectory, homeDirectory and
 * compareText work in Windows-1252, while arguments wrapped in braces are native paths in the file
 * system's own bytes. The environment and the working directory belong to the whole process, so
 * tests that change them do so through scope guards that put the old state back.
 */
#include "platform/PosixPlatform.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowlessPlatform.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the setenv or unsetenv below may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than left behind with some value.
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> previous_;
};

// Remembers the working directory at construction and returns to it on destruction, also when a
// failed ASSERT leaves the test early.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory() : previous_(fs::current_path()) {}
    ~ScopedWorkingDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

TEST(ProgramPathTest, NamesTheRunningTestBinary) {
    WindowlessPlatform platform;
    const std::string path = platform.programPath().bytes;
    // canonical resolves a relative program name against the working directory, so this holds only
    // while the process is still in the directory it was started from.
    EXPECT_EQ(path, fs::canonical(program_invocation_name).string());
    // Ties the test to the name of the built executable: renaming that target means changing this
    // suffix.
    EXPECT_TRUE(path.ends_with("/platform_tests")) << path;
}

TEST(UserConfigDirectoryTest, IsXdgConfigHomeWhenAbsoluteElseDotConfigInTheHome) {
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/srv/einstellungen", "/srv/einstellungen"},
        {"relativ/einstellungen", "/home/koch/.config"},
        {"", "/home/koch/.config"},
        {nullptr, "/home/koch/.config"},
    };
    // HOME is pinned so that the fallback has a known answer, whoever runs the test.
    const ScopedEnv home("HOME", "/home/koch");
    for (const auto& c : cases) {
        // The guard lives for one iteration, and the platform is built after it, so no case sees
        // the variable of the case before.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        WindowlessPlatform platform;
        EXPECT_EQ(platform.userConfigDirectory().bytes, c.expected)
            << (c.xdg != nullptr ? c.xdg : "unset");
    }
}

TEST(NativeFilesTest, TellWhatExistsAndWhatIsAWritableDirectory) {
    TempDir dir;
    WindowlessPlatform platform;
    writeFileBytes(dir.file("Rezepta.ini"), "x");
    // A relative link target is looked up from the link's own directory. Nothing named fehlt may
    // be created there, or the link would stop dangling and the "nothing" case would fail too.
    fs::create_symlink("fehlt", dir.path() / "verweis");
    const struct {
        const char* name;
        std::string path;
        bool exists;
        bool writableDirectory;
    } cases[] = {
        {"a directory", dir.path().string(), true, true},
        {"a file", dir.file("Rezepta.ini"), true, false},
        {"nothing", dir.file("fehlt"), false, false},
        {"a dangling link", dir.file("verweis"), false, false},
    };
    for (const auto& c : cases) {
        // The dangling link must answer false, so existence is judged by the link's target and not
        // by the link itself.
        EXPECT_EQ(platform.exists({c.path}), c.exists) << c.name;
        EXPECT_EQ(platform.isWritableDirectory({c.path}), c.writableDirectory) << c.name;
    }
}

TEST(NativeFilesTest, FileStatusTellsKindSizeAndIdentityThroughLinks) {
    TempDir dir;
    WindowlessPlatform platform;
    writeFileBytes(dir.file("a.json"), "12345");
    // Same size and content as a.json, so only the identity of the file can tell the two apart.
    writeFileBytes(dir.file("b.json"), "12345");
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink(dir.file("a.json"), dir.path() / "verweis");
    // Opening a FIFO for reading normally blocks until a writer appears, so a fileStatus that
    // opened files that way would hang on this entry.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);

    const std::optional<FileStatus> a = platform.fileStatus({dir.file("a.json")});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, FileKind::Regular);
    EXPECT_EQ(a->stamp.size, 5u);
    const struct {
        std::string path;
        // Whether the path leads to a.json itself: through a link or a detour by way of sub it
        // does, although the path text differs.
        bool same;
    } others[] = {
        {dir.file("verweis"), true},
        {dir.file("sub/../a.json"), true},
        {dir.file("b.json"), false},
    };
    for (const auto& o : others) {
        const std::optional<FileStatus> s = platform.fileStatus({o.path});
        ASSERT_TRUE(s) << o.path;
        EXPECT_EQ(s->sameFileAs(*a), o.same) << o.path;
    }
    EXPECT_EQ(platform.fileStatus({dir.file("sub")})->kind, FileKind::Directory);
    EXPECT_EQ(platform.fileStatus({dir.file("fifo")})->kind, FileKind::Other);
    EXPECT_EQ(platform.fileStatus({"/dev/zero"})->kind, FileKind::Other);
    EXPECT_FALSE(platform.fileStatus({dir.file("fehlt")}));
}

TEST(NativeFilesTest, MakeDirectoriesCreatesMissingParentsForTheUserAlone) {
    TempDir dir;
    WindowlessPlatform platform;
    const fs::path deep = dir.path() / "a" / "b" / "rezepta";
    EXPECT_TRUE(platform.makeDirectories({deep.string()}));
    EXPECT_TRUE(fs::is_directory(deep));
    for (const fs::path& made : {dir.path() / "a", dir.path() / "a" / "b", deep}) {
        // owner_all is mode 0700, compared exactly, so any permission for group or others fails.
        // The new parents are checked as well as the last directory.
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_TRUE(platform.makeDirectories({deep.string()})) << "an existing directory";
    EXPECT_TRUE(platform.makeDirectories({deep.string() + "/"})) << "with a trailing slash";

    writeFileBytes(dir.file("datei"), "x");
    EXPECT_FALSE(platform.makeDirectories({dir.file("datei")}));
    // Here a regular file stands where a parent directory is needed, so nothing can be created
    // below it.
    EXPECT_FALSE(platform.makeDirectories({dir.file("datei") + "/rezepta"}));
    EXPECT_FALSE(platform.makeDirectories({}));
}

TEST(FreeHeapTest, AnswersNonZeroFigures) {
    WindowlessPlatform platform;
    const HeapInfo heap = platform.freeHeap();
    EXPECT_GT(heap.totalFree, 80000u);
    EXPECT_GT(heap.largestBlock, 900u);
    // The largest block is part of the free total, so it can equal that total but never exceed it.
    EXPECT_LE(heap.largestBlock, heap.totalFree);
}

using Entries = std::vector<std::pair<std::string, bool>>;

// The file system lists entries in no fixed order, so they are sorted before comparing. Pairs sort
// by name first, and strings compare their bytes as unsigned: "Gem\xFCse" comes before
// "K\xE4se.rzm" because G is below K. Expected lists must be written in that order.
Entries sorted(const std::vector<DirectoryEntry>& entries) {
    Entries out;
    for (const DirectoryEntry& e : entries) {
        out.emplace_back(e.name, e.isDirectory);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ListDirectoryTest, ListsFilesAndDirectoriesInWindows1252) {
    TempDir dir;
    writeFileBytes(dir.file("K\xC3\xA4se.rzm"), "");               // Käse.rzm
    writeFileBytes(dir.file("\xE6\x97\xA5\xE6\x9C\xAC.rzm"), "");  // 日本.rzm
    writeFileBytes(dir.file("\xE4-latin1.rzm"), "");               // not UTF-8 at all
    writeFileBytes(dir.file("Suppen.rzs"), "");
    fs::create_directory(dir.path() / "Gem\xC3\xBCse");  // Gemüse
    fs::create_directory(dir.path() / "Unterordner");

    WindowlessPlatform platform;
    const auto entries = platform.listDirectory(dir.path().string());
    ASSERT_TRUE(entries.has_value());
    // Six entries were made but four are expected. The Japanese name has no Windows-1252 form, and
    // in "\xE4-latin1" the byte E4 opens a UTF-8 sequence that the hyphen cannot continue, so both
    // are left out. In the others, the two bytes C3 BC become the single byte FC.
    const Entries expected = {
        {"Gem\xFCse", true},
        {"K\xE4se.rzm", false},
        {"Suppen.rzs", false},
        {"Unterordner", true},
    };
    EXPECT_EQ(sorted(*entries), expected);
}

TEST(ListDirectoryTest, TakesAWindows1252PathAndAnswersNulloptWhenItCannotList) {
    TempDir dir;
    fs::create_directory(dir.path() / "Gem\xC3\xBCse");
    writeFileBytes((dir.path() / "Gem\xC3\xBCse" / "Erbsen.rzm").string(), "");
    writeFileBytes(dir.file("Datei.rzm"), "");

    WindowlessPlatform platform;
    // The directory on disk is named with the bytes C3 BC, so it is found only if FC is converted
    // on the way in.
    const auto entries = platform.listDirectory(dir.file("Gem\xFCse"));
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(sorted(*entries), (Entries{{"Erbsen.rzm", false}}));

    // nullopt keeps a failed listing apart from a directory that is merely empty.
    EXPECT_EQ(platform.listDirectory(dir.file("fehlt")), std::nullopt);
    EXPECT_EQ(platform.listDirectory(dir.file("Datei.rzm")), std::nullopt);
}

TEST(ListDirectoryTest, NativeNamesAreEveryEntryInItsOwnBytesSorted) {
    TempDir dir;
    writeFileBytes(dir.file("\xE6\x97\xA5\xE6\x9C\xAC"), "");  // 日本
    writeFileBytes(dir.file("\xE4-latin1"), "");               // not UTF-8 at all
    fs::create_directory(dir.path() / "Gem\xC3\xBCse");
    fs::create_symlink("fehlt", dir.path() / "Link");

    WindowlessPlatform platform;
    const auto names = platform.directoryNamesNative({dir.path().string()});
    ASSERT_TRUE(names.has_value());
    // Compared without sorted(), so the order is part of what is tested: bytes count as unsigned,
    // 47 (G), 4C (L), E4, E6. As signed values, E4 and E6 would come first. The dangling link and
    // the names listDirectory drops all appear.
    const std::vector<NativePath> expected{
        {"Gem\xC3\xBCse"}, {"Link"}, {"\xE4-latin1"}, {"\xE6\x97\xA5\xE6\x9C\xAC"}};
    EXPECT_EQ(*names, expected);
    EXPECT_EQ(platform.directoryNamesNative({dir.file("fehlt")}), std::nullopt);
}

TEST(CurrentDirectoryTest, ChangesAndReportsInWindows1252) {
    TempDir dir;
    fs::create_directory(dir.path() / "Gem\xC3\xBCse");
    // Declared after dir and therefore destroyed before it, so the process has left the temporary
    // directory by the time dir goes away.
    const ScopedWorkingDirectory restore;
    WindowlessPlatform platform;

    ASSERT_TRUE(platform.setCurrentDirectory(dir.file("Gem\xFCse")));
    // The system reports the working directory with links resolved, so the expected path is made
    // canonical in case the temporary directory is reached through a link.
    EXPECT_EQ(platform.currentDirectory(), fs::canonical(dir.path()).string() + "/Gem\xFCse");

    // A refused change must leave the working directory where it was.
    EXPECT_FALSE(platform.setCurrentDirectory(dir.file("fehlt")));
    EXPECT_EQ(platform.currentDirectory(), fs::canonical(dir.path()).string() + "/Gem\xFCse");
}

TEST(HomeDirectoryTest, ComesFromHomeOrElseThePasswordDatabase) {
    WindowlessPlatform platform;
    {
        const ScopedEnv home("HOME", "/home/K\xC3\xA4the");
        EXPECT_EQ(platform.homeDirectory(), "/home/K\xE4the");
    }
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    // The cast gives both list elements the type const char*; a bare nullptr next to a string
    // literal would leave the list's type undeducible.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const ScopedEnv home("HOME", unset);
        EXPECT_EQ(platform.homeDirectory(), pw->pw_dir) << (unset ? "empty HOME" : "no HOME");
    }
}

TEST(CompareTextTest, FollowsTheUsersCollationLocale) {
    struct Case {
        const char* locale;
        int expectedSign;  // of compareText("Äpfel", "Zucker")
    };
    // German puts Ä with A; Swedish puts it after Z.
    const Case cases[] = {{"de_DE.UTF-8", -1}, {"sv_SE.UTF-8", 1}};
    for (const Case& c : cases) {
        // LC_ALL overrides the other locale variables, so the result does not depend on LC_COLLATE
        // or LANG of the machine.
        const ScopedEnv all("LC_ALL", c.locale);
        WindowlessPlatform platform;
        const int result = platform.compareText("\xC4pfel", "Zucker", false);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1: a result of -7 gives
        // 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.expectedSign) << c.locale;
        EXPECT_EQ(platform.compareText("apfel", "Apfel", false), 0) << c.locale;
    }
}

}  // namespace
}  // namespace rezepta::test
