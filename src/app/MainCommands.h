#pragma once

// What every button, accelerator command and mouse click of the main window
// does: the handlers by control id and by command id, the focus commands, the
// edit-line guard, the hit tests of the category strip and the set box, and
// the exit check.

#include "app/FieldEditing.h"
#include "app/Workspace.h"

#include <array>

namespace rezepta {

// What only the window itself can do.
class WindowActions {
public:
    virtual ~WindowActions() = default;
    // Opens the manual window, or brings it back when it is open.
    virtual void openManual() = 0;
    // Ends the program after a confirmed exit check (the check has run).
    virtual void quit() = 0;
};

class MainCommands {
public:
    MainCommands(Workspace& ws, WindowActions& window);

    // The handler of control `id`, as if its button had been clicked (and
    // the edit-line guard for the edit lines). False when there is none.
    bool runControl(int id);
    // The handler of command `id` from the accelerator table or the system
    // menu. False when the main window has none.
    bool runCommand(int id);

    // The edit-line guard: edit line n (1 … 10) reported something (took the
    // focus, or the user changed its text). While the active set is empty the
    // focus goes to the main window and the line is emptied again.
    void editLineNotified(int n);

    // A left click, and a left double click, at a client point.
    void click(int x, int y);
    void doubleClick(int x, int y);

    // Shows the exit dialog and does what the user chose; true when the
    // program may end (the data has been discarded then).
    bool exitCheck();

    // The category picture (1 … 6) at a client point of the strip, or 0.
    static int categoryAt(int x, int y);
    // Whether a client point lies in the set box.
    static bool inSetBox(int x, int y);

private:
    void switchToCategory(int n);
    void focusField(int f);

    Workspace& ws_;
    WindowActions& window_;
    FieldEditing editing_;
};

}  // namespace rezepta
