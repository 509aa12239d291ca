#pragma once

// The dialogs and the main window of a run without any window — benchmarks,
// fuzz targets and command-line tools, beside platform/HeadlessPlatform.h:
// dialogs whose file dialog confirms one given path, and a main window that
// shows nothing.

#include <string>
#include <string_view>
#include <utility>

#include "app/Dialogs.h"
#include "records/MainDisplay.h"

namespace rezepta {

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
