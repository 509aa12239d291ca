/*
 * Keeps at most one open manual window and decides whether a command goes to it. The lister
 * deletes itself on closing, so it is held in a QPointer that then turns null, and isOpen() guards
 * each use.
 */
#include "ui/ManualController.h"

#include <QGuiApplication>
#include <QPalette>

#include "base/Messages.h"
#include "base/Require.h"
#include "manual/ManualText.h"

namespace rezepta {

ManualController::ManualController(Platform& platform)
    : platform_(platform),
      captionColour_(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight)) {
    REZEPTA_REQUIRE(QGuiApplication::instance() != nullptr);
}

ManualController::~ManualController() {
    // Deleting null is harmless, which covers a lister that was never opened or is already gone.
    delete lister_.data();
}

bool ManualController::isOpen() const {
    // A closed lister is hidden until its deferred deletion; a minimised one
    // is not hidden.
    return !lister_.isNull() && !lister_->isHidden();
}

void ManualController::showManual() {
    if (isOpen()) {
        lister_->showNormal();
        lister_->raise();
        lister_->activateWindow();
        return;
    }
    // A closed lister still awaiting deletion may be replaced here; it does not need this pointer
    // to be deleted.
    lister_ = new ManualLister(platform_, captionColour_);
    lister_->show();
    platform_.messageBox(kManualKeysText, kManualKeysCaption, kInformationStyle);
    // The lister may have been closed while the message box was up, so it is tested again.
    if (isOpen()) {
        lister_->raise();
        lister_->activateWindow();
    }
}

bool ManualController::handleCommand(int id) {
    if (!isOpen() || !lister_->isActiveWindow()) {
        return false;
    }
    return lister_->handleCommand(id);
}

}  // namespace rezepta
