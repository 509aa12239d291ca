/*
 * Plays the platform for a test: the window half answers message boxes and key polls from a
 * script, and the file half passes real file work on through counting wrappers. The readers,
 * writers and text outputs it hands out refer back to the one ScriptedPlatform, which holds the
 * shared counters, so a failure number counts calls across all open files. They must therefore not
 * outlive the platform. Expected boxes are consumed in order, and those left over fail the test on
 * destruction.
 */
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include "base/Charset.h"

namespace rezepta::test {

namespace {

std::string iconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return "None";
        case MessageIcon::Information:
            return "Information";
        case MessageIcon::Exclamation:
            return "Exclamation";
        case MessageIcon::Question:
            return "Question";
        case MessageIcon::Stop:
            return "Stop";
    }
    return "?";
}

std::string buttonsName(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return "Ok";
        case MessageButtons::OkCancel:
            return "OkCancel";
        case MessageButtons::YesNo:
            return "YesNo";
        case MessageButtons::YesNoCancel:
            return "YesNoCancel";
    }
    return "?";
}

// Readable form of a Windows-1252 message for failure output.
std::string readable(std::string_view ansi) {
    std::string out;
    for (char c : ansi) {
        // Shown as an escape, so that a missing or extra carriage return is visible in the failure
        // output.
        if (c == '\r') {
            out += "\\r";
        } else {
            // Converting byte by byte works because Windows-1252 uses one byte per character.
            out += ansiToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

}  // namespace

// A scripted failure returns before the inner reader is called, so it consumes nothing there. Only
// that one read fails; the next goes through again.
class CountingReader final : public BinaryReader {
public:
    CountingReader(ScriptedPlatform& owner, std::unique_ptr<BinaryReader> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    bool read(std::span<std::byte> out) override {
        if (owner_.nextReadFails()) {
            return false;
        }
        return inner_->read(out);
    }
    std::optional<FileStamp> stamp() const override { return inner_->stamp(); }

private:
    ScriptedPlatform& owner_;
    std::unique_ptr<BinaryReader> inner_;
};

// A failed write is remembered: later writes and commits of this writer fail without reaching the
// inner writer, while other writers carry on.
class CountingWriter final : public BinaryWriter {
public:
    CountingWriter(ScriptedPlatform& owner, std::unique_ptr<BinaryWriter> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    bool write(std::span<const std::byte> bytes) override {
        // Asked before failed_ is looked at, so writes after the failure still advance the shared
        // count. With failWriteAt(3) and five writes by one writer, 1 and 2 go through, 3 to 5
        // fail, and writes() is 5.
        if (owner_.nextWriteFails()) {
            failed_ = true;
        }
        if (failed_) {
            return false;
        }
        return inner_->write(bytes);
    }
    void startFlush() override { inner_->startFlush(); }
    bool commit() override {
        // The short circuit keeps a commit after a failed write out of the commit count, so
        // failCommitAt() numbers only commits that had a chance to succeed.
        if (failed_ || owner_.nextCommitFails()) {
            return false;
        }
        return inner_->commit();
    }
    std::optional<FileStamp> replaced() const override { return inner_->replaced(); }
    std::optional<FileStamp> written() const override { return inner_->written(); }
    bool commitRevertibly() override {
        // Uses the same count as commit(), so the two kinds are numbered together.
        if (failed_ || owner_.nextCommitFails()) {
            return false;
        }
        return inner_->commitRevertibly();
    }
    bool revert() override { return inner_->revert(); }

private:
    ScriptedPlatform& owner_;
    std::unique_ptr<BinaryWriter> inner_;
    bool failed_ = false;
};

// A text file or a captured printer job whose writes count towards
// failWriteAt(). Each write() is one write.
class CountingText final : public TextOutput {
public:
    CountingText(ScriptedPlatform& owner, std::unique_ptr<TextOutput> file)
        : owner_(owner), file_(std::move(file)) {}
    // Closing here delivers a printer job that was dropped without an explicit close().
    ~CountingText() override { close(); }

    void write(std::string_view bytes) override { put(bytes); }
    // The lines before a failed write stay the file's: they are handed on.
    bool flush() override {
        const bool handedOn = !file_ || file_->flush();
        return handedOn && !failed();
    }
    bool failed() const override { return failed_ || (file_ && file_->failed()); }
    bool close() override {
        // A repeated close, such as the destructor's, only reports the result again; without this
        // the job would be printed twice.
        if (closed_) {
            return !failed();
        }
        closed_ = true;
        if (file_) {
            file_->close();
        } else {
            // The job is recorded even after a failed write, with the text that came before the
            // failure.
            owner_.printed_.push_back(job_);
        }
        return !failed();
    }

private:
    void put(std::string_view bytes) {
        if (owner_.nextWriteFails()) {
            failed_ = true;
        }
        if (failed_) {
            return;
        }
        if (file_) {
            file_->write(bytes);
        } else {
            job_ += bytes;
        }
    }

    ScriptedPlatform& owner_;
    // Null for a printer job, whose text gathers in job_ instead.
    std::unique_ptr<TextOutput> file_;
    std::string job_;
    bool failed_ = false;
    bool closed_ = false;
};

// Also used to compare styles in messageBox(), so each field that matters must appear in the text,
// as in "Question/YesNo/last is default".
std::string describe(MessageStyle style) {
    return iconName(style.icon) + "/" + buttonsName(style.buttons) +
           (style.lastIsDefault ? "/last is default" : "");
}

// The base is constructed before files_ and window_, so its constructor may only keep these
// references, not call through them.
ScriptedPlatform::ScriptedPlatform(FileCalls& fileCalls)
    : ComposedPlatform(files_, window_), posix_(fileCalls) {}

ScriptedPlatform::~ScriptedPlatform() {
    verifyMessages();
}

void ScriptedPlatform::expectMessage(std::string text, std::string caption, MessageStyle style,
                                     MessageResult answer) {
    expected_.push_back({std::move(text), std::move(caption), style, answer});
}

void ScriptedPlatform::verifyMessages() {
    for (const ExpectedMessage& m : expected_) {
        ADD_FAILURE() << "expected message box never came: \"" << readable(m.text) << "\" ("
                      << readable(m.caption) << ", " << describe(m.style) << ")";
    }
    expected_.clear();
}

MessageResult ScriptedPlatform::StrictWindow::messageBox(std::string_view text,
                                                         std::string_view caption,
                                                         MessageStyle style) {
    // Recorded before anything else, so the hook below already sees this box in shownMessages().
    // Ok stands in until the scripted answer is known.
    script_.shown_.push_back({std::string(text), std::string(caption), style, MessageResult::Ok});
    script_.cursorsAtMessages_.push_back(script_.cursor_);
    if (script_.whileShown_) {
        // Runs before the script is consulted, so an expectation added by the hook can still match
        // this box.
        script_.whileShown_();
    }
    if (script_.expected_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << readable(text) << "\" ("
                      << readable(caption) << ", " << describe(style) << ")";
        // A YesNo box has no Cancel button, so it gets No; other boxes get Cancel. The program can
        // then run on after the reported failure.
        return style.buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Cancel;
    }
    const ExpectedMessage want = script_.expected_.front();
    script_.expected_.pop_front();
    // Mismatches are reported without stopping, and the scripted answer is still given.
    EXPECT_EQ(readable(want.text), readable(text)) << "message text";
    EXPECT_EQ(readable(want.caption), readable(caption))
        << "caption of \"" << readable(text) << "\"";
    EXPECT_EQ(describe(want.style), describe(style)) << "style of \"" << readable(text) << "\"";
    script_.shown_.back().answer = want.answer;
    return want.answer;
}

void ScriptedPlatform::StrictWindow::setCursor(CursorShape shape) {
    script_.cursor_ = shape;
    script_.cursors_.push_back(shape);
}

// Polls made before this call count too: with n = 7 and three polls already made, the key goes
// down at the fourth poll from now.
void ScriptedPlatform::pressFromPoll(AbortKey key, int n) {
    pressFrom_[key] = n;
}

int ScriptedPlatform::polls(AbortKey key) const {
    const auto it = polls_.find(key);
    return it == polls_.end() ? 0 : it->second;
}

bool ScriptedPlatform::StrictWindow::isDown(AbortKey key) {
    const int poll = ++script_.polls_[key];
    const auto it = script_.pressFrom_.find(key);
    return it != script_.pressFrom_.end() && poll >= it->second;
}

// The number is absolute, counted from the platform's construction, and matched for equality. A
// number already passed never fires, nor does 0, because the first write is number 1.
void ScriptedPlatform::failWriteAt(int n) {
    failWriteAt_ = n;
}
void ScriptedPlatform::failReadAt(int n) {
    failReadAt_ = n;
}
void ScriptedPlatform::failCommitAt(int n) {
    failCommitAt_ = n;
}

// The disk is not asked; the path is kept so that a test can check which place the program asked
// about.
std::optional<std::uint64_t> ScriptedPlatform::ScriptedFiles::freeSpace(std::string_view path) {
    script_.freeSpacePath_ = std::string(path);
    return script_.freeSpace_;
}

std::optional<std::uint64_t> ScriptedPlatform::ScriptedFiles::freeSpaceNative(
    const NativePath& path) {
    script_.freeSpacePath_ = path.bytes;
    return script_.freeSpace_;
}

// Null means that opening failed and must stay null, since a wrapper around it would look like an
// open file.
std::unique_ptr<BinaryReader> ScriptedPlatform::counted(std::unique_ptr<BinaryReader> inner) {
    if (!inner) {
        return nullptr;
    }
    return std::make_unique<CountingReader>(*this, std::move(inner));
}

std::unique_ptr<BinaryWriter> ScriptedPlatform::counted(std::unique_ptr<BinaryWriter> inner) {
    if (!inner) {
        return nullptr;
    }
    return std::make_unique<CountingWriter>(*this, std::move(inner));
}

std::unique_ptr<BinaryReader> ScriptedPlatform::ScriptedFiles::openRead(std::string_view path) {
    return script_.counted(SystemServicesWrapper::openRead(path));
}

std::unique_ptr<BinaryWriter> ScriptedPlatform::ScriptedFiles::createWrite(std::string_view path) {
    return script_.counted(SystemServicesWrapper::createWrite(path));
}

std::unique_ptr<BinaryReader> ScriptedPlatform::ScriptedFiles::openReadNative(
    const NativePath& path) {
    return script_.counted(SystemServicesWrapper::openReadNative(path));
}

std::unique_ptr<BinaryWriter> ScriptedPlatform::ScriptedFiles::createWriteNative(
    const NativePath& path) {
    return script_.counted(SystemServicesWrapper::createWriteNative(path));
}

bool ScriptedPlatform::ScriptedFiles::isWritableDirectory(const NativePath& directory) {
    // The real directory is examined only while no answer has been scripted.
    return script_.directoriesWritable_ ? *script_.directoriesWritable_
                                        : SystemServicesWrapper::isWritableDirectory(directory);
}

std::unique_ptr<TextOutput> ScriptedPlatform::ScriptedFiles::createTextFile(std::string_view path) {
    auto inner = SystemServicesWrapper::createTextFile(path);
    // Needed because CountingText takes a null file for a printer job: a failed open would
    // otherwise end up in printed().
    if (!inner) {
        return nullptr;
    }
    return std::make_unique<CountingText>(script_, std::move(inner));
}

std::unique_ptr<TextOutput> ScriptedPlatform::ScriptedFiles::openPrinter() {
    if (!script_.printerReady_) {
        return nullptr;
    }
    return std::make_unique<CountingText>(script_, nullptr);
}

}  // namespace rezepta::test
