/*
 * Asks whether to end the program and reports the answer with the state of one check box. The
 * table below describes the dialog; runExitDialog() builds it on the stack, waits in exec() and
 * reads the check box while the widgets still exist.
 */
#include "ui/ExitDialog.h"

#include <QCheckBox>
#include <array>

#include "base/CommandIds.h"
#include "resources/Resources.h"

namespace rezepta {

namespace {

// No button here is a DefaultPushButton, so Enter on the check box falls back to kOk in
// TemplateDialog::keyPressEvent() and ends the program.
constexpr std::array kControls{
    ControlTemplate{dialog::kOk, ControlKind::PushButton, "&Beenden", 13, 49, 50, 14},
    ControlTemplate{dialog::kCancel, ControlKind::PushButton, "&Weiter", 78, 49, 50, 14},
    ControlTemplate{exitDialog::kSaveSettings, ControlKind::CheckBox, "&Einstellungen sichern", 41,
                    27, 79, 12},
    ControlTemplate{101, ControlKind::Icon, kProgramIconResource, 7, 22, 17, 17},
    ControlTemplate{102, ControlKind::StaticCentred,
                    "Haben Sie denn \374berhaupt schon Ihre MENUEKARTEI aktualisiert?", 22, 6, 114,
                    18},
};

constexpr DialogTemplate kExitDialog{"ENDE_BOX", "Programm beenden", 90, 91, 140, 71,
                                     true,       kControls};

}  // namespace

const DialogTemplate& exitDialogTemplate() {
    return kExitDialog;
}

bool runExitDialog(QWidget* owner, std::uint16_t& saveSettings) {
    TemplateDialog dialog(kExitDialog, owner);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    saveSettings = dialog.control<QCheckBox>(exitDialog::kSaveSettings)->isChecked() ? 1 : 0;
    return true;
}

}  // namespace rezepta
