#pragma once

// A main window over the strict doubles for the widget tests, with helpers to
// fill its store, to make it the active window and to read its drawing.

#include <QImage>
#include <QRgb>
#include <string>

#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "ui/MainWindow.h"

namespace rezepta::test {

inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kDarkGrey = 0xFF808080;
inline constexpr QRgb kLightGrey = 0xFFC0C0C0;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// "dark grey", "#123456" …, for failure output.
std::string colourName(QRgb colour);

struct MainWindowFixture {
    ScriptedPlatform platform;
    ScriptedDialogs dialogs;
    MainWindow window{platform, dialogs, {}};

    RecordStore& store() { return window.workspace().store; }
    // Appends `n` records to the whole set ("Rezept <i>" in line 1, "Zeile
    // <n>" in the others) and shows the current record.
    void addRecords(int n);
    // Shows the window and waits until it is the active window; false when it
    // did not become active.
    bool activate();
    // Paints the window and returns its own drawing.
    QImage paint();
};

}  // namespace rezepta::test
