#pragma once

// The dialogs double: each dialog answers from a queue of scripted results.
// A dialog opened with nothing scripted fails the test; scripted answers left
// over at the end fail it too.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Dialogs.h"

namespace rezepta::test {

class ScriptedDialogs : public Dialogs {
public:
    ~ScriptedDialogs() override;

    // The next file dialog of this form confirms `path` (Windows-1252), or is
    // cancelled when `path` is nullopt. The mask it was given is kept.
    void answerFile(FileDialogForm form, std::optional<std::string> path);
    const std::vector<std::string>& fileMasks() const { return masks_; }

    // The next dialog of that kind runs `edit` on its transfer record and
    // returns its result.
    void answerSearch(std::function<bool(SearchSettings&)> edit);
    void answerSort(std::function<bool(SortDialogState&)> edit);
    void answerPrint(std::function<bool(PrintDialogState&)> edit);
    void answerExit(std::function<bool(std::uint16_t&)> edit);
    int infoBoxes() const { return infoBoxes_; }

    bool chooseFile(FileDialogForm form, PathBuffer& path) override;
    bool runSearchDialog(SearchSettings& settings) override;
    bool runSortDialog(SortDialogState& state) override;
    bool runPrintDialog(PrintDialogState& state) override;
    bool runExitDialog(std::uint16_t& saveSettings) override;
    void runInfoBox() override { ++infoBoxes_; }

    void verify();

private:
    struct FileAnswer {
        FileDialogForm form;
        std::optional<std::string> path;
    };
    std::deque<FileAnswer> files_;
    std::vector<std::string> masks_;
    std::deque<std::function<bool(SearchSettings&)>> search_;
    std::deque<std::function<bool(SortDialogState&)>> sort_;
    std::deque<std::function<bool(PrintDialogState&)>> print_;
    std::deque<std::function<bool(std::uint16_t&)>> exit_;
    int infoBoxes_ = 0;
};

}  // namespace rezepta::test
