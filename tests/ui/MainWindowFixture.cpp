/*
 * Fills the store of the fixture's window with numbered records, activates the window and renders
 * it, so that tests can compare its canvas with expected colours.
 */
#include "MainWindowFixture.h"

#include <QTest>
#include <cstdio>

namespace rezepta::test {

std::string colourName(QRgb colour) {
    switch (colour) {
        case kBlack:
            return "black";
        case kDarkGrey:
            return "dark grey";
        case kLightGrey:
            return "light grey";
        case kWhite:
            return "white";
        default:
            break;
    }
    // Room for "#", six hex digits and the closing null; the mask drops the alpha byte.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
    return text;
}

void MainWindowFixture::addRecords(int n) {
    const RecordSet& whole = store().wholeSet();
    for (int i = 1; i <= n; ++i) {
        Record* r = store().appendNewRecord();
        // The count already includes the new record, so numbering goes on across calls.
        r->setLine(1, "Rezept " + std::to_string(whole.count()));
        for (int line = 2; line <= kLineCount; ++line) {
            r->setLine(line, "Zeile " + std::to_string(line));
        }
    }
    if (whole.current() == 0 && whole.count() > 0) {
        store().active().setCurrent(1);
    }
    store().showCurrentRecord();
}

bool MainWindowFixture::activate() {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QImage MainWindowFixture::paint() {
    // The grabbed pixmap is dropped: it is the rendering that brings the canvas up to date.
    window.grab();
    return window.canvas();
}

}  // namespace rezepta::test
