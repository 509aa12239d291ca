#include "ui/InfoDialog.h"

#include <QKeyEvent>
#include <array>

#include "base/CommandIds.h"
#include "resources/Resources.h"

namespace rezepta {

namespace {

constexpr std::array kControls{
    ControlTemplate{106, ControlKind::BlackFrame, "", 69, 12, 97, 16},
    ControlTemplate{102, ControlKind::StaticCentred, "\xBB Rezepta Version 1.2 \xAB", 73, 16, 89,
                    9},
    ControlTemplate{104, ControlKind::Icon, kProgramIconResource, 27, 12, 18, 18},
    ControlTemplate{105, ControlKind::Icon, kDecorativeIconResource, 190, 12, 18, 18},
    ControlTemplate{
        107, ControlKind::StaticCentred,
        "Die kinderleicht zu bedienende Kochrezept-Verwaltung f\xFCr alle Heim-, Hobby- und Gelegenheits-K\366che und K\366chinnen.",
        15, 38, 204, 17},
    ControlTemplate{114, ControlKind::Icon, kProgramIconResource, 190, 137, 18, 18},
    ControlTemplate{115, ControlKind::Icon, kDecorativeIconResource, 27, 137, 18, 18},
    ControlTemplate{dialog::kOk, ControlKind::PushButton, "ZT - find' ich gut !!!", 65, 137, 104,
                    18},
};

constexpr DialogTemplate kInfoBox{"INFO_BOX", "Wichtige Informationen", 41, 30, 234, 163, false,
                                  kControls};

// Escape closes the box when the key is let go, not when it goes down: the
// start-up load right after the box polls Escape as its abort key and would
// take a key still held from closing the box for an abort.
class InfoBox : public TemplateDialog {
public:
    explicit InfoBox(QWidget* owner) : TemplateDialog(kInfoBox, owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (isPlainEscape(event)) {
            escapeDown_ = true;
            event->accept();
            return;
        }
        TemplateDialog::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        if (isPlainEscape(event) && !event->isAutoRepeat() && escapeDown_) {
            reject();
            return;
        }
        TemplateDialog::keyReleaseEvent(event);
    }

private:
    static bool isPlainEscape(const QKeyEvent* event) {
        return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    }

    bool escapeDown_ = false;
};

}  // namespace

const DialogTemplate& infoBoxTemplate() {
    return kInfoBox;
}

void runInfoBox(QWidget* owner) {
    InfoBox dialog(owner);
    dialog.exec();
}

}  // namespace rezepta
