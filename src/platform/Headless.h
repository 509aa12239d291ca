#pragma once

// The outside world of a run without any window — benchmarks, fuzz targets
// and command-line tools: a window half whose message boxes answer by
// themselves, a platform of it over the real files, dialogs whose file
// dialog confirms one given path, and a main window that shows nothing.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ComposedPlatform.h"
#include "platform/Dialogs.h"
#include "platform/PosixPlatform.h"
#include "records/MainDisplay.h"

namespace rezepta {

// No key is ever down; the cursor is only remembered.
class HeadlessWindow final : public WindowServices {
public:
    // Every box answers Yes when it asks, else OK; `onMessage`, when given,
    // sees each box's text first.
    explicit HeadlessWindow(std::function<void(std::string_view)> onMessage = {})
        : onMessage_(std::move(onMessage)) {}

    MessageResult messageBox(std::string_view text, std::string_view, MessageStyle style) override {
        if (onMessage_) {
            onMessage_(text);
        }
        const bool asks =
            style.buttons == MessageButtons::YesNo || style.buttons == MessageButtons::YesNoCancel;
        return asks ? MessageResult::Yes : MessageResult::Ok;
    }
    void beep() override {}
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    CursorShape cursor() const override { return cursor_; }
    bool isDown(AbortKey) override { return false; }

private:
    std::function<void(std::string_view)> onMessage_;
    CursorShape cursor_ = CursorShape::Arrow;
};

// The real files under a HeadlessWindow.
class HeadlessPlatform final : public ComposedPlatform {
public:
    explicit HeadlessPlatform(std::function<void(std::string_view)> onMessage = {})
        : ComposedPlatform(system_, window_), window_(std::move(onMessage)) {}

private:
    PosixPlatform system_;
    HeadlessWindow window_;
};

class HeadlessDialogs final : public Dialogs {
public:
    // Every file dialog confirms `path`; an empty path cancels it. The other
    // dialogs are cancelled.
    explicit HeadlessDialogs(std::string path = {}) : path_(std::move(path)) {}
    void answerFilesWith(std::string path) { path_ = std::move(path); }

    bool chooseFile(FileDialogForm, PathBuffer& path) override {
        if (path_.empty()) {
            return false;
        }
        path.assign(path_);
        return true;
    }
    bool runSearchDialog(SearchSettings&) override { return false; }
    bool runSortDialog(SortDialogState&) override { return false; }
    bool runPrintDialog(PrintDialogState&) override { return false; }
    bool runExitDialog(std::uint16_t&) override { return false; }
    void runInfoBox() override {}

private:
    std::string path_;
};

class HeadlessDisplay final : public MainDisplay {
public:
    void setLineText(int, std::string_view) override {}
    void putLineTextAsEdit(int, std::string_view) override {}
    std::string lineText(int) const override { return {}; }
    bool lineModified(int) const override { return false; }
    bool lineCanUndo(int) const override { return false; }
    void undoLine(int) override {}
    void setCounterLine(std::string_view) override {}
    void setSetName(std::string_view) override {}
    void setCaption(std::string_view) override {}
    void focusLine(int) override {}
    void focusMainWindow() override {}
    int focusedLine() const override { return 0; }
    void drawCategoryHighlight(int, int, DrawContext*) override {}
};

}  // namespace rezepta
