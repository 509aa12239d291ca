/*
 * Shows a file selection and passes the user's actions on to it. Each click, double click or
 * confirmation calls a method of selection_, and the update it returns goes through apply(), which
 * alone carries it over to the widgets. The lists are filled in the order selection_ holds them,
 * because their row numbers go back to it as indexes. runFileDialog() wraps this in one modal
 * call.
 */
#include "ui/FileDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <array>

#include "base/CommandIds.h"
#include "resources/Resources.h"
#include "ui/AnsiLineEdit.h"
#include "ui/AnsiText.h"

namespace rezepta {

namespace {

constexpr int kNameLimit = 79;

// The two forms differ in the confirm button's text and the icon's id and place.
constexpr std::array<ControlTemplate, 11> fileControls(std::string_view confirmText, int iconId,
                                                       int iconX) {
    // Order matters: each mnemonic label stands right before the control it leads to. The 0 before
    // kNameLimit is the style, which must be given to reach the limit.
    return {{
        {kNoId, ControlKind::StaticLeft, "Datei&name:", 7, 9, 36, 10},
        {fileDialog::kName, ControlKind::EditLine, "", 49, 7, 98, 12, 0, kNameLimit},
        {kNoId, ControlKind::StaticLeft, "Verzeichnis:", 7, 21, 40, 10},
        {fileDialog::kDirectory, ControlKind::StaticLeft, "", 49, 21, 98, 10},
        {kNoId, ControlKind::StaticLeft, "&Dateien:", 7, 34, 64, 9},
        {fileDialog::kFiles, ControlKind::ListBox, "", 7, 45, 64, 82},
        {kNoId, ControlKind::StaticLeft, "&Verzeichnisse:", 82, 34, 64, 9},
        {fileDialog::kDirectories, ControlKind::ListBox, "", 82, 45, 64, 82},
        {dialog::kOk, ControlKind::DefaultPushButton, confirmText, 153, 6, 50, 14},
        {dialog::kCancel, ControlKind::PushButton, "&Abbrechen", 153, 24, 50, 14},
        {iconId, ControlKind::Icon, kDecorativeIconResource, iconX, 70, 18, 20},
    }};
}

// The templates hold only a span over these arrays, so the arrays need static storage.
constexpr auto kOpenControls = fileControls("&Laden", fileDialog::kOpenIcon, 169);
constexpr auto kSaveControls = fileControls("&Speichern", fileDialog::kSaveIcon, 170);

constexpr DialogTemplate kOpenDialog{"FILEOPEN", "Datei laden", 54,   42,
                                     209,        133,           true, kOpenControls};
constexpr DialogTemplate kSaveDialog{"FILESAVE", "Datei speichern als", 54, 42, 209, 133,
                                     true,       kSaveControls};

// Asks for the selection, not the current row, since a list can have a current row with nothing
// selected; -1 means none.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

const DialogTemplate& fileDialogTemplate(FileDialogForm form) {
    return form == FileDialogForm::Open ? kOpenDialog : kSaveDialog;
}

}  // namespace

// The base class has built the controls before the members are set, so control() can already find
// them.
FileDialog::FileDialog(QWidget* owner, Platform& platform, FileDialogForm form,
                       std::string_view mask)
    : TemplateDialog(fileDialogTemplate(form), owner),
      selection_(platform),
      name_(control<AnsiLineEdit>(fileDialog::kName)),
      directory_(control<QLabel>(fileDialog::kDirectory)),
      files_(control<QListWidget>(fileDialog::kFiles)),
      directories_(control<QListWidget>(fileDialog::kDirectories)) {
    // A long directory keeps its end in view on the one line it has.
    directory_->setWordWrap(false);

    auto* confirmButton = control<QPushButton>(dialog::kOk);
    connect(name_, &QLineEdit::textChanged, confirmButton,
            [confirmButton](const QString& text) { confirmButton->setEnabled(!text.isEmpty()); });
    // The signal also comes when a selection is cleared; the row is then -1 and nothing is passed
    // on.
    connect(files_, &QListWidget::itemSelectionChanged, this, [this] {
        if (const int row = selectedRow(files_); row >= 0) {
            apply(selection_.selectFile(static_cast<std::size_t>(row)));
        }
    });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // confirm() reads the name field, so the selection is applied before it is called.
        apply(selection_.selectFile(static_cast<std::size_t>(files_->row(item))));
        confirm();
    });
    connect(directories_, &QListWidget::itemSelectionChanged, this, [this] {
        if (const int row = selectedRow(directories_); row >= 0) {
            apply(selection_.selectDirectory(static_cast<std::size_t>(row)));
        }
    });
    connect(directories_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        apply(selection_.openDirectory(static_cast<std::size_t>(directories_->row(item))));
    });

    apply(selection_.start(mask));
    // textChanged stays silent if the field was empty and remains so, hence the button's first
    // state is set by hand.
    confirmButton->setEnabled(!name_->text().isEmpty());
}

void FileDialog::confirm() {
    const QString text = name_->text();
    // Text that fails this test stops here and does not reach toAnsi().
    if (!isAnsiText(text)) {
        apply(selection_.refuse());
        return;
    }
    // Enter in the directory list clicks the default button without moving the focus, so the flag
    // tells that case from a mnemonic, which focuses the button first.
    apply(selection_.confirm(toAnsi(text), focusWidget() == directories_));
}

// The steps run in a fixed order: lists, name, focus, and accept() last, so the widgets are up to
// date when the dialog ends.
void FileDialog::apply(const FileSelection::Update& update) {
    if (update.listed) {
        showLists();
    }
    if (update.showName) {
        name_->setAnsiText(selection_.nameText());
        name_->selectAll();
    }
    if (update.focusName) {
        name_->selectAll();
        name_->setFocus();
    }
    if (update.confirmed) {
        accept();
    }
}

void FileDialog::showLists() {
    // Clearing and filling can change the selection. Unblocked, those signals would call back into
    // selection_ while the lists are half filled.
    const QSignalBlocker blockFiles(files_);
    const QSignalBlocker blockDirectories(directories_);
    files_->clear();
    for (const std::string& name : selection_.files()) {
        files_->addItem(toQString(name));
    }
    directories_->clear();
    for (const std::string& name : selection_.directories()) {
        directories_->addItem(QStringLiteral("[") + toQString(name) + QStringLiteral("]"));
    }
    const QString directory = toQString(selection_.directoryText());
    // The constructor of the base class has already set the label's geometry, so its width, 98
    // units or 196 pixels, is valid even on the first call. The tool tip keeps the full text.
    directory_->setText(
        directory_->fontMetrics().elidedText(directory, Qt::ElideLeft, directory_->width()));
    directory_->setToolTip(directory);
}

bool runFileDialog(QWidget* owner, Platform& platform, FileDialogForm form, PathBuffer& path) {
    FileDialog dialog(owner, platform, form, path.view());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    path.assign(dialog.chosenPath());
    return true;
}

}  // namespace rezepta
