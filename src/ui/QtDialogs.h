#pragma once

// The program's modal dialogs over Qt, shown over the main window once it is
// set as their owner.

#include <QPointer>
#include <QWidget>

#include "app/Dialogs.h"
#include "base/Platform.h"

namespace rezepta {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(Platform& platform) : platform_(platform) {}

    void setOwner(QWidget* owner) { owner_ = owner; }

    bool chooseFile(FileDialogForm form, PathBuffer& path) override;
    bool runSearchDialog(SearchSettings& settings) override;
    bool runSortDialog(SortDialogState& state) override;
    bool runPrintDialog(PrintDialogState& state) override;
    bool runExitDialog(std::uint16_t& saveSettings) override;
    void runInfoBox() override;

private:
    Platform& platform_;
    QPointer<QWidget> owner_;
};

}  // namespace rezepta
