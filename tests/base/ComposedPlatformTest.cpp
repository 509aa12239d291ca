/*
 * Checks that a platform put together from a system half and a window half passes calls on to the
 * right half, and that a plain wrapper does the same for a single system target. Recording doubles
 * write down the calls they receive and give answers that can be recognised. One table of system
 * calls is run against both forwarders, each time with new doubles, and compares the answer as
 * text and then the log. The window calls are made one after another in a single test, and a last
 * test lets the inherited abort logic run on top of a polling double.
 */
#include "base/ComposedPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/SystemServicesWrapper.h"

namespace rezepta::test {
namespace {

// Each call is logged as "name argument"; each answer names the call that
// gave it, so that a call forwarded to the wrong method shows in both.
class LoggingSystem final : public SystemServices {
public:
    // The tests read this directly. Its size also numbers the answers, so clearing it between
    // calls would make the numbers start at 1 again.
    std::vector<std::string> log;

    // The call number lands in the member that the table reads back as totalFree.
    HeapInfo freeHeap() override { return {note("freeHeap", ""), 0}; }
    std::optional<std::uint64_t> freeSpace(std::string_view path) override {
        return note("freeSpace", path);
    }
    // The answer carries the method's name as well as the number, so the table expects
    // "programPath#1" here where other rows expect a bare "1".
    NativePath programPath() override { return {"programPath#" + noted("programPath", "")}; }
    // A pointer cannot carry the call number, so the answer is merely non-null and the log has to
    // show which method was reached.
    std::unique_ptr<BinaryReader> openRead(std::string_view path) override {
        note("openRead", path);
        return std::make_unique<Reader>();
    }
    std::unique_ptr<BinaryWriter> createWrite(std::string_view path) override {
        note("createWrite", path);
        return std::make_unique<Writer>();
    }
    std::optional<std::uint64_t> freeSpaceNative(const NativePath& path) override {
        return note("freeSpaceNative", path.bytes);
    }
    std::unique_ptr<BinaryReader> openReadNative(const NativePath& path) override {
        note("openReadNative", path.bytes);
        return std::make_unique<Reader>();
    }
    std::unique_ptr<BinaryWriter> createWriteNative(const NativePath& path) override {
        note("createWriteNative", path.bytes);
        return std::make_unique<Writer>();
    }
    // The comparison with 0 holds for each call, because note() adds its entry before it returns
    // the size. The first call gives 1 and so true, an answer that a forwarder returning a default
    // false would miss.
    bool exists(const NativePath& path) override { return note("exists", path.bytes) != 0; }
    // The number travels in the inode of the stamp; the other members keep their defaults.
    std::optional<FileStatus> fileStatus(const NativePath& path) override {
        FileStatus status;
        status.stamp.inode = note("fileStatus", path.bytes);
        return status;
    }
    bool isWritableDirectory(const NativePath& directory) override {
        return note("isWritableDirectory", directory.bytes) != 0;
    }
    bool makeDirectories(const NativePath& directory) override {
        return note("makeDirectories", directory.bytes) != 0;
    }
    NativePath userConfigDirectory() override { return {noted("userConfigDirectory", "")}; }
    NativePath userStateDirectory() override { return {noted("userStateDirectory", "")}; }
    // A list of one entry, whose text is the call number, so the caller can take front() without
    // checking for an empty list.
    std::optional<std::vector<std::string>> listFilesNative(const NativePath& directory) override {
        return std::vector<std::string>{noted("listFilesNative", directory.bytes)};
    }
    bool removeNative(const NativePath& path) override {
        return note("removeNative", path.bytes) != 0;
    }
    bool removeDirectoryNative(const NativePath& directory) override {
        return note("removeDirectoryNative", directory.bytes) != 0;
    }
    std::uint64_t processId() override { return note("processId", ""); }
    bool processRunning(std::uint64_t id) override {
        return note("processRunning", std::to_string(id)) != 0;
    }
    // Null is the answer here, unlike openRead and createWrite. The row for this call therefore
    // compares with nullptr for equality and still expects "1".
    std::unique_ptr<TextOutput> createTextFile(std::string_view path) override {
        note("createTextFile", path);
        return nullptr;
    }
    std::unique_ptr<TextOutput> openPrinter() override {
        note("openPrinter", "");
        return nullptr;
    }
    std::string currentDirectory() override { return noted("currentDirectory", ""); }
    bool setCurrentDirectory(std::string_view path) override {
        return note("setCurrentDirectory", path) != 0;
    }
    std::string homeDirectory() override { return noted("homeDirectory", ""); }
    // The number becomes the entry's name, which is what the table reads.
    std::optional<std::vector<DirectoryEntry>> listDirectory(std::string_view path) override {
        return std::vector<DirectoryEntry>{{noted("listDirectory", path), false}};
    }
    std::optional<std::vector<NativePath>> directoryNamesNative(
        const NativePath& directory) override {
        return std::vector<NativePath>{{noted("directoryNamesNative", directory.bytes)}};
    }
    // Both texts and the flag go into one log entry in the order received, so swapped texts or a
    // lost flag change the logged string.
    int compareText(std::string_view a, std::string_view b, bool caseSensitive) override {
        return static_cast<int>(note("compareText", std::string(a) + "," + std::string(b) +
                                                        (caseSensitive ? ",case" : ",nocase")));
    }
    // The number is appended and what the caller already had in the string stays. A forwarder that
    // handed on a copy of the string would lose the answer.
    void appendCollationForm(std::string& out, std::string_view text) override {
        out += noted("appendCollationForm", text);
    }
    int compareCollationForms(std::string_view a, std::string_view b, bool caseSensitive) override {
        return static_cast<int>(
            note("compareCollationForms",
                 std::string(a) + "," + std::string(b) + (caseSensitive ? ",case" : ",nocase")));
    }

private:
    // The reader and the writer exist to give a non-null pointer. Their operations report failure
    // or no stamp, and the tests here do not use them.
    class Reader final : public BinaryReader {
    public:
        bool read(std::span<std::byte>) override { return false; }
        std::optional<FileStamp> stamp() const override { return std::nullopt; }
    };
    class Writer final : public BinaryWriter {
    public:
        bool write(std::span<const std::byte>) override { return false; }
        bool commit() override { return false; }
        bool commitRevertibly() override { return false; }
        bool revert() override { return false; }
        std::optional<FileStamp> replaced() const override { return std::nullopt; }
        std::optional<FileStamp> written() const override { return std::nullopt; }
    };
    // The number of the call, counting from 1.
    std::uint64_t note(std::string_view name, std::string_view argument) {
        // The space is written even when the argument is empty, which is why expected entries such
        // as "freeHeap " end in a blank.
        log.push_back(std::string(name) + " " + std::string(argument));
        return log.size();
    }
    // The same number as text, for answers that are strings. It logs the call too, so a method
    // must use either this or note(), not both, or the call would be logged twice.
    std::string noted(std::string_view name, std::string_view argument) {
        return std::to_string(note(name, argument));
    }
};

// Its answers are fixed and do not depend on the number of calls, so one window can serve a whole
// sequence of calls in a test.
class LoggingWindow final : public WindowServices {
public:
    std::vector<std::string> log;

    // Icon and buttons are logged as the numeric values of their enumerators. The expected text
    // therefore depends on the order of those enumerations: Question with YesNoCancel gives "3,3".
    MessageResult messageBox(std::string_view text, std::string_view caption,
                             MessageStyle style) override {
        log.push_back("messageBox " + std::string(text) + "," + std::string(caption) + "," +
                      std::to_string(static_cast<int>(style.icon)) + "," +
                      std::to_string(static_cast<int>(style.buttons)));
        return MessageResult::No;
    }
    void beep() override { log.push_back("beep "); }
    void setCursor(CursorShape shape) override {
        log.push_back("setCursor " + std::to_string(static_cast<int>(shape)));
    }
    // A const method cannot add to the log, so this call shows in its answer alone. The shape is
    // constant and does not follow setCursor.
    CursorShape cursor() const override { return CursorShape::Busy; }
    // Answers true for Space, while abortRequested answers true for Escape. With opposite answers
    // for the same key, a platform that sent one of the two calls to the other would fail on the
    // result as well as on the log.
    bool isDown(AbortKey key) override {
        log.push_back("isDown " + std::to_string(static_cast<int>(key)));
        return key == AbortKey::Space;
    }
    bool abortRequested(AbortKey key) override {
        log.push_back("abortRequested " + std::to_string(static_cast<int>(key)));
        return key == AbortKey::Escape;
    }
};

// A window half that leaves the abort test to WindowServices: the right
// mouse button is held down.
class RightButtonWindow final : public WindowServices {
public:
    // Keeps the keys in the order asked, since the test checks the sequence of the polling as well
    // as its outcome.
    std::vector<AbortKey> polled;

    MessageResult messageBox(std::string_view, std::string_view, MessageStyle) override {
        return MessageResult::Ok;
    }
    void beep() override {}
    void setCursor(CursorShape) override {}
    CursorShape cursor() const override { return CursorShape::Arrow; }
    // Reports one key as down. A poll of any other key answers false, so the caller has to go on
    // to the right mouse button to get a true result.
    bool isDown(AbortKey key) override {
        polled.push_back(key);
        return key == AbortKey::RightMouseButton;
    }
};

// One row for one system call. The call takes the interface and not a concrete class, so the same
// row can run against the composed platform and against the wrapper.
struct SystemCase {
    const char* name;
    // Makes the call and describes its answer.
    std::function<std::string(SystemServices&)> call;
    // The complete log expected after the call: one entry with the name, a space and the argument.
    std::string logged;
    std::string answer;
};

// Turns an absent value into "none", so a forwarder that loses the answer gives a readable
// mismatch instead of the dereference of an empty optional.
std::string describe(std::optional<std::uint64_t> n) {
    return n ? std::to_string(*n) : "none";
}

// The rows are built at the first use and shared by both tests. Paths given as text use
// single-byte letters such as \xE4, while some native paths use the two-byte form \xC3\xA4, so a
// conversion on the way would change the logged bytes. A new system call needs a row here to be
// covered by either test.
const std::vector<SystemCase>& systemCases() {
    static const std::vector<SystemCase> cases{
        {"freeHeap", [](SystemServices& s) { return std::to_string(s.freeHeap().totalFree); },
         "freeHeap ", "1"},
        {"freeSpace", [](SystemServices& s) { return describe(s.freeSpace("C:\\K\xE4se")); },
         "freeSpace C:\\K\xE4se", "1"},
        {"programPath", [](SystemServices& s) { return s.programPath().bytes; }, "programPath ",
         "programPath#1"},
        {"openRead",
         [](SystemServices& s) { return std::to_string(s.openRead("a.rzm") != nullptr); },
         "openRead a.rzm", "1"},
        {"createWrite",
         [](SystemServices& s) { return std::to_string(s.createWrite("b.rzm") != nullptr); },
         "createWrite b.rzm", "1"},
        {"freeSpaceNative",
         [](SystemServices& s) { return describe(s.freeSpaceNative({"/k\xC3\xA4se"})); },
         "freeSpaceNative /k\xC3\xA4se", "1"},
        {"openReadNative",
         [](SystemServices& s) { return std::to_string(s.openReadNative({"/c"}) != nullptr); },
         "openReadNative /c", "1"},
        {"createWriteNative",
         [](SystemServices& s) { return std::to_string(s.createWriteNative({"/d"}) != nullptr); },
         "createWriteNative /d", "1"},
        {"exists", [](SystemServices& s) { return std::to_string(s.exists({"/e"})); }, "exists /e",
         "1"},
        {"fileStatus",
         [](SystemServices& s) { return std::to_string(s.fileStatus({"/s"})->stamp.inode); },
         "fileStatus /s", "1"},
        {"isWritableDirectory",
         [](SystemServices& s) { return std::to_string(s.isWritableDirectory({"/f"})); },
         "isWritableDirectory /f", "1"},
        {"makeDirectories",
         [](SystemServices& s) { return std::to_string(s.makeDirectories({"/g/h"})); },
         "makeDirectories /g/h", "1"},
        {"userConfigDirectory", [](SystemServices& s) { return s.userConfigDirectory().bytes; },
         "userConfigDirectory ", "1"},
        {"userStateDirectory", [](SystemServices& s) { return s.userStateDirectory().bytes; },
         "userStateDirectory ", "1"},
        {"listFilesNative", [](SystemServices& s) { return s.listFilesNative({"/n"})->front(); },
         "listFilesNative /n", "1"},
        {"removeNative", [](SystemServices& s) { return std::to_string(s.removeNative({"/r"})); },
         "removeNative /r", "1"},
        {"removeDirectoryNative",
         [](SystemServices& s) { return std::to_string(s.removeDirectoryNative({"/d"})); },
         "removeDirectoryNative /d", "1"},
        {"processId", [](SystemServices& s) { return std::to_string(s.processId()); }, "processId ",
         "1"},
        {"processRunning", [](SystemServices& s) { return std::to_string(s.processRunning(42)); },
         "processRunning 42", "1"},
        {"createTextFile",
         [](SystemServices& s) { return std::to_string(s.createTextFile("l.txt") == nullptr); },
         "createTextFile l.txt", "1"},
        {"openPrinter",
         [](SystemServices& s) { return std::to_string(s.openPrinter() == nullptr); },
         "openPrinter ", "1"},
        {"currentDirectory", [](SystemServices& s) { return s.currentDirectory(); },
         "currentDirectory ", "1"},
        {"setCurrentDirectory",
         [](SystemServices& s) { return std::to_string(s.setCurrentDirectory("C:\\")); },
         "setCurrentDirectory C:\\", "1"},
        {"homeDirectory", [](SystemServices& s) { return s.homeDirectory(); }, "homeDirectory ",
         "1"},
        {"listDirectory", [](SystemServices& s) { return s.listDirectory("/m")->front().name; },
         "listDirectory /m", "1"},
        {"directoryNamesNative",
         [](SystemServices& s) { return s.directoryNamesNative({"/n"})->front().bytes; },
         "directoryNamesNative /n", "1"},
        {"compareText",
         [](SystemServices& s) { return std::to_string(s.compareText("\xC4pfel", "apfel", true)); },
         "compareText \xC4pfel,apfel,case", "1"},
        {"appendCollationForm",
         [](SystemServices& s) {
             // The string starts out non-empty to tell appending from overwriting: the result has
             // to be "<1", not "1".
             std::string out = "<";
             s.appendCollationForm(out, "\xC4pfel");
             return out;
         },
         "appendCollationForm \xC4pfel", "<1"},
        {"compareCollationForms",
         [](SystemServices& s) {
             return std::to_string(s.compareCollationForms("\xC4pfel", "apfel", false));
         },
         "compareCollationForms \xC4pfel,apfel,nocase", "1"},
    };
    return cases;
}

// Every call of the system half reaches the same call of the target, with
// its argument unchanged, and its answer comes back; the window half is not
// asked.
TEST(ComposedPlatformTest, SystemCallsReachTheSystemHalfUnchanged) {
    for (const SystemCase& c : systemCases()) {
        // New doubles for each row keep the call number at 1, on which the expected answers
        // depend. With one shared system the second row would answer 2.
        LoggingSystem system;
        LoggingWindow window;
        ComposedPlatform platform(system, window);
        // The call is made inside this check, so it has to come before the two checks of the logs.
        EXPECT_EQ(c.call(platform), c.answer) << c.name;
        // Comparing with a list of exactly one entry also catches a call that is forwarded twice
        // or that triggers a second system call.
        EXPECT_EQ(system.log, std::vector<std::string>{c.logged}) << c.name;
        EXPECT_TRUE(window.log.empty()) << c.name;
    }
}

TEST(SystemServicesWrapperTest, ForwardsEveryCallToItsTargetUnchanged) {
    for (const SystemCase& c : systemCases()) {
        LoggingSystem target;
        // The wrapper holds no window half, so the answer and the target's log are all there is to
        // compare.
        SystemServicesWrapper wrapper(target);
        EXPECT_EQ(c.call(wrapper), c.answer) << c.name;
        EXPECT_EQ(target.log, std::vector<std::string>{c.logged}) << c.name;
    }
}

// A double overriding one call changes that call alone.
TEST(SystemServicesWrapperTest, AnOverrideChangesOneCallAndLeavesItsNativeTwin) {
    // Takes over the constructors of the wrapper, so it is built on a target in the same way.
    class NoFreeSpace final : public SystemServicesWrapper {
    public:
        using SystemServicesWrapper::SystemServicesWrapper;
        std::optional<std::uint64_t> freeSpace(std::string_view) override { return 0; }
    };
    LoggingSystem target;
    NoFreeSpace wrapper(target);
    EXPECT_EQ(wrapper.freeSpace("a.rzm"), 0u);
    // Has to stand before the next call: an empty log at this point shows that the override
    // answered by itself and asked nothing of the target.
    EXPECT_TRUE(target.log.empty());
    // The native call is still forwarded. Its answer is 1 because it is the first call the target
    // has seen, which confirms again that freeSpace left no entry.
    EXPECT_EQ(wrapper.freeSpaceNative({"/a"}), 1u);
    EXPECT_EQ(target.log, std::vector<std::string>{"freeSpaceNative /a"});
}

TEST(ComposedPlatformTest, WindowCallsReachTheWindowHalfUnchanged) {
    LoggingSystem system;
    LoggingWindow window;
    ComposedPlatform platform(system, window);
    // The carriage return and the dots in the title have to arrive as they are; the log entry
    // below repeats them byte for byte.
    EXPECT_EQ(platform.messageBox("Text\rzwei", "..Titel..",
                                  {MessageIcon::Question, MessageButtons::YesNoCancel}),
              MessageResult::No);
    platform.beep();
    platform.setCursor(CursorShape::Busy);
    EXPECT_EQ(platform.cursor(), CursorShape::Busy);
    // Each of the two key queries is made with both keys, so that the true and the false answer
    // are each seen coming back.
    EXPECT_FALSE(platform.isDown(AbortKey::Escape));
    EXPECT_TRUE(platform.isDown(AbortKey::Space));
    EXPECT_TRUE(platform.abortRequested(AbortKey::Escape));
    EXPECT_FALSE(platform.abortRequested(AbortKey::Space));
    // Lists the calls in the order made. Cursor shapes and keys appear as enumerator values: Busy
    // is 1, Escape 0 and Space 1. There is no entry for cursor(), which does not log.
    EXPECT_EQ(window.log, (std::vector<std::string>{"messageBox Text\rzwei,..Titel..,3,3", "beep ",
                                                    "setCursor 1", "isDown 0", "isDown 1",
                                                    "abortRequested 0", "abortRequested 1"}));
    EXPECT_TRUE(system.log.empty());
}

// The window double does not override abortRequested, so the implementation inherited from
// WindowServices runs and asks isDown. For Space it gets false, then asks for the right mouse
// button and gets true, which becomes the result.
TEST(ComposedPlatformTest, TheAbortTestPollsItsKeyAndThenTheRightMouseButton) {
    LoggingSystem system;
    RightButtonWindow window;
    ComposedPlatform platform(system, window);
    EXPECT_TRUE(platform.abortRequested(AbortKey::Space));
    EXPECT_EQ(window.polled, (std::vector<AbortKey>{AbortKey::Space, AbortKey::RightMouseButton}));
}

}  // namespace
}  // namespace rezepta::test
