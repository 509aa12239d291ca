#pragma once

// The file selection dialog in its two forms, open (template FILEOPEN) and
// save (FILESAVE): a name field, the files that match the current mask, the
// directories to move through, and two buttons. Its rules are FileSelection's;
// this is the view.

#include <QWidget>
#include <string>
#include <string_view>

#include "app/Dialogs.h"
#include "app/FileSelection.h"
#include "base/Platform.h"
#include "ui/DialogTemplate.h"

class QLabel;
class QListWidget;

namespace rezepta {

class AnsiLineEdit;

class FileDialog : public TemplateDialog {
public:
    // Lists `mask` (or "*.*" when it cannot be listed) with the focus in the
    // name field. Beeps and directory moves go through `platform`.
    FileDialog(QWidget* owner, Platform& platform, FileDialogForm form, std::string_view mask);

    // The chosen file once the dialog has ended with result 1.
    const std::string& chosenPath() const { return selection_.chosenPath(); }

protected:
    void confirm() override;

private:
    void apply(const FileSelection::Update& update);
    void showLists();

    FileSelection selection_;
    AnsiLineEdit* name_;
    QLabel* directory_;
    QListWidget* files_;
    QListWidget* directories_;
};

// Runs the dialog modally over `owner` on the mask in `path`. True when a
// file was chosen; `path` then holds its absolute path. False leaves `path`
// as it was.
bool runFileDialog(QWidget* owner, Platform& platform, FileDialogForm form, PathBuffer& path);

}  // namespace rezepta
