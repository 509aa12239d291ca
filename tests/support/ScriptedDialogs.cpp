/*
 * Answers the program's dialogs from one queue per kind, first in, first out. A test fills the
 * queues through the answer methods; a dialog that opens takes the front entry and applies it to
 * the caller's record or path. What is left over is reported by verify(), at the latest on
 * destruction.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace rezepta::test {

namespace {

template <typename Record>
bool runScripted(std::deque<std::function<bool(Record&)>>& queue, Record& record,
                 const char* name) {
    if (queue.empty()) {
        ADD_FAILURE() << "unexpected " << name << " dialog";
        return false;
    }
    // Taken off the queue before it runs, so an edit that itself scripts or opens a dialog finds
    // this entry gone.
    auto edit = std::move(queue.front());
    queue.pop_front();
    return edit(record);
}

}  // namespace

ScriptedDialogs::~ScriptedDialogs() {
    verify();
}

void ScriptedDialogs::verify() {
    if (!files_.empty()) {
        ADD_FAILURE() << files_.size() << " scripted file dialog(s) never opened";
    }
    if (!search_.empty() || !sort_.empty() || !print_.empty() || !exit_.empty()) {
        ADD_FAILURE() << "scripted dialogs never opened";
    }
    // Emptied after reporting, so the destructor does not report again what an explicit verify()
    // already did.
    files_.clear();
    search_.clear();
    sort_.clear();
    print_.clear();
    exit_.clear();
}

void ScriptedDialogs::answerFile(FileDialogForm form, std::optional<std::string> path) {
    files_.push_back({form, std::move(path)});
}

void ScriptedDialogs::answerSearch(std::function<bool(SearchSettings&)> edit) {
    search_.push_back(std::move(edit));
}
void ScriptedDialogs::answerSort(std::function<bool(SortDialogState&)> edit) {
    sort_.push_back(std::move(edit));
}
void ScriptedDialogs::answerPrint(std::function<bool(PrintDialogState&)> edit) {
    print_.push_back(std::move(edit));
}
void ScriptedDialogs::answerExit(std::function<bool(std::uint16_t&)> edit) {
    exit_.push_back(std::move(edit));
}

bool ScriptedDialogs::chooseFile(FileDialogForm form, PathBuffer& path) {
    // On entry the path holds the mask. It is kept before the queue is checked, so an unexpected
    // dialog leaves its mask too.
    masks_.push_back(path.str());
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog with mask " << path.str();
        return false;
    }
    const FileAnswer answer = files_.front();
    files_.pop_front();
    // A wrong form fails the test without stopping it; the scripted answer is still used.
    EXPECT_EQ(answer.form == FileDialogForm::Open ? "open" : "save",
              form == FileDialogForm::Open ? "open" : "save")
        << "form of the file dialog";
    if (!answer.path) {
        return false;
    }
    path.assign(*answer.path);
    return true;
}

bool ScriptedDialogs::runSearchDialog(SearchSettings& settings) {
    return runScripted(search_, settings, "search");
}
bool ScriptedDialogs::runSortDialog(SortDialogState& state) {
    return runScripted(sort_, state, "sort");
}
bool ScriptedDialogs::runPrintDialog(PrintDialogState& state) {
    return runScripted(print_, state, "print");
}
bool ScriptedDialogs::runExitDialog(std::uint16_t& saveSettings) {
    return runScripted(exit_, saveSettings, "exit");
}

}  // namespace rezepta::test
