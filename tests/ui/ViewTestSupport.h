#pragma once

// Helpers of the tests of the search, sort and print dialogs: a control as
// the dialog's description gives it, the checks of a built control against
// it, and a way to act on a dialog while it runs modally.

#include <QAbstractButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "ui/DialogTemplate.h"

namespace rezepta::test {

enum class Kind {
    Button,
    DefaultButton,
    Edit,
    CheckBox,
    Radio,
    RadioTextLeft,
    GroupBox,
    LeftText,
    CentredText,
};

struct ExpectedControl {
    int id;  // kNoId: found by its text and place
    Kind kind;
    const char* text;  // UTF-8
    int x;             // dialog units
    int y;
    int width;
    int height;
};

// Adds the columns "id", "kind", "text" and "pixels" to the current test
// data and one row per control, named after its id and text.
void addControlRows(std::span<const ExpectedControl> controls);

// The control of a row: by id, or else the label or group box of that text
// and place; nullptr when there is none.
QWidget* findControl(const TemplateDialog& dialog, int id, const QString& text,
                     const QRect& pixels);

bool isKind(const QWidget* widget, Kind kind);
// The text a button, label, group box or edit line shows, mnemonic included.
QString shownText(const QWidget* widget);
// Empty when the widget's text, in its font, lies within the widget; else
// what it needs and what it has.
QString textShortfall(const QWidget* widget);

// Checks a built dialog against its description: its template name, caption,
// position over `owner` (in pixels from the owner's client area), size in
// pixels, its system menu, and that its controls are exactly those of
// `expected` that have an id.
void verifyDialog(const TemplateDialog& dialog, const QWidget& owner, const QString& name,
                  const QString& caption, QPoint position, QSize size,
                  std::span<const ExpectedControl> expected);
// Checks the control of the current data row of addControlRows: found, of
// its kind, at its place, with its text, and the text fits.
void verifyControlRow(const TemplateDialog& dialog);

// Adds the column "index" to the current test data and one row per id,
// named after the id, holding the id's index in `ids`.
void addIndexRows(std::span<const int> ids);

// Clicks control `id` of a dialog with the left mouse button.
void clickControl(TemplateDialog& dialog, int id);

// How a test ends a dialog: with button 1, with Enter while control `focus`
// has the focus, with button 2, with Escape or with the close entry.
enum class Ending { Confirm, EnterOn, Cancel, Escape, Close };
void endDialog(TemplateDialog& dialog, Ending ending, int focus = 0);
// Adds the columns "ending", "focus" and "confirmed" to the current test data
// with the rows every dialog shares: button 1, Enter on each control of
// `enterOn` (a name and an id each), button 2, Escape and the close entry.
void addEndingRows(const char* confirmName, const char* cancelName,
                   std::initializer_list<std::pair<const char*, int>> enterOn);

// Types `text` into `widget` key by key; a character that has no key of its
// own comes as a key event that carries only the character.
void typeText(QWidget* widget, const QString& text);

// What became of a dialog run by whenDialog.
struct DialogRun {
    bool shown = false;     // a template dialog was shown and acted on
    bool leftOpen = false;  // the act did not end it, so it was rejected
};

// Runs `act` on the application's modal template dialog as soon as it is
// shown; the test then starts the dialog. A dialog that `act` leaves open is
// rejected, so that a failed step cannot hang the test.
std::shared_ptr<const DialogRun> whenDialog(std::function<void(TemplateDialog&)> act);

// The words of a dialog's state that its check boxes and radio buttons stand
// for, one per id of `buttons`: `blank` has every word off, `turnOn(state, i)`
// sets word i, and `run(state)` runs the dialog on `state` and says whether
// it was confirmed.
template <typename State>
struct ButtonWords {
    std::span<const int> buttons;
    State blank;
    std::function<void(State&, int)> turnOn;
    std::function<bool(State&)> run;
};

// Opens the dialog with only word `index` on, so that a word shown in another
// button fails: exactly that button is checked. Ends the dialog with Escape.
template <typename State>
void verifyWordShowsInItsButton(const ButtonWords<State>& words, int index) {
    State state = words.blank;
    words.turnOn(state, index);
    std::vector<bool> checked(words.buttons.size());
    const auto run = whenDialog([&](TemplateDialog& d) {
        for (std::size_t i = 0; i < words.buttons.size(); ++i) {
            checked[i] = d.control<QAbstractButton>(words.buttons[i])->isChecked();
        }
        endDialog(d, Ending::Escape);
    });
    QVERIFY(!words.run(state));
    QVERIFY(run->shown && !run->leftOpen);
    for (std::size_t i = 0; i < words.buttons.size(); ++i) {
        QVERIFY2(checked[i] == (static_cast<int>(i) == index),
                 qPrintable(QString("button %1").arg(words.buttons[i])));
    }
}

// Clicks the button of word `index` in a dialog opened with every word off
// and confirms: the state has that word on and nothing else changed.
template <typename State>
void verifyButtonGoesIntoItsWord(const ButtonWords<State>& words, int index) {
    State state = words.blank;
    const auto run = whenDialog([&](TemplateDialog& d) {
        clickControl(d, words.buttons[index]);
        endDialog(d, Ending::Confirm);
    });
    QVERIFY(words.run(state));
    QVERIFY(run->shown && !run->leftOpen);
    State expected = words.blank;
    words.turnOn(expected, index);
    QVERIFY(state == expected);
}

}  // namespace rezepta::test
