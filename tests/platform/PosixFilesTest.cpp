/*
 * Real files in a temporary directory, with real links, FIFOs, locks and child processes, check
 * how the platform saves, reads, writes text and measures free space. A save goes through
 * createWrite(), write() and then commit() or commitRevertibly(). The tests look at the target and
 * at the names in the directory before the commit, after it and again once the writer is gone,
 * because cleaning up is part of the writer's end. Failures come from the system itself, through a
 * file size limit, /dev/full or file modes, or from wrapped file calls that fail or count. The
 * fixture is shared by the groups of tests, and each test gets a fresh directory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/FileSelection.h"
#include "platform/WindowlessPlatform.h"
#include "support/FaultyFileCalls.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Directory order is unspecified, so the names are sorted to be comparable. The order is by byte
// value: names with a leading dot come first, then capitals, then small letters. Hidden
// temporaries are included, which is how the tests notice leftovers.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The span only points into the text. A temporary string passed here lives until the end of the
// whole statement, long enough for a write() in that same statement.
std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Keeps the permission, set-id and sticky bits and drops the file type. If stat fails, the test
// fails and the result is 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Runs `open` in a thread; a call that blocks (as opening a FIFO may) fails
// the test and is released by opening the FIFO's other end.
template <typename Result>
Result withoutHanging(const std::string& fifo, int releaseFlags,
                      const std::function<Result()>& open) {
    // The async policy forces a thread of its own; a deferred call would not start before get()
    // and could never be timed.
    std::future<Result> pending = std::async(std::launch::async, open);
    if (pending.wait_for(3s) != std::future_status::ready) {
        ADD_FAILURE() << "opening the FIFO " << fifo << " hung";
        // O_NONBLOCK keeps this second open from hanging as well.
        const int fd = ::open(fifo.c_str(), releaseFlags | O_NONBLOCK);
        // The other end stays open until the blocked call has returned; only then is it closed.
        Result result = pending.get();
        ::close(fd);
        return result;
    }
    return pending.get();
}

class ScopedUmask {
public:
    // The umask belongs to the whole process and can only be read by setting it, so the old value
    // is taken from the same call that sets the new one.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Lets writes of this process fail (EFBIG) beyond `bytes` bytes of a file.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error instead.
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes first and the signal handler last, so the signal is still ignored for as long
    // as the limit holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

class FilesTest : public ::testing::Test {
protected:
    // Declared before `target`, whose initial value is made from it.
    TempDir dir;
    WindowlessPlatform platform;
    const std::string target = dir.file("Rezepte.rzm");
};

using AtomicWriterTest = FilesTest;

TEST_F(AtomicWriterTest, CommitPutsTheFileInPlace) {
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->write(bytesOf("Rezepta_")));
    // The length is given because the text holds a NUL, at which a plain literal would end.
    EXPECT_TRUE(writer->write(bytesOf(std::string("01\0\x1A", 4))));
    EXPECT_FALSE(fs::exists(target)) << "the target appears only on commit";
    ASSERT_TRUE(writer->commit());
    // 8 bytes from the first write and 4 from the second make the 12 expected here.
    EXPECT_EQ(readFileBytes(target), std::string("Rezepta_01\0\x1A", 12));
    // The listing is taken after the writer's end, so it would also show anything the writer
    // forgot to remove.
    writer.reset();
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Rezepte.rzm"});
}

// A file of several megabytes goes to the disk while it is written, by
// itself and when asked to midway; what is read back must still be every
// byte, in order.
TEST_F(AtomicWriterTest, AFileOfManyMegabytesComesBackWhole) {
    std::string bytes(9'500'000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Neighbouring bytes differ by 30 or 31 modulo 256: byte 1 is 7919 >> 8 = 30, byte 2 is
        // 15838 >> 8 = 61. A piece that is missing or slightly displaced therefore shows up.
        bytes[i] = static_cast<char>((i * 7919) >> 8);
    }
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    // The size is no round number, so the pieces do not line up with blocks of the usual sizes.
    // Nine pieces cover 9000027 bytes and a tenth brings the remaining 499973.
    constexpr std::size_t kPiece = 1'000'003;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        ASSERT_TRUE(writer->write(bytesOf(std::string_view(bytes).substr(at, kPiece))));
        // True once, after the third piece, when 3000009 bytes are written and more are to follow.
        if (at == 2 * kPiece) {
            writer->startFlush();
        }
    }
    writer->startFlush();
    ASSERT_TRUE(writer->commit());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(readFileBytes(target) == bytes);
}

TEST_F(AtomicWriterTest, ReplacedFileChangesOnlyOnCommit) {
    // The old text is longer than the new one, so a file merely overwritten from its start would
    // keep a visible tail.
    writeFileBytes(target, "alter Inhalt, etwas l\xE4nger");
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neu")));
    EXPECT_EQ(readFileBytes(target), "alter Inhalt, etwas l\xE4nger");
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(readFileBytes(target), "neu");
    writer.reset();
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Rezepte.rzm"});
}

TEST_F(AtomicWriterTest, AbandonedWriterLeavesThePreviousStateAndNoTemporaryFile) {
    struct Case {
        const char* name;
        // nullopt means that no file exists beforehand, which is different from an empty file.
        std::optional<std::string> previous;
        std::string written;
    };
    const Case cases[] = {
        {"no file, nothing written", std::nullopt, ""},
        {"no file, bytes written", std::nullopt, "halb geschrieben"},
        {"a file, nothing written", std::string("vorher\0\xFF", 8), ""},
        {"a file, bytes written", std::string("vorher\0\xFF", 8), std::string(100000, 'x')},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so this also works for the first case.
        fs::remove(target);
        if (c.previous) {
            writeFileBytes(target, *c.previous);
        }
        {
            // The writer ends with this block without a commit. The checks below must come after
            // that, because its destructor is what removes the temporary.
            auto writer = platform.createWrite(target);
            ASSERT_NE(writer, nullptr) << c.name;
            EXPECT_TRUE(writer->write(bytesOf(c.written))) << c.name;
        }
        if (c.previous) {
            EXPECT_EQ(readFileBytes(target), *c.previous) << c.name;
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Rezepte.rzm"}) << c.name;
        } else {
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{}) << c.name;
        }
    }
}

TEST_F(AtomicWriterTest, FailedWriteFailsCommitAndKeepsThePreviousFile) {
    writeFileBytes(target, "vorher");
    {
        auto writer = platform.createWrite(target);
        ASSERT_NE(writer, nullptr);
        {
            // The 64 KiB write passes the 16 KiB limit and fails. The limit ends with this block.
            const FileSizeLimit limit(16 * 1024);
            EXPECT_FALSE(writer->write(bytesOf(std::string(64 * 1024, 'x'))));
        }
        // These five bytes would fit, and the limit is gone by now, so a failure here can only
        // come from the earlier one.
        EXPECT_FALSE(writer->write(bytesOf("klein"))) << "a failure is remembered";
        EXPECT_FALSE(writer->commit());
        EXPECT_EQ(readFileBytes(target), "vorher");
    }
    // Checked again after the writer's end: its cleanup must not touch the old file either.
    EXPECT_EQ(readFileBytes(target), "vorher");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Rezepte.rzm"});
}

TEST_F(AtomicWriterTest, CommitFailsWhenTheFileCannotBePutInPlace) {
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neu")));
    // Something else takes the name meanwhile: a directory cannot be replaced.
    fs::create_directory(target);
    // The content shows afterwards that the directory was neither emptied nor replaced.
    writeFileBytes(target + "/inhalt", "bleibt");
    EXPECT_FALSE(writer->commit());
    writer.reset();
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Rezepte.rzm"});
    EXPECT_EQ(readFileBytes(target + "/inhalt"), "bleibt");
}

TEST_F(AtomicWriterTest, ARevertibleCommitCanBeUndoneUntilTheWriterIsGone) {
    struct Case {
        const char* name;
        std::optional<std::string> previous;
        bool revert;
        // What the directory holds once the writer is gone. The saved-aside copy must be missing
        // from it in each case, whether the commit was kept or reverted.
        std::vector<std::string> namesAfter;
    };
    const Case cases[] = {
        {"a file, reverted", std::string("vorher\0\xFF", 8), true, {"Rezepte.rzm"}},
        {"a file, kept", std::string("vorher\0\xFF", 8), false, {"Rezepte.rzm"}},
        {"no file, reverted", std::nullopt, true, {}},
        {"no file, kept", std::nullopt, false, {"Rezepte.rzm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        if (c.previous) {
            writeFileBytes(target, *c.previous);
        }
        {
            auto writer = platform.createWrite(target);
            ASSERT_NE(writer, nullptr);
            ASSERT_TRUE(writer->write(bytesOf("neu")));
            ASSERT_TRUE(writer->commitRevertibly());
            // A revertible commit already shows the new content under the target's name; only the
            // old file is still held aside.
            EXPECT_EQ(readFileBytes(target), "neu");
            if (c.previous) {
                // While the writer lives, the old content waits under this hidden name, ready for
                // revert().
                EXPECT_EQ(readFileBytes(dir.file(".Rezepte.rzm.rezepta-alt")), *c.previous);
            }
            if (c.revert) {
                EXPECT_TRUE(writer->revert());
                EXPECT_FALSE(writer->revert()) << "only once";
            }
        }
        EXPECT_EQ(namesIn(dir.path()), c.namesAfter);
        if (fs::exists(target)) {
            // A revert without a previous file leaves no target, so that case does not get here
            // and `previous` holds a value whenever it is read.
            EXPECT_EQ(readFileBytes(target), c.revert ? *c.previous : "neu");
        }
    }
}

TEST_F(AtomicWriterTest, RevertThroughALinkPutsBackTheFileItLeadsTo) {
    writeFileBytes(dir.file("echt.rzm"), "vorher");
    // A relative link target is resolved from the directory of the link, not from the working
    // directory.
    fs::create_symlink("echt.rzm", target);
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neu")));
    ASSERT_TRUE(writer->commitRevertibly());
    EXPECT_EQ(readFileBytes(dir.file("echt.rzm")), "neu");
    // Undoing must act on echt.rzm. Putting the old content back under the link's own name would
    // turn the link into a plain file, which the is_symlink check below would notice.
    ASSERT_TRUE(writer->revert());
    writer.reset();
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(readFileBytes(dir.file("echt.rzm")), "vorher");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Rezepte.rzm", "echt.rzm"}));
}

TEST_F(AtomicWriterTest, NewFileGetsTheUsualModeAndAReplacedFileKeepsItsOwn) {
    struct Case {
        mode_t umask;
        std::optional<mode_t> existingMode;
        mode_t expected;
    };
    // A new file gets 0666 without the umask bits: 0666 & ~027 = 0640. A replaced file keeps its
    // mode even where the umask would cut it: 0664 under 077 stays 0664, not 0600.
    const Case cases[] = {
        {022, std::nullopt, 0644}, {027, std::nullopt, 0640}, {077, std::nullopt, 0600},
        {022, 0604, 0604},         {077, 0664, 0664},         {022, 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << " existing "
                                        << (c.existingMode ? *c.existingMode : 0));
        fs::remove(target);
        if (c.existingMode) {
            writeFileBytes(target, "alt");
            // chmod is not subject to the umask, so the file has exactly the mode of the case,
            // whatever umask the test was started with.
            ASSERT_EQ(::chmod(target.c_str(), *c.existingMode), 0);
        }
        // In force until the end of this round, so it covers both the creation of the temporary
        // and the commit.
        const ScopedUmask mask(c.umask);
        auto writer = platform.createWrite(target);
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->write(bytesOf("neu")));
        ASSERT_TRUE(writer->commit());
        EXPECT_EQ(modeOf(target), c.expected);
    }
}

TEST_F(AtomicWriterTest, RefusesTargetsThatCannotBeWritten) {
    fs::create_directory(dir.path() / "Ordner");
    const std::string fifo = dir.file("Leitung.rzm");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Taken after the folder and the FIFO are made. The same list at the end shows that the
    // refused saves left no temporary behind.
    const std::vector<std::string> before = namesIn(dir.path());
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"the directory itself", dir.path().string()},
        {"a subdirectory", dir.file("Ordner")},
        {"a name ending in a slash", dir.file("Neu.rzm") + "/"},
        {"a missing directory", dir.file("fehlt") + "/Neu.rzm"},
        {"an empty path", ""},
        {"a FIFO", fifo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform.createWrite(c.path), nullptr) << c.name;
    }
    EXPECT_EQ(namesIn(dir.path()), before);
}

TEST_F(AtomicWriterTest, Windows1252NameIsStoredAsUtf8) {
    // Byte E4 is the letter ä in Windows-1252; in UTF-8 the same letter is C3 A4. The reader below
    // is given the same Windows-1252 name and must arrive at the same file.
    auto writer = platform.createWrite(dir.file("K\xE4se.rzm"));
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("Emmentaler")));
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(readFileBytes(dir.file("K\xC3\xA4se.rzm")), "Emmentaler");

    auto reader = platform.openRead(dir.file("K\xE4se.rzm"));
    ASSERT_NE(reader, nullptr);
    std::array<std::byte, 10> block{};
    // The block is exactly as long as the text, ten bytes; read() reports success only when it can
    // fill the whole block.
    ASSERT_TRUE(reader->read(block));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), block.size()), "Emmentaler");
}

TEST_F(AtomicWriterTest, SavingThroughALinkReplacesTheFileItLeadsToAndKeepsItsMode) {
    fs::create_directory(dir.path() / "Ablage");
    const std::string real = dir.file("Ablage/Rezepte.rzm");
    writeFileBytes(real, "alt");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    struct Case {
        const char* name;
        std::string linkTarget;
    };
    const Case cases[] = {
        {"relative link", "Ablage/Rezepte.rzm"},
        {"absolute link", real},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        fs::create_symlink(c.linkTarget, target);
        // Under this umask a new file would get 0600. The 0640 expected below can therefore only
        // come from the replaced file.
        const ScopedUmask mask(077);
        auto writer = platform.createWrite(target);
        ASSERT_NE(writer, nullptr);
        // The content is the name of the case, so the second round cannot pass on what the first
        // one left.
        ASSERT_TRUE(writer->write(bytesOf(c.name)));
        ASSERT_TRUE(writer->commit());
        EXPECT_TRUE(fs::is_symlink(target)) << "the link stays a link";
        EXPECT_EQ(fs::read_symlink(target), c.linkTarget);
        EXPECT_EQ(readFileBytes(real), c.name);
        EXPECT_EQ(modeOf(real), 0640u);
        // Lists the directory of the real file, since a temporary belonging to it could be left
        // there instead of beside the link.
        EXPECT_EQ(namesIn(dir.path() / "Ablage"), std::vector<std::string>{"Rezepte.rzm"});
    }
}

// The path leads from Rezepte.rzm over zweiter.rzm to neu.rzm, which does not exist yet. The save
// must create that last file and leave both links as links.
TEST_F(AtomicWriterTest, FollowsAChainOfLinksAndCreatesTheFileADanglingLinkNames) {
    fs::create_symlink("zweiter.rzm", target);
    fs::create_symlink("neu.rzm", dir.path() / "zweiter.rzm");
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neu")));
    ASSERT_TRUE(writer->commit());
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "zweiter.rzm"));
    EXPECT_EQ(readFileBytes(dir.file("neu.rzm")), "neu");
}

TEST_F(AtomicWriterTest, RefusesALoopOfLinks) {
    // The two links name each other, so following them never reaches a file; the writer has to
    // give up instead of going round.
    fs::create_symlink("Schleife.rzm", target);
    fs::create_symlink("Rezepte.rzm", dir.path() / "Schleife.rzm");
    EXPECT_EQ(platform.createWrite(target), nullptr);
}

// Whether `entry` is a temporary of a save of `name`, as the writer names it.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".rezepta-tmp";
    // For Rezepte.rzm the length must be 13 + 16 + 12 = 41. Checking it first keeps the substr
    // below in range and rejects temporaries of longer names such as Rezepte.rzm.rzm, which are
    // four characters longer.
    if (entry.size() != prefix.size() + 16 + suffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(suffix)) {
        return false;
    }
    // The 16 characters in the middle must be hexadecimal digits in lower case.
    return entry.substr(prefix.size(), 16).find_first_not_of("0123456789abcdef") ==
           std::string::npos;
}

TEST_F(AtomicWriterTest, TheTemporaryFileIsHiddenBesideItsTarget) {
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    const std::vector<std::string> names = namesIn(dir.path());
    // No target exists before the commit, so the temporary must be the only entry.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(isTemporaryOf(names[0], "Rezepte.rzm")) << names[0];
}

// Two saves of one new file at the same time: each writes its own temporary,
// neither removes the other's, and each commit puts a whole file in place.
TEST_F(AtomicWriterTest, TwoSavesOfOneFileEachWriteTheirOwnTemporary) {
    auto first = platform.createWrite(target);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->write(bytesOf("erste ")));
    auto second = platform.createWrite(target);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(namesIn(dir.path()).size(), 2u) << "two temporaries";
    ASSERT_TRUE(second->write(bytesOf("zweite ")));
    // The writes of the two savers are interleaved; had they shared a temporary, the texts would
    // be mixed.
    ASSERT_TRUE(first->write(bytesOf("Fassung")));
    ASSERT_TRUE(first->commit());
    EXPECT_EQ(readFileBytes(target), "erste Fassung");
    // The second writer goes on after the first commit: its temporary must have survived that
    // commit.
    ASSERT_TRUE(second->write(bytesOf("Fassung")));
    ASSERT_TRUE(second->commit());
    EXPECT_EQ(readFileBytes(target), "zweite Fassung");
    first.reset();
    second.reset();
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Rezepte.rzm"});
}

// A save of an existing file holds it locked: a second save of it waits, and
// then sees the file that the first one put in place.
TEST_F(AtomicWriterTest, ASecondSaveOfAFileWaitsForTheFirst) {
    writeFileBytes(target, "vorher");
    auto first = platform.createWrite(target);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->replaced().has_value());
    // Started in another thread because the call is expected to block; here it would stop the test
    // before the first save could finish.
    std::future<std::unique_ptr<BinaryWriter>> second =
        std::async(std::launch::async, [&] { return platform.createWrite(target); });
    // A timeout is the wanted result: after 300 ms the second createWrite() has not returned yet.
    EXPECT_EQ(second.wait_for(300ms), std::future_status::timeout) << "the second did not wait";
    ASSERT_TRUE(first->write(bytesOf("erste")));
    ASSERT_TRUE(first->commit());
    // Read before the writer is destroyed, to be compared below with what the second save finds.
    const std::optional<FileStamp> firstWritten = first->written();
    // The first writer must be gone before second.get(), or this thread would wait for a save that
    // waits for it.
    first.reset();
    std::unique_ptr<BinaryWriter> waited = second.get();
    ASSERT_NE(waited, nullptr);
    ASSERT_TRUE(firstWritten.has_value());
    // The second save must look at the target again after its wait. The stamp of the file "vorher"
    // would mean that it had kept hold of the one already replaced.
    EXPECT_EQ(waited->replaced(), firstWritten);
}

// The replaced file's last descriptor is let go after the save, not at the
// process's end: otherwise every save would keep a file's blocks in use.
TEST_F(AtomicWriterTest, TheReplacedFileIsLetGoSoonAfterTheSave) {
    writeFileBytes(target, std::string(100'000, 'a'));
    // Linux lists the open descriptors of a process as links in /proc/self/fd and adds "
    // (deleted)" to the path of a file that has lost its name. A replaced file that is still open
    // shows up in this form.
    const auto heldOpen = [&] {
        for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/fd")) {
            // The overload with an error code does not throw when a descriptor is closed between
            // the listing and this look at it.
            std::error_code error;
            if (fs::read_symlink(e.path(), error).string() == target + " (deleted)") {
                return true;
            }
        }
        return false;
    };
    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neu")));
    ASSERT_TRUE(writer->commit());
    writer.reset();
    // The descriptor may be closed a little after reset() returns, so the test polls for up to 5
    // seconds and stops as soon as it is gone.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (heldOpen() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(heldOpen());
    EXPECT_EQ(readFileBytes(target), "neu");
}

TEST_F(AtomicWriterTest, TellsWhatItReplacedAndWhatItWrote) {
    auto creating = platform.createWrite(target);
    ASSERT_NE(creating, nullptr);
    EXPECT_EQ(creating->replaced(), std::nullopt) << "nothing to replace";
    EXPECT_EQ(creating->written(), std::nullopt) << "before the commit";
    ASSERT_TRUE(creating->write(bytesOf("neu")));
    ASSERT_TRUE(creating->commit());
    // The stamp is kept beyond the writer's life, since a reader and a later writer are compared
    // with it.
    const std::optional<FileStamp> written = creating->written();
    creating.reset();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size, 3u);

    auto reader = platform.openRead(target);
    ASSERT_NE(reader, nullptr);
    // A stamp taken by opening the file must equal the one the writer gave, or a caller could not
    // tell its own save from a change by somebody else.
    EXPECT_EQ(reader->stamp(), written);
    reader.reset();
    auto replacing = platform.createWrite(target);
    ASSERT_NE(replacing, nullptr);
    EXPECT_EQ(replacing->replaced(), written);
}

// A save killed after its first record: the child process ends without
// committing or cleaning up, as a killed program would. Meanwhile a save of
// another file, whose name the killed one's begins alike, is still running in
// a third process and keeps its temporary.
TEST_F(AtomicWriterTest, AKilledSavesLeftoverIsNotListedAndGoesWithTheNextSave) {
    writeFileBytes(target, "vorher");
    const std::string other = dir.file("Rezepte.rzm.rzm");
    // The running child waits at the read end until the parent sends a byte, which holds its save
    // open across the other save.
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        auto writer = platform.createWrite(other);
        char go = 0;
        const bool waited = ::read(release[0], &go, 1) == 1;
        // The children report through their exit code and leave with _exit, which runs no
        // destructors: no writer cleans up, and the parent's fixture does not have its directory
        // deleted.
        const bool done =
            writer != nullptr && waited && writer->write(bytesOf("fertig")) && writer->commit();
        ::_exit(done ? 0 : 1);
    }
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        auto writer = platform.createWrite(target);
        // The text is written but never committed, and _exit skips the writer's destructor. The
        // temporary therefore stays, as after a kill.
        const bool wrote = writer != nullptr && writer->write(bytesOf("halb"));
        ::_exit(wrote ? 0 : 1);
    }
    int status = 0;
    // The child must have ended before its leftover is counted.
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto leftovers = [&] {
        const std::vector<std::string> names = namesIn(dir.path());
        // Counts only temporaries of Rezepte.rzm. The one of Rezepte.rzm.rzm begins alike but is
        // longer and is not counted.
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& n) { return isTemporaryOf(n, "Rezepte.rzm"); });
    };
    ASSERT_EQ(leftovers(), 1) << "the killed save's leftover";
    EXPECT_EQ(readFileBytes(target), "vorher");

    FileSelection selection(platform);
    // The wide masks would fit a hidden name too if the selection did not leave such names out.
    for (const char* mask : {"*.rz*", "*.rzm", "*.*", "*", "*.asc", "*.ans"}) {
        selection.start(dir.file(mask));
        for (const std::string& listed : selection.files()) {
            EXPECT_FALSE(listed.starts_with(".")) << listed << " listed by " << mask;
        }
    }

    auto writer = platform.createWrite(target);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neu")));
    ASSERT_TRUE(writer->commit());
    writer.reset();
    EXPECT_EQ(readFileBytes(target), "neu");
    // The next save of the same target has cleared away the dead save's temporary.
    EXPECT_EQ(leftovers(), 0);

    // Only now may the other save go on. It can succeed only if its temporary was not removed in
    // the meantime.
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the running save failed";
    ::close(release[0]);
    ::close(release[1]);
    EXPECT_EQ(readFileBytes(other), "fertig");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Rezepte.rzm", "Rezepte.rzm.rzm"}));
}

// Writers that live side by side in one directory, as the converter's split
// files do, share one listing of it: a leftover there when the first of
// them started goes with the save of its target; one that appears later
// stays until a save that starts when none of them lives any more.
TEST_F(AtomicWriterTest, WritersSideBySideListTheirDirectoryOnce) {
    const auto leave = [&](const std::string& name) { writeFileBytes(dir.file(name), "halb"); };
    // The four leftovers differ in what should happen to them: this one and the older form without
    // digits go with the saves of a.rzm and b.rzm, z.rzm is never saved, and the last one is made
    // too late for the shared listing.
    const std::string early = ".a.rzm.0123456789abcdef.rezepta-tmp";
    const std::string earlyOldStyle = ".b.rzm.rezepta-tmp";
    const std::string notATarget = ".z.rzm.0000000000000001.rezepta-tmp";
    const std::string late = ".c.rzm.00000000000000ff.rezepta-tmp";
    leave(early);
    leave(earlyOldStyle);
    leave(notATarget);
    {
        std::vector<std::unique_ptr<BinaryWriter>> writers;
        writers.push_back(platform.createWrite(dir.file("x.rzm")));
        // The first writer already lives, so the listing has been made and does not hold this
        // name. The writer for c.rzm shares that listing and leaves the file alone.
        leave(late);
        for (const char* name : {"a.rzm", "b.rzm", "c.rzm"}) {
            writers.push_back(platform.createWrite(dir.file(name)));
        }
        for (const std::unique_ptr<BinaryWriter>& writer : writers) {
            ASSERT_NE(writer, nullptr);
            ASSERT_TRUE(writer->write(bytesOf("neu")));
            ASSERT_TRUE(writer->commitRevertibly());
        }
        // The leftovers of a.rzm and b.rzm are gone while the writers still live; the late one of
        // c.rzm is still there.
        EXPECT_EQ(namesIn(dir.path()),
                  (std::vector<std::string>{late, notATarget, "a.rzm", "b.rzm", "c.rzm", "x.rzm"}));
    }
    // The block above has ended all the writers, so this save makes a new listing and finds the
    // late leftover.
    auto writer = platform.createWrite(dir.file("c.rzm"));
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->write(bytesOf("neuer")));
    ASSERT_TRUE(writer->commit());
    writer.reset();
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{notATarget, "a.rzm", "b.rzm", "c.rzm", "x.rzm"}));
    EXPECT_EQ(readFileBytes(dir.file("c.rzm")), "neuer");
}

// Counts the flushes of a directory's names.
class CountingDirectoryFlushes final : public FileCallsWrapper {
public:
    CountingDirectoryFlushes() : FileCallsWrapper(systemFileCalls()) {}
    // Counts and then passes the call on, so the directory is really flushed and the save runs as
    // usual.
    int fsyncDirectory(int fd) override {
        ++flushes;
        return FileCallsWrapper::fsyncDirectory(fd);
    }

    int flushes = 0;
};

// A commit flushes the directory at once; revertible commits side by side
// flush it once for all of them, when the last of their writers is gone,
// and a revert at once.
TEST_F(AtomicWriterTest, RevertibleCommitsSideBySideFlushTheirDirectoryOnce) {
    CountingDirectoryFlushes calls;
    PosixPlatform files(calls);
    auto single = files.createWrite(target);
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(single->write(bytesOf("eins")));
    ASSERT_TRUE(single->commit());
    EXPECT_EQ(calls.flushes, 1);
    single.reset();

    calls.flushes = 0;
    // The vector keeps the writers alive together, which is what lets them share one flush.
    std::vector<std::unique_ptr<BinaryWriter>> writers;
    for (const char* name : {"a.rzm", "b.rzm", "c.rzm"}) {
        writers.push_back(files.createWrite(dir.file(name)));
        ASSERT_NE(writers.back(), nullptr);
        ASSERT_TRUE(writers.back()->write(bytesOf(name)));
        ASSERT_TRUE(writers.back()->commitRevertibly());
    }
    // Ends the writer of c.rzm without a revert, so its commit stands. Two writers are still alive
    // and nothing is flushed yet.
    writers.pop_back();
    EXPECT_EQ(calls.flushes, 0) << "before the last writer is gone";
    // Takes b.rzm back, which is why it is missing from the list at the end. This flush does not
    // wait for the other writers.
    ASSERT_TRUE(writers.back()->revert());
    EXPECT_EQ(calls.flushes, 1) << "the revert";
    // Ends the last two writers. The flush owed for the commits that stand comes now and brings
    // the count from 1 to 2.
    writers.clear();
    EXPECT_EQ(calls.flushes, 2);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Rezepte.rzm", "a.rzm", "c.rzm"}));
}

// Every call that examines a name fails in turn while a save through a chain
// of two links replaces a file of mode 0600 (free space first, as Save asks):
// the save is refused before anything changes, or, past the last call, goes
// through with the links and the mode kept.
TEST_F(AtomicWriterTest, AFailureToExamineANameRefusesTheSave) {
    fs::create_directory(dir.path() / "Ablage");
    const std::string real = dir.file("Ablage/Rezepte.rzm");
    writeFileBytes(real, "alt");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    fs::create_symlink("Ablage/Zwischen.rzm", target);
    fs::create_symlink("Rezepte.rzm", dir.path() / "Ablage/Zwischen.rzm");
    // A new file would get 0644 here, so finding 0600 after a save shows that the mode was taken
    // from the old file.
    const ScopedUmask mask(022);
    for (const FileCall kind :
         {FileCall::Stat, FileCall::Lstat, FileCall::Readlink, FileCall::Statvfs}) {
        // Call number n of this kind fails, for n = 1, 2 and so on. Once n exceeds the number of
        // such calls nothing fails, the save goes through and the loop ends.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " " + std::to_string(n));
            FailingFileCalls calls(kind, n);
            PosixPlatform files(calls);
            bool saved = false;
            // An unknown free space already stops the save, so a failure in there counts as a
            // refusal too.
            if (files.freeSpace(target)) {
                auto writer = files.createWrite(target);
                saved = writer && writer->write(bytesOf("neu")) && writer->commit();
            }
            // Holds both ways: a failed call must not be passed over, and without one the save
            // must succeed.
            EXPECT_EQ(saved, !calls.fired());
            EXPECT_TRUE(fs::is_symlink(target));
            EXPECT_TRUE(fs::is_symlink(dir.path() / "Ablage/Zwischen.rzm"));
            EXPECT_EQ(modeOf(real), 0600u);
            EXPECT_EQ(readFileBytes(real), saved ? "neu" : "alt");
            EXPECT_EQ(namesIn(dir.path() / "Ablage"),
                      (std::vector<std::string>{"Rezepte.rzm", "Zwischen.rzm"}));
            // The bound of 20 ends the loop even if no save ever goes through. The old content is
            // written back so that the next kind of call starts from the same state.
            if (saved || n > 20) {
                writeFileBytes(real, "alt");
                break;
            }
        }
    }
}

// In a sticky directory that everyone may write (as /tmp), a link is
// followed only where the kernel's protected_symlinks rule would follow it.
TEST_F(AtomicWriterTest, LinksInAStickySharedDirectoryAreFollowedOnlyAsTheKernelWould) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making links of another user needs root";
    }
    constexpr uid_t kOther = 65534;
    const std::string victim = dir.file("fremd.rzm");
    struct Case {
        const char* name;
        mode_t dirMode;
        uid_t dirOwner;
        uid_t linkOwner;
        bool followed;
    };
    // A link is refused only if the directory is sticky and writable by everyone and the link
    // belongs neither to the calling user nor to the directory's owner. The first row meets all of
    // this; each of the others changes one condition and is followed.
    const Case cases[] = {
        {"another user's link in a sticky shared directory", 01777, 0, kOther, false},
        {"my own link there", 01777, 0, 0, true},
        {"the directory owner's link", 01777, kOther, kOther, true},
        {"another user's link, not sticky", 0777, 0, kOther, true},
        {"another user's link, sticky but not shared", 01755, 0, kOther, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shared = dir.path() / "geteilt";
        fs::remove_all(shared);
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.dirOwner, 0), 0);
        // Sets the mode exactly, since create_directory applies the umask.
        ASSERT_EQ(::chmod(shared.c_str(), c.dirMode), 0);
        // Written anew for each case because a followed link has its content replaced. The file
        // lies outside the shared directory, so only the link is subject to the rule.
        writeFileBytes(victim, "Eigentum");
        const std::string link = (shared / "Rezepte.rzm").string();
        fs::create_symlink(victim, link);
        // lchown changes the owner of the link itself; chown would follow it and change the file
        // behind it.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);

        // Measuring free space resolves the same path and must refuse it by the same rule as the
        // save.
        EXPECT_EQ(platform.freeSpace(link).has_value(), c.followed);
        auto writer = platform.createWrite(link);
        const bool saved = writer && writer->write(bytesOf("neu")) && writer->commit();
        EXPECT_EQ(saved, c.followed);
        EXPECT_EQ(readFileBytes(victim), c.followed ? "neu" : "Eigentum");
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

using ReaderTest = FilesTest;

// The outcome is returned through `ok`, which is overwritten on each call. After a failure the
// returned text still has n characters and should not be relied on.
std::string readBlock(BinaryReader& reader, std::size_t n, bool& ok) {
    std::string block(n, '\0');
    ok = reader.read(std::as_writable_bytes(std::span(block.data(), block.size())));
    return block;
}

TEST_F(ReaderTest, ReadsWholeBlocksAndFailsPastTheEnd) {
    writeFileBytes(target, "0123456789");
    auto reader = platform.openRead(target);
    ASSERT_NE(reader, nullptr);
    bool ok = false;
    EXPECT_EQ(readBlock(*reader, 4, ok), "0123");
    EXPECT_TRUE(ok);
    EXPECT_EQ(readBlock(*reader, 4, ok), "4567");
    EXPECT_TRUE(ok);
    // Two reads have taken 8 of the 10 bytes. A block of 4 can no longer be filled, and the short
    // rest counts as a failure.
    readBlock(*reader, 4, ok);
    EXPECT_FALSE(ok) << "only 2 bytes were left";

    writeFileBytes(target, "");
    auto empty = platform.openRead(target);
    ASSERT_NE(empty, nullptr);
    readBlock(*empty, 1, ok);
    EXPECT_FALSE(ok);
}

TEST_F(ReaderTest, RefusesWhatIsNotAReadableFile) {
    fs::create_directory(dir.path() / "Ordner");
    const std::string fifo = dir.file("Leitung.rzm");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a missing file", dir.file("fehlt.rzm")},
        {"a directory", dir.file("Ordner")},
        {"a file in a missing directory", dir.file("fehlt") + "/a.rzm"},
        {"an empty path", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform.openRead(c.path), nullptr) << c.name;
    }
    // Opening a FIFO to read blocks until somebody writes, so a hanging openRead() would be
    // released by opening the write end.
    EXPECT_TRUE(withoutHanging<bool>(fifo, O_WRONLY, [&] {
        return platform.openRead(fifo) == nullptr;
    })) << "a FIFO";
}

TEST_F(ReaderTest, RefusesAnUnreadableFile) {
    // Mode 0 does not stop root, so the refusal cannot be tested as root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files of any mode";
    }
    writeFileBytes(target, "geheim");
    ASSERT_EQ(::chmod(target.c_str(), 0), 0);
    EXPECT_EQ(platform.openRead(target), nullptr);
}

using TextFileTest = FilesTest;

TEST_F(TextFileTest, WritesBytesAsGivenAndEndsLinesWithCrLf) {
    // The longer old content shows that the file is emptied on opening: no y may be left behind
    // the new text.
    writeFileBytes(target, std::string(200, 'y'));
    auto out = platform.createTextFile(target);
    ASSERT_NE(out, nullptr);
    out->write("Zeile 1");
    out->write("\r\n");
    out->write("\r\n");
    // Bytes above 7F must reach the file unchanged, without conversion to another character set.
    out->write("\x84\xCD\xCD");
    out->write("\xC4");
    out->write("\r\n");
    EXPECT_FALSE(out->failed());
    EXPECT_TRUE(out->close());
    EXPECT_EQ(readFileBytes(target), "Zeile 1\r\n\r\n\x84\xCD\xCD\xC4\r\n");
}

TEST_F(TextFileTest, DestructionClosesTheFile) {
    {
        auto out = platform.createTextFile(target);
        ASSERT_NE(out, nullptr);
        out->write("ohne close");
        out->write("\r\n");
    }
    // Read only after the block has ended, because it is the destructor that brings the text into
    // the file.
    EXPECT_EQ(readFileBytes(target), "ohne close\r\n");
}

TEST_F(TextFileTest, ReportsAFailedWriteAndKeepsReportingIt) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "needs /dev/full";
    }
    // Linux lets /dev/full be opened for writing and then fails each write to it for lack of
    // space. Opening thus succeeds and the error comes later.
    auto out = platform.createTextFile("/dev/full");
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->failed());
    out->write("x\r\n");
    // The three bytes may still be in a buffer; flush() hands them over and so meets the error for
    // certain.
    EXPECT_FALSE(out->flush());
    EXPECT_TRUE(out->failed());
    // Once failed, the file stays failed: further writes, another flush and the close must not
    // report success.
    out->write("\r\n");
    EXPECT_TRUE(out->failed());
    EXPECT_FALSE(out->flush());
    EXPECT_FALSE(out->close());
}

TEST_F(TextFileTest, AFullBlockFailsWithoutAFlush) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "needs /dev/full";
    }
    auto out = platform.createTextFile("/dev/full");
    ASSERT_NE(out, nullptr);
    const std::string line = std::string(78, 'x') + "\r\n";
    // The loop ends at the first failure and writes at most 100000 * 80 = 8000000 bytes. There is
    // no flush in it, so the error must come from write() passing on a full buffer.
    for (int i = 0; i < 100000 && !out->failed(); ++i) {
        out->write(line);
    }
    EXPECT_TRUE(out->failed()) << "a long run meets the error while it writes";
}

TEST_F(TextFileTest, WhatIsFlushedIsInTheFileBeforeTheClose) {
    auto out = platform.createTextFile(target);
    ASSERT_NE(out, nullptr);
    out->write("erste\r\n");
    out->write("zweite\r\n");
    EXPECT_TRUE(out->flush());
    // The file is read through a second opening while `out` is still open, so only what has left
    // the program's buffer can be seen.
    EXPECT_EQ(readFileBytes(target), "erste\r\nzweite\r\n");
    out->write("dritte\r\n");
    EXPECT_TRUE(out->close());
    EXPECT_EQ(readFileBytes(target), "erste\r\nzweite\r\ndritte\r\n");
}

TEST_F(TextFileTest, RefusesPathsThatCannotBeWritten) {
    fs::create_directory(dir.path() / "Ordner");
    const std::string fifo = dir.file("Leitung.asc");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a directory", dir.file("Ordner")},
        {"a file in a missing directory", dir.file("fehlt") + "/a.asc"},
        {"an empty path", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform.createTextFile(c.path), nullptr) << c.name;
    }
    // Opening a FIFO to write blocks until somebody reads. If that happens, the read end is opened
    // to let the call go on.
    EXPECT_TRUE(withoutHanging<bool>(fifo, O_RDONLY, [&] {
        return platform.createTextFile(fifo) == nullptr;
    })) << "a FIFO that nobody reads";
}

using FreeSpaceTest = FilesTest;

std::uint64_t statvfsFree(const std::string& path) {
    struct statvfs vfs {};
    EXPECT_EQ(::statvfs(path.c_str(), &vfs), 0) << path;
    // f_bavail counts the blocks open to users without privileges, in units of f_frsize. The cast
    // makes the product 64 bits wide even where the fields are narrower.
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

// Free space moves while other programs write; both figures are taken
// moments apart.
constexpr std::uint64_t kTolerance = 64ull << 20;

void expectNear(std::optional<std::uint64_t> actual, std::uint64_t expected, const char* what) {
    ASSERT_TRUE(actual.has_value()) << what;
    // The smaller is taken from the larger, as an unsigned difference below zero would wrap round
    // to a huge number.
    const std::uint64_t difference = *actual > expected ? *actual - expected : expected - *actual;
    EXPECT_LE(difference, kTolerance) << what << ": " << *actual << " vs " << expected;
}

TEST_F(FreeSpaceTest, AnswersForFilesDirectoriesAndNewFiles) {
    writeFileBytes(target, "da");
    const std::uint64_t expected = statvfsFree(dir.path().string());
    expectNear(platform.freeSpace(target), expected, "an existing file");
    // The file does not exist, so the answer must come from the directory that would hold it, and
    // asking must not need the file.
    expectNear(platform.freeSpace(dir.file("Neu.rzm")), expected, "a new file");
    expectNear(platform.freeSpace(dir.path().string()), expected, "the directory");
}

TEST_F(FreeSpaceTest, MeasuresTheFileSystemThatHoldsTheTarget) {
    struct stat shm {};
    struct stat tmp {};
    // Different device numbers mean different file systems. On a single one both figures would
    // agree and the test would prove nothing.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    }
    expectNear(platform.freeSpace("/dev/shm/rezepta-neu.rzm"), statvfsFree("/dev/shm"),
               "a new file in /dev/shm");

    const TempDir elsewhere("/dev/shm");
    writeFileBytes(elsewhere.file("Rezepte.rzm"), "da");
    fs::create_symlink(elsewhere.file("Rezepte.rzm"), target);
    // This link leads to a file that does not exist yet. The space that counts is where that file
    // would be created, not where the link lies.
    fs::create_symlink(elsewhere.file("Neu.rzm"), dir.file("Neu.rzm"));
    expectNear(platform.freeSpace(target), statvfsFree("/dev/shm"), "a link into /dev/shm");
    expectNear(platform.freeSpace(dir.file("Neu.rzm")), statvfsFree("/dev/shm"),
               "a dangling link into /dev/shm");
}

TEST_F(FreeSpaceTest, UnknownForAMissingDirectory) {
    // The answer must be unknown, not the figure of the nearest directory that exists, because a
    // save to this path could not succeed.
    EXPECT_EQ(platform.freeSpace(dir.file("fehlt") + "/Neu.rzm"), std::nullopt);
    EXPECT_EQ(platform.freeSpace(dir.file("fehlt") + "/tiefer/Neu.rzm"), std::nullopt);
}

}  // namespace
}  // namespace rezepta::test
