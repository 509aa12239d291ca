#pragma once

// The strict platform double. A test states the message boxes it expects —
// exact text, caption, icon and buttons — with the answer to give; an
// unexpected box, or an expected one that never came, fails the test. It also
// scripts the abort keys ("Escape is down from its 7th poll"), failing reads
// and writes, free space and free heap. Files are real, below the test's
// temporary directory; the directory tree is the real one. The script lives
// here; a strict window half and a scripted wrapper of the real files act on
// it.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ComposedPlatform.h"
#include "base/SystemServicesWrapper.h"
#include "platform/PosixPlatform.h"

namespace rezepta::test {

struct ExpectedMessage {
    std::string text;
    std::string caption;
    MessageStyle style;
    MessageResult answer;
};

class ScriptedPlatform : public ComposedPlatform {
public:
    // Binary files go through `fileCalls`, the system's unless a test wraps them.
    explicit ScriptedPlatform(FileCalls& fileCalls = systemFileCalls());
    // Fails the running test for every expected box that never came.
    ~ScriptedPlatform() override;

    // Texts are Windows-1252, as the program shows them.
    void expectMessage(std::string text, std::string caption, MessageStyle style,
                       MessageResult answer = MessageResult::Ok);
    // Fails the running test for expected boxes that have not come yet.
    void verifyMessages();
    // Every box shown so far, expected or not.
    const std::vector<ExpectedMessage>& shownMessages() const { return shown_; }
    // The cursor each of those boxes was shown under.
    const std::vector<CursorShape>& cursorsAtMessages() const { return cursorsAtMessages_; }
    // Runs `act` whenever a box is shown, before it is answered: what the
    // program's windows do while a real box waits for the user, or a look at
    // what a file holds at that moment.
    void whileMessageShown(std::function<void()> act) { whileShown_ = std::move(act); }

    // `key` reads as down at its n-th poll (counting from 1) and every later
    // one; as up before. Other keys read as up.
    void pressFromPoll(AbortKey key, int n);
    int polls(AbortKey key) const;

    // The n-th call of write() over all writers (counting from 1) fails, and
    // so does every later write of that writer.
    void failWriteAt(int n);
    // The n-th call of read() over all readers fails.
    void failReadAt(int n);
    int writes() const { return writes_; }
    int reads() const { return reads_; }
    // The n-th commit() or commitRevertibly() fails (the target stays as it
    // was).
    void failCommitAt(int n);

    void setFreeSpace(std::optional<std::uint64_t> bytes) { freeSpace_ = bytes; }
    // The path of the last freeSpace() question (a native path as it is).
    const std::string& freeSpaceAskedFor() const { return freeSpacePath_; }
    void setFreeHeap(HeapInfo heap) { heap_ = heap; }
    // In the file system's bytes.
    void setProgramPath(std::string path) { programPath_ = {std::move(path)}; }
    // Every directory reads as writable or not, whatever the real one is.
    void setDirectoriesWritable(bool writable) { directoriesWritable_ = writable; }
    // The user's configuration directory; empty (none known) unless set, so
    // that no test reaches the real one.
    void setUserConfigDirectory(std::string path) { userConfigDirectory_ = {std::move(path)}; }
    // The user's state directory, as the configuration directory.
    void setUserStateDirectory(std::string path) { userStateDirectory_ = {std::move(path)}; }

    // Printer jobs: when not ready, openPrinter() fails; otherwise each job's
    // text (CR LF included) is appended to printed().
    void setPrinterReady(bool ready) { printerReady_ = ready; }
    const std::vector<std::string>& printed() const { return printed_; }

    int beeps() const { return beeps_; }
    // Cursor changes in order.
    const std::vector<CursorShape>& cursorHistory() const { return cursors_; }

private:
    // Message boxes as scripted, abort keys as scripted, cursor changes
    // recorded.
    class StrictWindow final : public WindowServices {
    public:
        explicit StrictWindow(ScriptedPlatform& script) : script_(script) {}
        MessageResult messageBox(std::string_view text, std::string_view caption,
                                 MessageStyle style) override;
        void beep() override { ++script_.beeps_; }
        void setCursor(CursorShape shape) override;
        CursorShape cursor() const override { return script_.cursor_; }
        bool isDown(AbortKey key) override;

    private:
        ScriptedPlatform& script_;
    };

    // The real files with the scripted failures, figures and printer.
    class ScriptedFiles final : public SystemServicesWrapper {
    public:
        ScriptedFiles(SystemServices& target, ScriptedPlatform& script)
            : SystemServicesWrapper(target), script_(script) {}
        HeapInfo freeHeap() override { return script_.heap_; }
        std::optional<std::uint64_t> freeSpace(std::string_view path) override;
        NativePath programPath() override { return script_.programPath_; }
        std::unique_ptr<BinaryReader> openRead(std::string_view path) override;
        std::unique_ptr<BinaryWriter> createWrite(std::string_view path) override;
        std::optional<std::uint64_t> freeSpaceNative(const NativePath& path) override;
        std::unique_ptr<BinaryReader> openReadNative(const NativePath& path) override;
        std::unique_ptr<BinaryWriter> createWriteNative(const NativePath& path) override;
        bool isWritableDirectory(const NativePath& directory) override;
        NativePath userConfigDirectory() override { return script_.userConfigDirectory_; }
        NativePath userStateDirectory() override { return script_.userStateDirectory_; }
        std::unique_ptr<TextOutput> createTextFile(std::string_view path) override;
        std::unique_ptr<TextOutput> openPrinter() override;

    private:
        ScriptedPlatform& script_;
    };

    friend class CountingReader;
    friend class CountingWriter;
    friend class CountingText;
    bool nextWriteFails() { return ++writes_ == failWriteAt_; }
    bool nextReadFails() { return ++reads_ == failReadAt_; }
    bool nextCommitFails() { return ++commits_ == failCommitAt_; }
    std::unique_ptr<BinaryReader> counted(std::unique_ptr<BinaryReader> inner);
    std::unique_ptr<BinaryWriter> counted(std::unique_ptr<BinaryWriter> inner);

    std::deque<ExpectedMessage> expected_;
    std::vector<ExpectedMessage> shown_;
    std::vector<CursorShape> cursorsAtMessages_;
    std::function<void()> whileShown_;
    std::map<AbortKey, int> pressFrom_;
    std::map<AbortKey, int> polls_;
    int writes_ = 0;
    int reads_ = 0;
    int commits_ = 0;
    int failWriteAt_ = 0;
    int failReadAt_ = 0;
    int failCommitAt_ = 0;
    std::optional<std::uint64_t> freeSpace_ = std::uint64_t{1} << 30;
    std::string freeSpacePath_;
    HeapInfo heap_{std::uint64_t{1} << 30, std::uint64_t{1} << 30};
    NativePath programPath_{"/opt/rezepta/rezepta"};
    std::optional<bool> directoriesWritable_;
    NativePath userConfigDirectory_;
    NativePath userStateDirectory_;
    bool printerReady_ = true;
    std::vector<std::string> printed_;
    int beeps_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
    std::vector<CursorShape> cursors_;

    PosixPlatform posix_;
    ScriptedFiles files_{posix_, *this};
    StrictWindow window_{*this};
};

// Describes a style for failure output ("Exclamation/Ok").
std::string describe(MessageStyle style);

// Shorthands for the styles in use.
inline constexpr MessageStyle kInfoOk{MessageIcon::Information, MessageButtons::Ok};
inline constexpr MessageStyle kExclamationOk{MessageIcon::Exclamation, MessageButtons::Ok};
inline constexpr MessageStyle kExclamationOkCancel{MessageIcon::Exclamation,
                                                   MessageButtons::OkCancel};
inline constexpr MessageStyle kPlainOkCancel{MessageIcon::None, MessageButtons::OkCancel};
inline constexpr MessageStyle kQuestionYesNo{MessageIcon::Question, MessageButtons::YesNo};
inline constexpr MessageStyle kQuestionYesNoDefaultNo{MessageIcon::Question, MessageButtons::YesNo,
                                                      true};
inline constexpr MessageStyle kQuestionYesNoCancel{MessageIcon::Question,
                                                   MessageButtons::YesNoCancel};
inline constexpr MessageStyle kStopYesNoCancel{MessageIcon::Stop, MessageButtons::YesNoCancel};

}  // namespace rezepta::test
