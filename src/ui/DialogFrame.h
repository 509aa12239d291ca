#pragma once

// What the window manager is told about the frame of the program's modal
// dialogs.

class QWidget;

namespace rezepta {

// Tells an X11 window manager that `dialog` has a title bar and a fixed
// size, can be moved and, when `closable`, closed from its frame and its
// window menu — and offers no minimise or maximise function. Qt announces
// every function for a dialog without a close button; this replaces its
// motif hints. REQUIRES: the native window exists and is not yet mapped (the
// window manager reads the hints when it maps the window). Does nothing on
// other platforms.
void announceDialogFrame(QWidget& dialog, bool closable);

}  // namespace rezepta
