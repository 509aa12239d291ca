/*
 * Builds TemplateDialog objects from constexpr tables of controls and checks that place, stacking,
 * radio groups, tab order, mnemonics and the Enter and Escape keys come out as the table implies.
 * Each test makes its own dialogs from the templates below, and the test class keeps no state
 * between them. Tests that only inspect or click widgets leave the dialog hidden, while those that
 * send keys call activate first, since keyboard focus needs an active window. No dialog runs
 * modally here, so outcomes are read from isVisible() and result() right after the key or close().
 */
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>

#include "ui/AnsiLineEdit.h"
#include "ui/DialogTemplate.h"

namespace rezepta {

namespace {

// Every kind of control; a radio grid of two columns that are groups of
// their own, listed column by column; a group box listed after the buttons
// it encloses; labels with mnemonics before controls that are not next in
// the table.
constexpr std::array kControls{
    ControlTemplate{kNoId, ControlKind::StaticLeft, "Datei&name:", 5, 5, 40, 10},
    ControlTemplate{105, ControlKind::Icon, ":/zt_icon", 50, 2, 18, 18},
    ControlTemplate{100, ControlKind::EditLine, "", 70, 5, 60, 12, 0, 12},
    ControlTemplate{1, ControlKind::DefaultPushButton, "&Suchen", 140, 5, 44, 13},
    ControlTemplate{2, ControlKind::PushButton, "&Abbrechen", 140, 21, 44, 13},
    ControlTemplate{3, ControlKind::PushButton, "&Mehr", 140, 37, 44, 13},
    ControlTemplate{510, ControlKind::CheckBox, "&Gro\xDF-/Kleinschreibung", 5, 22, 83, 12},
    ControlTemplate{111, ControlKind::RadioButton, "Feld #&1", 12, 60, 42, 9,
                    kGroupStart | kTextLeft},
    ControlTemplate{121, ControlKind::RadioButton, "Feld #&2", 12, 70, 42, 9, kTextLeft},
    ControlTemplate{112, ControlKind::RadioButton, "", 59, 60, 9, 9, kGroupStart},
    ControlTemplate{122, ControlKind::RadioButton, "", 59, 70, 9, 9},
    ControlTemplate{102, ControlKind::RadioButton, "", 59, 80, 9, 9},
    ControlTemplate{kNoId, ControlKind::GroupBox, "&Kriterium", 8, 50, 85, 45},
    ControlTemplate{kNoId, ControlKind::StaticCentred, "1.  2.", 50, 52, 30, 8},
    ControlTemplate{562, ControlKind::StaticRight, "kein Feld", 14, 80, 30, 8},
    ControlTemplate{520, ControlKind::CheckBox,
                    "&Pr\xFC"
                    "fen",
                    14, 88, 40, 6},
    ControlTemplate{106, ControlKind::BlackFrame, "", 100, 60, 40, 16},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "&Liste:", 100, 80, 40, 9},
    ControlTemplate{103, ControlKind::ListBox, "", 100, 90, 60, 30},
};

// Place (30, 20) and size 190 by 130 are dialog units. The title is split because a hex escape
// takes in every hex digit after it: unsplit, the "f" and "e" of "fen" would join \xFC. The `true`
// is the flag on which the close button depends in the tests.
constexpr DialogTemplate kDialog{"TEST_BOX",
                                 "Datens\xE4tze pr\xFC"
                                 "fen",
                                 30,
                                 20,
                                 190,
                                 130,
                                 true,
                                 kControls};

// Without a default button and without button 2.
constexpr std::array kPlainControls{
    ControlTemplate{100, ControlKind::CheckBox, "&Einstellungen sichern", 41, 27, 79, 12},
    ControlTemplate{1, ControlKind::PushButton, "&Beenden", 13, 49, 50, 14},
    ControlTemplate{3, ControlKind::PushButton, "&Weiter", 78, 49, 50, 14},
};

// The flag is `false` here, so the tests expect neither a system menu nor a close button. Escape
// must still end this dialog, although the table has no button 2.
constexpr DialogTemplate kPlainDialog{"PLAIN_BOX", "Ohne", 10, 10, 140, 71, false, kPlainControls};

// A label whose last character is an "&" that marks no letter.
constexpr std::array kTrailingMarkControls{
    ControlTemplate{kNoId, ControlKind::StaticLeft, "Salz &", 5, 5, 40, 10},
    ControlTemplate{100, ControlKind::EditLine, "", 50, 5, 60, 12, 0, 12},
};

// Two buttons whose mnemonics mark the same letter.
constexpr std::array kSameMnemonicControls{
    ControlTemplate{3, ControlKind::PushButton, "&Mehr", 5, 5, 40, 13},
    ControlTemplate{4, ControlKind::PushButton, "&Mischen", 50, 5, 40, 13},
};

constexpr DialogTemplate kSameMnemonicDialog{"SAME_BOX", "Zweimal M", 10,    10,
                                             100,        30,          false, kSameMnemonicControls};

constexpr DialogTemplate kTrailingMarkDialog{"MARK_BOX", "Zeichen", 10,    10,
                                             120,        30,        false, kTrailingMarkControls};

// Turns dialog units into the expected pixels, two to a unit both ways: button 1 at (140, 5),
// sized 44 by 13, is expected at (280, 10), sized 88 by 26.
QRect pixels(int x, int y, int w, int h) {
    return {2 * x, 2 * y, 2 * w, 2 * h};
}

// Finds labels that have no id and so cannot be asked for through control(). The text is compared
// raw, with its "&" still in it. The first match wins, and the result is null when there is none.
QLabel* labelWithText(QWidget& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

}  // namespace

class DialogTemplateTest : public QObject {
    Q_OBJECT

private:
    // Focus and shortcuts work only in the active window, so this waits until the window system
    // has made the dialog active. It stands outside the private slots because QTest would run it
    // as a test there.
    static void activate(QWidget& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

private slots:
    // The expected values come from the table itself, so a control added to kControls with an id
    // is checked without a change here.
    void everyControlSitsAtTwicePixelsOfItsDialogUnits() {
        TemplateDialog dialog(kDialog, nullptr);
        QCOMPARE(dialog.objectName(), QString("TEST_BOX"));
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Datens\u00e4tze pr\u00fcfen"));
        QCOMPARE(dialog.size(), QSize(380, 260));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

        int withId = 0;
        for (const ControlTemplate& c : kControls) {
            if (c.id == kNoId) {
                continue;
            }
            ++withId;
            QWidget* widget = dialog.control(c.id);
            QVERIFY2(widget != nullptr, qPrintable(QString::number(c.id)));
            QCOMPARE(widget->geometry(), pixels(c.x, c.y, c.width, c.height));
        }
        // Only controls with an id may be registered: 15 of the 19 rows. A row without an id that
        // slipped in would make the counts differ.
        QCOMPARE(static_cast<int>(dialog.controls().size()), withId);
        QCOMPARE(dialog.control(4711), nullptr);

        QLabel* name = labelWithText(dialog, "Datei&name:");
        QVERIFY(name != nullptr);
        QCOMPARE(name->geometry(), QRect(10, 10, 80, 20));
        // The table holds the single byte \xDF; the widget must show it as the matching Unicode
        // letter, with the mnemonic mark kept.
        QCOMPARE(dialog.control<QCheckBox>(510)->text(),
                 QString::fromUtf8("&Gro\u00df-/Kleinschreibung"));
        // The mask drops the vertical bits, so only the horizontal alignment is compared.
        QCOMPARE(dialog.control<QLabel>(562)->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        // The limit is the last value of the table row, after the flags 0; the 12 before those
        // flags is the height.
        QCOMPARE(dialog.control<AnsiLineEdit>(100)->typedLimit(), 12);
        QVERIFY(dialog.control<QListWidget>(103) != nullptr);
    }

    void theDialogStandsAtItsPlaceOverTheOwner() {
        QWidget owner;
        owner.setGeometry(100, 80, 638, 458);
        owner.show();
        TemplateDialog dialog(kDialog, &owner);
        // The place is relative to the owner's client area, not its frame: (30, 20) units are (60,
        // 40) pixels from that corner.
        QCOMPARE(dialog.pos(), owner.mapToGlobal(QPoint(60, 40)));
        QVERIFY((dialog.windowFlags() & Qt::WindowCloseButtonHint) != 0);

        TemplateDialog plain(kPlainDialog, &owner);
        QVERIFY((plain.windowFlags() & Qt::WindowSystemMenuHint) == 0);
        QVERIFY((plain.windowFlags() & Qt::WindowCloseButtonHint) == 0);
    }

    // kGroupStart on 111 and on 112 cuts the radio buttons into the groups 111, 121 and 112, 122,
    // 102. All have one dialog, where Qt's default exclusiveness among siblings would let just one
    // of the five be checked.
    void eachRadioGroupIsExclusiveOnItsOwn() {
        TemplateDialog dialog(kDialog, nullptr);
        auto* field1 = dialog.control<QRadioButton>(111);
        auto* field2 = dialog.control<QRadioButton>(121);
        auto* key2Field1 = dialog.control<QRadioButton>(112);
        auto* key2None = dialog.control<QRadioButton>(102);

        field1->click();
        key2None->click();
        QVERIFY(field1->isChecked());
        QVERIFY(key2None->isChecked());

        field2->click();
        QVERIFY(!field1->isChecked());
        QVERIFY(field2->isChecked());
        QVERIFY(key2None->isChecked());

        key2Field1->click();
        QVERIFY(!key2None->isChecked());
        QVERIFY(field2->isChecked());
        QCOMPARE(field1->group(), field2->group());
        QCOMPARE(key2Field1->group(), key2None->group());
        QVERIFY(field1->group() != key2Field1->group());
        // kTextLeft puts the text left of the circle by reversing the layout direction; 112 lacks
        // the flag and keeps the normal one.
        QCOMPARE(field1->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(key2Field1->layoutDirection(), Qt::LeftToRight);
    }

    // The group box follows its radio buttons in the table, and Qt stacks later siblings on top.
    // Left there, it would cover them: 111 at (12, 60), sized 42 by 9, lies wholly inside the box
    // at (8, 50), sized 85 by 45. childAt() returns the topmost widget at a point, the one a mouse
    // click would reach.
    void decorationsLieUnderTheControlsTheyEnclose() {
        TemplateDialog dialog(kDialog, nullptr);
        for (const int id : {111, 121, 112, 122, 102, 562, 520}) {
            QWidget* control = dialog.control(id);
            QCOMPARE(dialog.childAt(control->geometry().center()), control);
        }
    }

    // Tab stops once in each radio group, at its checked button; the arrow
    // keys move the check within the group.
    void theTabOrderIsTheTableOrder() {
        TemplateDialog dialog(kDialog, nullptr);
        activate(dialog);
        dialog.control<QRadioButton>(111)->setChecked(true);
        dialog.control<QRadioButton>(122)->setChecked(true);
        // Of each radio group only the checked button appears, so 121, 112 and 102 are missing.
        // Labels, the icon and the frame take no focus.
        const std::array<int, 9> order{100, 1, 2, 3, 510, 111, 122, 520, 103};
        dialog.control(order[0])->setFocus();
        for (std::size_t i = 1; i < order.size(); ++i) {
            // The key goes to whatever has the focus now, so each step starts where the last one
            // ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog.control(order[i]));
        }

        // Down moves both focus and check from 111 to 121 and must leave 122 in the other group
        // checked. Tab from 510 then has to stop at 121, because the group's tab stop follows its
        // check.
        dialog.control(111)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), dialog.control(121));
        QVERIFY(dialog.control<QRadioButton>(121)->isChecked());
        QVERIFY(dialog.control<QRadioButton>(122)->isChecked());
        dialog.control(510)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.control(121));
    }

    // A letter that two buttons mark moves the focus between them and
    // presses neither.
    void aMnemonicOfTwoButtonsOnlyMovesTheFocus() {
        TemplateDialog dialog(kSameMnemonicDialog, nullptr);
        activate(dialog);
        int clicks = 0;
        for (const int id : {3, 4}) {
            connect(dialog.control<QPushButton>(id), &QPushButton::clicked,
                    [&clicks] { ++clicks; });
        }
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        // Either button may come first, so the test accepts both and then asks only that the
        // second Alt+M moves the focus on.
        const QWidget* first = QApplication::focusWidget();
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(clicks, 0);
        QVERIFY(first == dialog.control(3) || first == dialog.control(4));
        QVERIFY(QApplication::focusWidget() != first);
        QVERIFY(dialog.isVisible());
    }

    void mnemonicsOfLabelsAndGroupBoxesFocusTheNextControl() {
        TemplateDialog dialog(kDialog, nullptr);
        activate(dialog);
        struct Case {
            Qt::Key key;
            int focused;
        };
        // The target need not be the next row: after the file name label comes the icon 105, and
        // after the group box come two labels, so K ends at check box 520. The radio buttons
        // inside the box precede it in the table and are passed over.
        for (const Case c : {Case{Qt::Key_N, 100}, Case{Qt::Key_K, 520}, Case{Qt::Key_L, 103}}) {
            // Starting from button 3, which is no target, makes a mnemonic without effect fail the
            // check.
            dialog.control(3)->setFocus();
            QTest::keyClick(&dialog, c.key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), dialog.control(c.focused));
        }
        QCOMPARE(labelWithText(dialog, "Datei&name:")->buddy(), dialog.control(100));
    }

    // With no letter to mark, the label gets no buddy, yet the field after it still takes the
    // label's text as its accessible name, "&" included.
    void aLabelEndingInAnUnpairedMarkNamesTheFieldAfterIt() {
        TemplateDialog dialog(kTrailingMarkDialog, nullptr);
        QCOMPARE(dialog.control(100)->accessibleName(), QStringLiteral("Salz &"));
        QCOMPARE(labelWithText(dialog, "Salz &")->buddy(), nullptr);
    }

    void enterPressesTheFocusedButtonElseTheDefaultElseButtonOne() {
        struct Case {
            const DialogTemplate* dialog;
            int focused;
            int pressed;
            int result;
        };
        // The rows with focus on 100, 510 and 103 press default button 1, and a focused button
        // presses itself. In kPlainDialog, which has no default, focus on the check box leads to
        // button 1. Rejected is also the result of a dialog that has not ended, so the rows for
        // button 3 show only that it does not accept.
        const Case cases[] = {
            {&kDialog, 100, 1, QDialog::Accepted},    {&kDialog, 510, 1, QDialog::Accepted},
            {&kDialog, 103, 1, QDialog::Accepted},    {&kDialog, 3, 3, QDialog::Rejected},
            {&kDialog, 2, 2, QDialog::Rejected},      {&kPlainDialog, 100, 1, QDialog::Accepted},
            {&kPlainDialog, 3, 3, QDialog::Rejected},
        };
        for (const Case& c : cases) {
            const QString label =
                QString("%1, focus on %2").arg(c.dialog->name.data()).arg(c.focused);
            TemplateDialog dialog(*c.dialog, nullptr);
            activate(dialog);
            // No button has the id 0, so 0 stands for no press at all.
            int pressed = 0;
            // Every push button reports its id, so a press of the wrong one shows up as well. The
            // id is copied into the handler because the loop variable is gone when the click
            // comes.
            for (const auto& [id, widget] : dialog.controls()) {
                if (auto* button = qobject_cast<QPushButton*>(widget)) {
                    connect(button, &QPushButton::clicked, &dialog,
                            [&pressed, id = id] { pressed = id; });
                }
            }
            dialog.control(c.focused)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY2(pressed == c.pressed, qPrintable(label));
            QVERIFY2(dialog.result() == c.result, qPrintable(label));
        }
    }

    // A disabled default button must not make Enter fall through to another button. Since result()
    // is Rejected from the start, the visible dialog is the real evidence. Sending the same key
    // after enabling the button shows that the key does reach the dialog.
    void enterLeavesADisabledDefaultButtonAlone() {
        TemplateDialog dialog(kDialog, nullptr);
        activate(dialog);
        dialog.control(1)->setEnabled(false);
        dialog.control(100)->setFocus();
        QTest::keyClick(dialog.control(100), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.control(1)->setEnabled(true);
        QTest::keyClick(dialog.control(100), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void escapeAndTheCloseEntryEndWithResultZero() {
        for (const DialogTemplate* t : {&kDialog, &kPlainDialog}) {
            TemplateDialog escaped(*t, nullptr);
            activate(escaped);
            // A new dialog already has the result Rejected; setting Accepted first makes the later
            // check prove that Escape wrote the result.
            escaped.setResult(QDialog::Accepted);
            QTest::keyClick(escaped.focusWidget(), Qt::Key_Escape);
            QVERIFY(!escaped.isVisible());
            QCOMPARE(escaped.result(), int(QDialog::Rejected));

            // The first dialog has ended by now, so closing is tried on a fresh one.
            TemplateDialog closed(*t, nullptr);
            activate(closed);
            closed.setResult(QDialog::Accepted);
            QVERIFY(closed.close());
            QCOMPARE(closed.result(), int(QDialog::Rejected));
        }
    }
};

}  // namespace rezepta

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included below the class.
QTEST_MAIN(rezepta::DialogTemplateTest)
#include "DialogTemplateTest.moc"
