#pragma once

// The entry point of the manual for the main window: command 130 (the button
// "&Anleitung" and Alt+A) calls showManual(), and the main window's command
// routing offers every command to handleCommand() first.
//
//     ManualController manual(platform);           // at start-up
//     ... on command 130:  manual.showManual();
//     ... on any command:  if (!manual.handleCommand(id)) { main window handles id }

#include <QColor>
#include <QPointer>

#include "base/Platform.h"
#include "ui/ManualLister.h"

namespace rezepta {

class ManualController {
public:
    // Reads the caption colour for the lister's frame once, from the
    // application's palette (its active highlight). REQUIRES: a QApplication
    // exists; `platform` outlives the controller.
    explicit ManualController(Platform& platform);
    // Closes an open lister.
    ~ManualController();
    ManualController(const ManualController&) = delete;
    ManualController& operator=(const ManualController&) = delete;

    // Opens the lister at its first row and then shows the message box with
    // its keys; when the lister is open already, restores it if minimised and
    // activates it, without the message box.
    void showManual();

    // When the lister is open and is the active window, runs the command if
    // it is one of the lister's own (9, 27, 300 … 350) and answers true.
    // Every other command, and every command while the lister is closed or
    // not active, answers false: it belongs to the main window.
    bool handleCommand(int id);

    // Whether a lister is open (a closed one counts as gone at once, before
    // its object is deleted).
    bool isOpen() const;
    // The open lister, or nullptr.
    ManualLister* lister() const { return isOpen() ? lister_.data() : nullptr; }

private:
    Platform& platform_;
    QColor captionColour_;
    QPointer<ManualLister> lister_;
};

}  // namespace rezepta
