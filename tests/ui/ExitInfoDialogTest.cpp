/*
 * Opens the exit dialog and the info box through QtDialogs in their real modal loops and checks
 * what each way of ending them leaves behind. The opening call blocks, so each test first hands
 * whenModal a callback and then makes the call. The callback works on the dialog from inside its
 * loop and must end it, or the test would not get control back. Results are checked after the call
 * returns, and a `shown` flag proves that the callback met the expected dialog.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "DialogTestSupport.h"
#include "ui/DialogTemplate.h"
#include "ui/QtDialogs.h"

namespace rezepta {

namespace {

// Gives null when the modal widget is some other kind of dialog, so callers check it before use.
TemplateDialog* templateDialog(QWidget* dialog) {
    return dynamic_cast<TemplateDialog*>(dialog);
}

enum class Action {
    Beenden,
    Weiter,
    Escape,
    EnterOnCheckBox,
    EnterOnBeenden,
    EnterOnWeiter,
    MnemonicThenEnter,
    Close
};

// Meant for the exit dialog: 1 is Beenden, 2 is Weiter and 100 is the check box. The Enter actions
// set the focus first, since the focus decides what Enter presses.
void perform(TemplateDialog& dialog, Action action) {
    switch (action) {
        case Action::Beenden:
            QTest::mouseClick(dialog.control(1), Qt::LeftButton);
            break;
        case Action::Weiter:
            QTest::mouseClick(dialog.control(2), Qt::LeftButton);
            break;
        case Action::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Action::EnterOnCheckBox:
            dialog.control(100)->setFocus();
            test::pressEnter(&dialog);
            break;
        case Action::EnterOnBeenden:
            dialog.control(1)->setFocus();
            test::pressEnter(&dialog);
            break;
        case Action::EnterOnWeiter:
            dialog.control(2)->setFocus();
            test::pressEnter(&dialog);
            break;
        case Action::MnemonicThenEnter:
            // Both keys go to the window, so Qt routes them as it does real input. Qt's own
            // mnemonic handling clicks a button only after a short animation; here the tick must
            // be in place when Enter follows at once.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_E, Qt::AltModifier);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            break;
        case Action::Close:
            dialog.close();
            break;
    }
}

}  // namespace

class ExitInfoDialogTest : public QObject {
    Q_OBJECT

private:
    // Must stay above dialogs_, which is built from it: members are initialised in the order of
    // declaration.
    test::BeepingPlatform platform_;
    QtDialogs dialogs_{platform_};

private slots:
    void theExitDialogEndsAsChosen_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("word");
        // Neither 0 nor 1, so a word that the dialog wrote to cannot be mistaken for one it left
        // alone.
        constexpr int kUntouched = 7;
        QTest::newRow("Beenden, ticked") << int(Action::Beenden) << true << true << 1;
        QTest::newRow("Beenden, unticked") << int(Action::Beenden) << false << true << 0;
        QTest::newRow("Enter on the check box")
            << int(Action::EnterOnCheckBox) << true << true << 1;
        QTest::newRow("Enter on Beenden") << int(Action::EnterOnBeenden) << false << true << 0;
        // `tick` is false, so the expected 1 can come only from Alt+E.
        QTest::newRow("Alt+E ticks the box before an Enter right after it")
            << int(Action::MnemonicThenEnter) << false << true << 1;
        QTest::newRow("Weiter") << int(Action::Weiter) << true << false << kUntouched;
        QTest::newRow("Enter on Weiter")
            << int(Action::EnterOnWeiter) << true << false << kUntouched;
        QTest::newRow("Escape") << int(Action::Escape) << true << false << kUntouched;
        QTest::newRow("close entry") << int(Action::Close) << true << false << kUntouched;
    }

    void theExitDialogEndsAsChosen() {
        QFETCH(int, action);
        QFETCH(bool, tick);
        QFETCH(bool, confirmed);
        QFETCH(int, word);
        bool shown = false;
        // The lambda refers to locals of this test, which live on while runExitDialog blocks
        // below.
        test::whenModal([&](QWidget* dialog) {
            TemplateDialog* d = templateDialog(dialog);
            QVERIFY(d != nullptr);
            QCOMPARE(d->objectName(), QString("ENDE_BOX"));
            shown = true;
            if (tick) {
                d->control<QCheckBox>(100)->click();
            }
            perform(*d, static_cast<Action>(action));
        });
        // Same value as kUntouched in the data: the rows that do not confirm expect to find it
        // again.
        std::uint16_t saveSettings = 7;

        QCOMPARE(dialogs_.runExitDialog(saveSettings), confirmed);
        QVERIFY(shown);
        QCOMPARE(int(saveSettings), word);
    }

    void theCheckBoxStartsUntickedAtEveryOpening() {
        for (int opening = 1; opening <= 2; ++opening) {
            // Starts as true so that a callback that never ran fails the test.
            bool wasTicked = true;
            test::whenModal([&](QWidget* dialog) {
                TemplateDialog* d = templateDialog(dialog);
                QVERIFY(d != nullptr);
                wasTicked = d->control<QCheckBox>(100)->isChecked();
                // Ticking the box and confirming gives the second opening a state it could wrongly
                // inherit.
                d->control<QCheckBox>(100)->click();
                perform(*d, Action::Beenden);
            });
            // The incoming 1 must not tick the box either.
            std::uint16_t saveSettings = 1;
            QVERIFY(dialogs_.runExitDialog(saveSettings));
            QVERIFY2(!wasTicked, qPrintable(QString("opening %1").arg(opening)));
            QCOMPARE(int(saveSettings), 1);
        }
    }

    void theExitDialogHasNoDefaultButton() {
        test::whenModal([](QWidget* dialog) {
            TemplateDialog* d = templateDialog(dialog);
            QVERIFY(d != nullptr);
            // Read first, close next, verify last: a failing QVERIFY returns from the lambda, and
            // before perform that would leave the dialog open and the test blocked.
            const bool anyDefault =
                d->control<QPushButton>(1)->isDefault() || d->control<QPushButton>(2)->isDefault();
            perform(*d, Action::Weiter);
            QVERIFY(!anyDefault);
        });
        std::uint16_t saveSettings = 0;
        QVERIFY(!dialogs_.runExitDialog(saveSettings));
    }

    void theInfoBoxClosesOnItsButtonEnterAndEscape_data() {
        QTest::addColumn<int>("key");
        // Key 0 stands for a mouse click on button 1.
        QTest::newRow("button") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void theInfoBoxClosesOnItsButtonEnterAndEscape() {
        QFETCH(int, key);
        bool shown = false;
        test::whenModal([&](QWidget* dialog) {
            TemplateDialog* d = templateDialog(dialog);
            QVERIFY(d != nullptr);
            QCOMPARE(d->objectName(), QString("INFO_BOX"));
            shown = true;
            if (key == 0) {
                QTest::mouseClick(d->control(1), Qt::LeftButton);
            } else {
                QTest::keyClick(d->focusWidget() != nullptr ? d->focusWidget() : d,
                                static_cast<Qt::Key>(key));
            }
        });
        dialogs_.runInfoBox();
        QVERIFY(shown);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The start-up load runs right after the box and polls Escape as its
    // abort key: the Escape that closes the box must be up by then.
    void escapeClosesTheInfoBoxOnlyWhenItIsLetGo() {
        bool openWhileHeld = false;
        bool closedOnRelease = false;
        test::whenModal([&](QWidget* dialog) {
            QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
            QTest::keyPress(target, Qt::Key_Escape);
            // Holding the key repeats it as releases and presses.
            QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(),
                                      true);
            // The last argument marks the event as auto-repeat. This release does not mean that
            // the key is up, so the box must stay open through it.
            QApplication::sendEvent(target, &repeatedRelease);
            QKeyEvent repeatedPress(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(),
                                    true);
            QApplication::sendEvent(target, &repeatedPress);
            openWhileHeld = dialog->isVisible();
            QTest::keyRelease(target, Qt::Key_Escape);
            // Read right after the true release, so the box has to close during that event.
            closedOnRelease = !dialog->isVisible();
            if (!closedOnRelease) {
                // Ends a box that is still open, so that runInfoBox returns and the test fails
                // below instead of hanging.
                static_cast<QDialog*>(dialog)->reject();
            }
        });
        dialogs_.runInfoBox();
        QVERIFY(openWhileHeld);
        QVERIFY(closedOnRelease);
    }
};

}  // namespace rezepta

QTEST_MAIN(rezepta::ExitInfoDialogTest)
#include "ExitInfoDialogTest.moc"
