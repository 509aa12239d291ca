/*
 * Follows a key press from the application-wide ShortcutFilter to the command it stands for, and
 * on through CommandRouter to the window that handles it. The first tests compare the shortcut
 * table with a full list of keys, then send those keys and others to a real main window while a
 * recorder notes the routed commands and the presses that still reached a widget. Further tests
 * open modal dialogs and message boxes, during which no command may be routed. The router tests
 * use a second window beside the main one: the active window is asked first, and what it declines
 * goes to the main window.
 */
#include "ui/Shortcuts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>
#include <vector>

#include "MainWindowFixture.h"
#include "base/Messages.h"
#include "manual/ManualText.h"
#include "ui/CommandRouter.h"
#include "ui/ManualController.h"
#include "ui/QtPlatform.h"

namespace rezepta::test {
namespace {

// One key with its modifiers, the command expected from it and the name of its test. Several keys
// may share a command: Ctrl+Enter, Alt+O and Alt+0 all stand for 15.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;
    const char* name;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// Every key of the accelerator table with its command.
const std::vector<KeyCase> kTableKeys{
    {Qt::Key_U, kCtrl, 5, "CtrlU"},
    {Qt::Key_Up, kCtrl, 6, "CtrlUp"},
    {Qt::Key_Down, kCtrl, 7, "CtrlDown"},
    {Qt::Key_Tab, kNone, 9, "Tab"},
    {Qt::Key_Return, kNone, 13, "Enter"},
    {Qt::Key_Return, kShift, 14, "ShiftEnter"},
    {Qt::Key_Return, kCtrl, 15, "CtrlEnter"},
    {Qt::Key_O, kAlt, 15, "AltO"},
    {Qt::Key_0, kAlt, 15, "Alt0"},
    {Qt::Key_Escape, kNone, 27, "Escape"},
    {Qt::Key_L, kAlt, 100, "AltL"},
    {Qt::Key_P, kAlt, 110, "AltP"},
    {Qt::Key_D, kAlt, 120, "AltD"},
    {Qt::Key_A, kAlt, 130, "AltA"},
    {Qt::Key_I, kAlt, 140, "AltI"},
    {Qt::Key_I, kCtrl, 140, "CtrlI"},
    {Qt::Key_E, kAlt, 150, "AltE"},
    {Qt::Key_1, kAlt, 200, "Alt1"},
    {Qt::Key_2, kAlt, 210, "Alt2"},
    {Qt::Key_3, kAlt, 220, "Alt3"},
    {Qt::Key_4, kAlt, 230, "Alt4"},
    {Qt::Key_5, kAlt, 240, "Alt5"},
    {Qt::Key_6, kAlt, 250, "Alt6"},
    {Qt::Key_Up, kNone, 300, "Up"},
    {Qt::Key_Up, kAlt, 300, "AltUp"},
    {Qt::Key_Up, kShift, 305, "ShiftUp"},
    {Qt::Key_Down, kNone, 310, "Down"},
    {Qt::Key_Down, kAlt, 310, "AltDown"},
    {Qt::Key_Down, kShift, 315, "ShiftDown"},
    {Qt::Key_PageUp, kNone, 320, "PageUp"},
    {Qt::Key_PageUp, kShift, 320, "ShiftPageUp"},
    {Qt::Key_PageUp, kAlt, 320, "AltPageUp"},
    {Qt::Key_PageDown, kNone, 330, "PageDown"},
    {Qt::Key_PageDown, kShift, 330, "ShiftPageDown"},
    {Qt::Key_PageDown, kAlt, 330, "AltPageDown"},
    {Qt::Key_Home, kAlt, 340, "AltHome"},
    {Qt::Key_End, kAlt, 350, "AltEnd"},
    {Qt::Key_Delete, kAlt, 370, "AltDelete"},
    {Qt::Key_X, kAlt, 370, "AltX"},
    {Qt::Key_Insert, kAlt, 375, "AltInsert"},
    {Qt::Key_S, kAlt, 380, "AltS"},
    {Qt::Key_B, kAlt, 390, "AltB"},
    {Qt::Key_F1, kNone, 400, "F1"},
    {Qt::Key_F2, kNone, 410, "F2"},
    {Qt::Key_F3, kNone, 420, "F3"},
    {Qt::Key_F4, kNone, 430, "F4"},
    {Qt::Key_F5, kNone, 440, "F5"},
    {Qt::Key_F6, kNone, 450, "F6"},
    {Qt::Key_F1, kShift, 600, "ShiftF1"},
    {Qt::Key_F2, kShift, 610, "ShiftF2"},
    {Qt::Key_F3, kShift, 620, "ShiftF3"},
    {Qt::Key_F4, kShift, 630, "ShiftF4"},
    {Qt::Key_F5, kShift, 640, "ShiftF5"},
    {Qt::Key_F6, kShift, 650, "ShiftF6"},
};

// GoogleTest builds the test's name from this, so the names have to be unique within a list and
// made of letters and digits.
std::string keyName(const testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

TEST(ShortcutTable, HoldsEveryKeyOnceWithItsCommand) {
    // The key and its modifiers together identify an entry. Up alone, with Shift and with Ctrl are
    // three entries, whereas the same pair twice would make the command depend on the order of the
    // search.
    std::set<std::pair<int, int>> seen;
    for (const Shortcut& s : kShortcuts) {
        EXPECT_TRUE(seen.insert({s.key, static_cast<int>(s.modifiers)}).second)
            << "key " << s.key << " with modifiers " << s.modifiers << " occurs twice";
    }
    // Equal sizes close the gap in the search below, which proves just that the expected keys are
    // present. A surplus entry in the shortcut table would otherwise go unnoticed.
    ASSERT_EQ(kShortcuts.size(), kTableKeys.size());
    for (const KeyCase& k : kTableKeys) {
        EXPECT_TRUE(std::any_of(kShortcuts.begin(), kShortcuts.end(),
                                [&](const Shortcut& s) {
                                    return s.key == k.key && s.modifiers == k.modifiers &&
                                           s.command == k.command;
                                }))
            << k.name << " is not in the table as command " << k.command;
    }
}

// Remembers what reached it: the commands the filter routed, and the key
// presses that the watched widgets received.
class KeyRecorder : public QObject {
public:
    std::vector<int> commands;
    // Receiver and key code in the order of arrival. The receiver is stored because an edit line
    // and its window can be watched at the same time.
    std::vector<std::pair<QObject*, int>> keysReceived;

    // Records the key presses of `widget` apart from the modifier keys.
    void watch(QWidget* widget) { widget->installEventFilter(this); }

    // Picks the keys of one receiver and keeps their order, so a test can ask for exactly one
    // arrival.
    std::vector<int> keysOf(QObject* widget) const {
        std::vector<int> keys;
        for (const auto& [receiver, key] : keysReceived) {
            if (receiver == widget) {
                keys.push_back(key);
            }
        }
        return keys;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // A key click with modifiers also brings presses of the modifier keys themselves. They
            // are left out, so that an empty record means that the actual key did not arrive.
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) {
                keysReceived.emplace_back(watched, key);
            }
        }
        // Lets the event go on to the widget: the recorder listens and must not change what the
        // key does there. Qt calls the application's filters before those of a single object, so a
        // key that ShortcutFilter takes away never gets here.
        return false;
    }
};

// A main window with records, the filter installed on the application and a
// route that only records.
class ShortcutRouteTest : public testing::Test {
protected:
    void SetUp() override {
        f.addRecords(3);
        qApp->installEventFilter(&filter);
        // Keys delivered through the native window go to the widget with the focus, which needs an
        // active window.
        ASSERT_TRUE(f.activate());
        line = qobject_cast<QLineEdit*>(f.window.control(220));
        recorder.watch(line);
        recorder.watch(&f.window);
    }
    // The application lives on after the test, while the filter and the recorder its route writes
    // to are members of this fixture.
    void TearDown() override { qApp->removeEventFilter(&filter); }

    // Clears both records, runs `send` and returns the commands that it caused. keysReceived keeps
    // its contents until the next call, so a test can look there for keys that got past the
    // filter.
    std::vector<int> routed(std::function<void()> send) {
        recorder.commands.clear();
        recorder.keysReceived.clear();
        send();
        return recorder.commands;
    }

    MainWindowFixture f;
    KeyRecorder recorder;
    // Declared after recorder, which its route writes to, and therefore destroyed before it.
    ShortcutFilter filter{[this](int command) { recorder.commands.push_back(command); }};
    QLineEdit* line = nullptr;
};

class TableKeyTest : public ShortcutRouteTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(TableKeyTest, ReachesItsCommandFromAnEditLineAndFromTheWindow) {
    const KeyCase& k = GetParam();
    // The whole list is compared, not just its last entry, so a key that triggers its command
    // twice fails too.
    const std::vector<int> once{k.command};

    line->setFocus();
    ASSERT_EQ(f.window.focusedLine(), 3);
    // Sends the key straight to the widget. The click further down goes through the window handle
    // instead, which is the way of a real key and includes Qt's own shortcut handling.
    EXPECT_EQ(routed([&] { QTest::keyClick(line, k.key, k.modifiers); }), once)
        << "sent to the focused edit line";
    EXPECT_TRUE(recorder.keysReceived.empty()) << "the edit line saw the key";
    // The text is looked at as well, since a key such as Alt+L or Delete must not edit the line
    // while it runs its command.
    EXPECT_EQ(line->text(), QStringLiteral("Zeile 3"));

    EXPECT_EQ(routed([&] { QTest::keyClick(f.window.windowHandle(), k.key, k.modifiers); }), once)
        << "delivered through the window to the focused edit line";
    EXPECT_TRUE(recorder.keysReceived.empty()) << "the edit line saw the key";
    EXPECT_EQ(line->text(), QStringLiteral("Zeile 3"));

    // Takes the focus from the edit lines; focusedLine() answers 0 when none has it. The keys must
    // work from here in the same two ways.
    f.window.setFocus();
    ASSERT_EQ(f.window.focusedLine(), 0);
    EXPECT_EQ(routed([&] { QTest::keyClick(&f.window, k.key, k.modifiers); }), once)
        << "sent to the window without a focused edit line";
    EXPECT_EQ(routed([&] { QTest::keyClick(f.window.windowHandle(), k.key, k.modifiers); }), once)
        << "delivered through the window without a focused edit line";
    EXPECT_TRUE(recorder.keysReceived.empty()) << "the window saw the key";
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, TableKeyTest, testing::ValuesIn(kTableKeys), keyName);

// The keypad's Enter is Enter; with the keypad flag the other keys keep
// their command, except the keypad's 0.
const std::vector<KeyCase> kKeypadKeys{
    {Qt::Key_Enter, Qt::KeypadModifier, 13, "Enter"},
    {Qt::Key_Enter, Qt::KeypadModifier | kShift, 14, "ShiftEnter"},
    {Qt::Key_Enter, Qt::KeypadModifier | kCtrl, 15, "CtrlEnter"},
    {Qt::Key_Up, Qt::KeypadModifier, 300, "Up"},
    {Qt::Key_PageDown, Qt::KeypadModifier | kShift, 330, "ShiftPageDown"},
};

class KeypadKeyTest : public ShortcutRouteTest, public testing::WithParamInterface<KeyCase> {};

// Goes through the window handle as a real key would. The keypad flag has to be ignored in the
// comparison with the table: Up with the flag is still command 300.
TEST_P(KeypadKeyTest, ReachesTheCommandOfItsMainKey) {
    line->setFocus();
    EXPECT_EQ(routed([&] {
                  QTest::keyClick(f.window.windowHandle(), GetParam().key, GetParam().modifiers);
              }),
              std::vector<int>{GetParam().command});
}

INSTANTIATE_TEST_SUITE_P(Keypad, KeypadKeyTest, testing::ValuesIn(kKeypadKeys), keyName);

// A key that is no command and what it does to the text. Modifiers have to match exactly: Alt+L is
// command 100, but Ctrl+Alt+L types an "l".
struct TypingCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Null leaves the text unchecked; the test then asks merely that the key arrives.
    const char* typed;  // what the edit line shows after "Zeile 3"
    const char* name;
};

// Keys outside the table: they reach the edit line as the user's typing.
const std::vector<TypingCase> kOtherKeys{
    {Qt::Key_K, kNone, "Zeile 3k", "Letter"},
    {Qt::Key_7, kNone, "Zeile 37", "Digit"},
    {Qt::Key_L, kCtrl | kAlt, "Zeile 3l", "CtrlAltL"},
    {Qt::Key_0, kAlt | Qt::KeypadModifier, nullptr, "AltKeypad0"},
    {Qt::Key_Backtab, kShift, "Zeile 3", "ShiftTab"},
    {Qt::Key_Backspace, kNone, "Zeile ", "Backspace"},
    {Qt::Key_Home, kNone, "Zeile 3", "Home"},
    {Qt::Key_F7, kNone, "Zeile 3", "F7"},
    {Qt::Key_F2, kCtrl, "Zeile 3", "CtrlF2"},
    {Qt::Key_U, kCtrl | kShift, "Zeile 3", "CtrlShiftU"},
    {Qt::Key_7, kAlt, nullptr, "Alt7"},
    {Qt::Key_Return, kAlt, "Zeile 3", "AltEnter"},
};

class OtherKeyTest : public ShortcutRouteTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(OtherKeyTest, ReachesTheEditLine) {
    const TypingCase& k = GetParam();
    line->setFocus();
    // The expected texts start from a cursor behind "Zeile 3", with nothing selected: "k" makes
    // "Zeile 3k" and Backspace takes away the 3.
    line->end(false);
    EXPECT_TRUE(routed([&] { QTest::keyClick(line, k.key, k.modifiers); }).empty());
    // Exactly one arrival: the filter must neither swallow the key nor pass it on twice.
    EXPECT_EQ(recorder.keysOf(line), std::vector<int>{k.key});
    if (k.typed != nullptr) {
        EXPECT_EQ(line->text(), QString::fromLatin1(k.typed));
    }
}

INSTANTIATE_TEST_SUITE_P(NotInTheTable, OtherKeyTest, testing::ValuesIn(kOtherKeys),
                         [](const testing::TestParamInfo<TypingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ShortcutRouteTest, AltOIsTheCommandNotTheButtonsMnemonic) {
    // Counts clicks on button 360, whose mnemonic competes with the shortcut for the same key.
    int newRecordClicks = 0;
    QObject::connect(qobject_cast<QPushButton*>(f.window.control(360)), &QPushButton::clicked,
                     [&] { ++newRecordClicks; });
    line->setFocus();
    EXPECT_EQ(routed([&] { QTest::keyClick(f.window.windowHandle(), Qt::Key_O, kAlt); }),
              std::vector<int>{15});
    // A button set off by its mnemonic emits clicked about a tenth of a second later, when its
    // animated press ends. Without the wait the count would be 0 in either case.
    QTest::qWait(200);
    EXPECT_EQ(newRecordClicks, 0);
    EXPECT_EQ(f.window.focusedLine(), 3);
}

// Runs `act` on the modal widget once the event loop of `exec` is running.
void whileModal(std::function<void(QWidget*)> act) {
    // exec() blocks its caller, so the action is queued before it and runs from inside its event
    // loop. `act` is copied because this function has returned by then; whatever it captures by
    // reference must live until the dialog closes.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

TEST_F(ShortcutRouteTest, NoCommandWhileAModalDialogIsOpen) {
    QDialog dialog(&f.window);
    auto* edit = new QLineEdit(&dialog);
    recorder.watch(edit);
    whileModal([&](QWidget* modal) {
        edit->setFocus();
        for (const KeyCase& k : kTableKeys) {
            // Escape would reject the dialog and end the loop before the other keys are sent.
            // Return is kept out as another key that a dialog acts on itself.
            if (k.key != Qt::Key_Escape && k.key != Qt::Key_Return) {
                QTest::keyClick(modal->windowHandle(), k.key, k.modifiers);
            }
        }
        // One key is also sent to the edit line directly, in addition to those that come through
        // the window.
        QTest::keyClick(edit, Qt::Key_L, kAlt);
        modal->close();
    });
    EXPECT_TRUE(routed([&] { dialog.exec(); }).empty());
    // Shows that the keys were really delivered in the dialog; an empty list of commands would
    // prove nothing if they had been lost on the way.
    EXPECT_FALSE(recorder.keysOf(edit).empty());

    // The block must end with the dialog: the same Alt+L is a command again.
    EXPECT_EQ(routed([&] { QTest::keyClick(f.window.windowHandle(), Qt::Key_L, kAlt); }),
              std::vector<int>{100});
}

TEST_F(ShortcutRouteTest, NoCommandWhileAMessageBoxIsOpen) {
    QtPlatform platform;
    platform.setOwner(&f.window);
    whileModal([](QWidget* box) {
        QTest::keyClick(box->windowHandle(), Qt::Key_L, kAlt);
        QTest::keyClick(box->windowHandle(), Qt::Key_I, kCtrl);
        QTest::keyClick(box->windowHandle(), Qt::Key_F2);
        // Return presses the default button OK after three keys that would be commands in the main
        // window.
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    // Should Enter not reach the box, it is cancelled after a while.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // Closing the box makes its answer differ from Ok, so the test fails instead of hanging. The
    // timer is local and goes with the test, so it does not fire once the box has been answered.
    QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::activeModalWidget()->close(); });
    giveUp.start(3000);
    // Starts as the answer that is not expected, so Ok can come from the box alone.
    MessageResult answer = MessageResult::Cancel;
    EXPECT_TRUE(routed([&] {
                    answer = platform.messageBox("Text", "..Titel..", kExclamationOkCancel);
                }).empty());
    EXPECT_EQ(answer, MessageResult::Ok);
}

// A box has the buttons its style names, and Escape answers with the last.
TEST(QtPlatformBoxTest, HasTheButtonsOfItsStyle) {
    const struct {
        MessageStyle style;
        QStringList buttons;
        MessageResult onEscape;
    } cases[] = {
        {kInformationStyle, {"OK"}, MessageResult::Ok},
        {kExclamationOkCancelStyle, {"OK", "Abbrechen"}, MessageResult::Cancel},
        {kQuestionYesNoStyle, {"&Ja", "&Nein"}, MessageResult::No},
        {kQuestionYesNoCancelStyle, {"&Ja", "&Nein", "Abbrechen"}, MessageResult::Cancel},
    };
    QtPlatform platform;
    for (const auto& c : cases) {
        QStringList shown;
        whileModal([&shown](QWidget* box) {
            // The cast relies on the platform showing its message as a QMessageBox.
            for (const QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons()) {
                shown.push_back(button->text());
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(platform.messageBox("Text", "..Titel..", c.style), c.onEscape);
        // The order of the buttons depends on the desktop's style, so both lists are sorted and
        // compared as sets of captions.
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

// Without an X server (offscreen, Wayland) the busy cursor comes and goes and
// no abort key is ever down.
TEST(QtPlatformKeysTest, WithoutX11NoAbortKeyIsDown) {
    QtPlatform platform;
    platform.setCursor(CursorShape::Busy);
    EXPECT_FALSE(platform.isDown(AbortKey::Escape));
    EXPECT_FALSE(platform.isDown(AbortKey::Space));
    EXPECT_FALSE(platform.isDown(AbortKey::RightMouseButton));
    platform.setCursor(CursorShape::Arrow);
    // The arrow has to take the busy cursor off Qt's stack of override cursors. Putting an arrow
    // on top would look the same but leave an override behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ------------------------------------------------------------- the router

// A second top-level window that handles the commands 9 and 300 itself.
class StubLister : public QWidget {
public:
    StubLister() : QWidget(nullptr, Qt::Window) { resize(200, 100); }
    bool handleCommand(int id) {
        // Answering false for other ids tells the router to offer the command elsewhere.
        if (id != 9 && id != 300) {
            return false;
        }
        handled.push_back(id);
        return true;
    }
    std::vector<int> handled;
};

class CommandRouterTest : public testing::Test {
protected:
    void SetUp() override {
        // The window is passed as a function, asked at each command, because it may be deleted in
        // between; QPointer then yields null. The handler uses lister without a check, so it may
        // run only while that function returns a window.
        router.addWindow([this] { return lister.data(); },
                         [this](int id) { return lister->handleCommand(id); });
        qApp->installEventFilter(&filter);
        f.addRecords(3);
        ASSERT_TRUE(f.activate());
        lister->show();
    }
    void TearDown() override {
        qApp->removeEventFilter(&filter);
        // A test may have deleted the lister already. The QPointer is null then, and deleting null
        // does nothing.
        delete lister.data();
    }

    bool activate(QWidget* window) {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // Sends the key through the window handle, so it takes the same way as a key from the
    // keyboard.
    void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = kNone) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    MainWindowFixture f;
    QPointer<StubLister> lister = new StubLister;
    std::vector<int> main;
    // Stands in for the main window and accepts whatever it is offered, so `main` lists the
    // commands that the other window did not take.
    CommandRouter router{[this](int id) {
        main.push_back(id);
        return true;
    }};
    // Comes after router, which it calls, and so is destroyed first.
    ShortcutFilter filter{[this](int command) { router.route(command); }};
};

TEST_F(CommandRouterTest, TheActiveWindowGetsTheCommandsItHandles) {
    ASSERT_TRUE(activate(lister));
    press(lister, Qt::Key_Tab);
    press(lister, Qt::Key_Up);
    press(lister, Qt::Key_F2);
    press(lister, Qt::Key_L, kAlt);
    press(lister, Qt::Key_Down);
    // Tab and Up are the commands 9 and 300 and stay with the lister. F2, Alt+L and Down become
    // 410, 100 and 310, which it declines, so they end up in `main` in the order they were
    // pressed.
    EXPECT_EQ(lister->handled, (std::vector<int>{9, 300}));
    EXPECT_EQ(main, (std::vector<int>{410, 100, 310}));
}

TEST_F(CommandRouterTest, AnInactiveOrClosedWindowGetsNone) {
    ASSERT_TRUE(activate(&f.window));
    press(&f.window, Qt::Key_Tab);
    press(&f.window, Qt::Key_Up);
    // Being visible is not enough: the lister could handle both keys but is not the active window.
    EXPECT_TRUE(lister->handled.empty());
    EXPECT_EQ(main, (std::vector<int>{9, 300}));

    ASSERT_TRUE(activate(lister));
    // Deleted while it is the active window, which is the hard case: the router still holds its
    // two functions and must not call the handler any more.
    delete lister.data();
    ASSERT_TRUE(activate(&f.window));
    press(&f.window, Qt::Key_Tab);
    EXPECT_EQ(main, (std::vector<int>{9, 300, 9}));
    EXPECT_TRUE(router.route(300));
    EXPECT_EQ(main.back(), 300);
}

TEST_F(CommandRouterTest, AnswersWhetherAnyoneHandledTheCommand) {
    // A second router whose main handler refuses everything. It is called directly, without a key
    // press, so the fixture's own filter and router take no part.
    CommandRouter declining([](int) { return false; });
    declining.addWindow([this] { return lister.data(); },
                        [this](int id) { return lister->handleCommand(id); });
    ASSERT_TRUE(activate(lister));
    EXPECT_TRUE(declining.route(9));
    // The lister declines 410 and so does the main handler; the answer is false only after both
    // have been asked.
    EXPECT_FALSE(declining.route(410));
    EXPECT_EQ(lister->handled, std::vector<int>{9});
}

TEST(CommandRouterWithTheMainWindow, CommandsOfTheOtherWindowStillReachTheMainWindow) {
    MainWindowFixture f;
    ASSERT_TRUE(f.activate());
    StubLister lister;
    // Here the real command handler of the main window is behind the router, so the effect can be
    // read from the record store.
    CommandRouter router([&f](int id) { return f.window.commands().runCommand(id); });
    router.addWindow([&lister] { return &lister; },
                     [&lister](int id) { return lister.handleCommand(id); });
    ShortcutFilter filter([&router](int command) { router.route(command); });
    qApp->installEventFilter(&filter);
    lister.show();
    lister.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lister));
    QTest::keyClick(lister.windowHandle(), Qt::Key_F2);
    QTest::keyClick(lister.windowHandle(), Qt::Key_Up);
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(f.store().currentCategory(), 2);
    // Up went to the active lister alone, while F2 passed it by and made category 2 current.
    EXPECT_EQ(lister.handled, std::vector<int>{300});
}

// The manual's lister as the program wires it: it scrolls while it has the
// focus, and the main window's keys still reach the main window.
TEST(CommandRouterWithTheManual, TheListerScrollsAndF2SwitchesTheMainWindowsCategory) {
    MainWindowFixture f;
    ManualController manual(f.platform);
    CommandRouter router([&f](int id) { return f.window.commands().runCommand(id); });
    // The lister is fetched from the controller at each command, as it exists only once the manual
    // has been shown.
    router.addWindow([&manual] { return static_cast<QWidget*>(manual.lister()); },
                     [&manual](int id) { return manual.handleCommand(id); });
    ShortcutFilter filter([&router](int command) { router.route(command); });
    qApp->installEventFilter(&filter);
    ASSERT_TRUE(f.activate());
    // Has to be announced before showManual(), which brings up this message about the keys.
    f.platform.expectMessage(std::string(kManualKeysText), std::string(kManualKeysCaption),
                             kInfoOk);
    manual.showManual();
    ASSERT_NE(manual.lister(), nullptr);
    QWidget* lister = manual.lister();
    lister->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(lister));

    QTest::keyClick(lister->windowHandle(), Qt::Key_Down);
    QTest::keyClick(lister->windowHandle(), Qt::Key_PageDown);
    QTest::keyClick(lister->windowHandle(), Qt::Key_F2);
    // Down moves the top row by 1 and PageDown by kPageStep, counted from the first row, 0. F2
    // must not scroll, so it adds nothing to the sum.
    EXPECT_EQ(manual.lister()->scroll().topRow(), 1 + ManualScroll::kPageStep);
    EXPECT_EQ(f.store().currentCategory(), 2);

    // Escape is command 27 of the table and reaches the manual through the router, which closes
    // it.
    QTest::keyClick(lister->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(manual.isOpen());
    qApp->removeEventFilter(&filter);
}

}  // namespace
}  // namespace rezepta::test
