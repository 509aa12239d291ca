/*
 * Tests one modal dialog for its layout, its keyboard handling and the state it hands back. The
 * static tests build the dialog from its template and compare it with a table of controls. The
 * others register an action with `whenDialog`, then make the blocking `runSortDialog` call, during
 * which that action clicks or types; the state is compared afterwards. States are arrays of 0 and
 * 1 indexed by position in `kButtons`, so that list, the dialog and the literal arrays must agree
 * in order.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <array>
#include <cstdint>
#include <set>

#include "DialogTestSupport.h"
#include "ViewTestSupport.h"
#include "records/SortSettings.h"
#include "ui/Application.h"
#include "ui/QtDialogs.h"
#include "ui/SortDialog.h"

namespace rezepta {

namespace {

using test::Kind;

constexpr test::ExpectedControl kExpected[] = {
    {1, Kind::DefaultButton, "&Sortieren", 112, 9, 48, 13},
    {2, Kind::Button, "&Abbrechen", 112, 25, 48, 13},
    {510, Kind::Radio, "&Quicksort", 110, 59, 45, 10},
    {520, Kind::Radio, "&Heapsort", 110, 70, 45, 9},
    {530, Kind::Radio, "au&fsteigend", 107, 103, 48, 10},
    {540, Kind::Radio, "a&bsteigend", 107, 113, 49, 10},
    {550, Kind::CheckBox, "&Gro\u00df-/Kleinschreibung", 11, 8, 83, 13},
    {560, Kind::CheckBox, "&lexikografisch (Sprache)", 11, 23, 91, 12},
    {111, Kind::RadioTextLeft, "Feld #&1", 14, 73, 42, 9},
    {121, Kind::RadioTextLeft, "Feld #&2", 14, 83, 42, 9},
    {131, Kind::RadioTextLeft, "Feld #&3", 14, 93, 42, 9},
    {141, Kind::RadioTextLeft, "Feld #&4", 14, 103, 42, 9},
    {562, Kind::LeftText, "kein Feld", 14, 114, 30, 9},
    {kNoId, Kind::GroupBox, "Methode", 102, 45, 57, 39},
    {kNoId, Kind::GroupBox, "Richtung", 102, 89, 57, 39},
    {kNoId, Kind::GroupBox, "Kriterium", 8, 45, 85, 83},
    {112, Kind::Radio, "", 59, 73, 9, 9},
    {122, Kind::Radio, "", 59, 83, 9, 9},
    {132, Kind::Radio, "", 59, 93, 9, 9},
    {142, Kind::Radio, "", 59, 103, 9, 9},
    {102, Kind::Radio, "", 59, 113, 9, 9},
    {113, Kind::Radio, "", 69, 73, 9, 9},
    {123, Kind::Radio, "", 69, 83, 9, 9},
    {133, Kind::Radio, "", 69, 93, 9, 9},
    {143, Kind::Radio, "", 69, 103, 9, 9},
    {103, Kind::Radio, "", 69, 113, 9, 9},
    {114, Kind::Radio, "", 79, 73, 9, 9},
    {124, Kind::Radio, "", 79, 83, 9, 9},
    {134, Kind::Radio, "", 79, 93, 9, 9},
    {144, Kind::Radio, "", 79, 103, 9, 9},
    {104, Kind::Radio, "", 79, 113, 9, 9},
    {563, Kind::LeftText, "1.  2.  3.  4.", 50, 59, 37, 8},
};

// The buttons of SortDialogState, in its order.
constexpr std::array kButtons{510, 520, 530, 540, 550, 560, 111, 121, 131, 141, 112, 122, 132,
                              142, 102, 113, 123, 133, 143, 103, 114, 124, 134, 144, 104};

// The state the default settings give: Quicksort, ascending, language
// order, and the keys fields 1, 2, 3 and 4.
SortDialogState defaultState() {
    // The positions set are 0, 2, 5, 6, 11, 17 and 23, which `kButtons` maps to 510, 530, 560,
    // 111, 122, 133 and 144.
    SortDialogState s;
    s.buttons = {1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    return s;
}

// The radio groups of the dialog, each a column of the grid or a pair.
const std::array<std::set<int>, 6> kGroups{{
    {510, 520},
    {530, 540},
    {111, 121, 131, 141},
    {112, 122, 132, 142, 102},
    {113, 123, 133, 143, 103},
    {114, 124, 134, 144, 104},
}};

}  // namespace

// Qt Test runs the private slots: `initTestCase` once before the others, and a slot with a `_data`
// partner once for each row that partner adds.
class SortDialogTest : public QObject {
    Q_OBJECT

private:
    // Must stay declared before `dialogs_`, which is constructed with a reference to it; members
    // are initialised in declaration order.
    test::BeepingPlatform platform_;
    QtDialogs dialogs_{platform_};
    QWidget owner_;

    // Bundles what the two word tests need: the ids, a starting state, a way to set one word and a
    // way to run the dialog. The setter takes a position in `kButtons`, not an id, so 4 sets the
    // word of 550. The second lambda captures `this`, so the result must not outlive the test
    // object.
    test::ButtonWords<SortDialogState> buttonWords() {
        return {kButtons, SortDialogState{}, [](SortDialogState& s, int i) { s.buttons[i] = 1; },
                [this](SortDialogState& s) { return dialogs_.runSortDialog(s); }};
    }

private slots:
    // The owner is placed and shown before any dialog is built, because `verifyDialog` maps the
    // expected position through the owner's place on the screen.
    void initTestCase() {
        setUpLookAndFeel(*qApp);
        owner_.setGeometry(40, 30, 638, 458);
        owner_.show();
        dialogs_.setOwner(&owner_);
    }

    // Unlike the table, the position and size here are plain pixels, the position being relative
    // to the owner.
    void theDialogIsAsDescribed() {
        const TemplateDialog dialog(sortDialogTemplate(), &owner_);
        test::verifyDialog(dialog, owner_, QString("Sort_Box"),
                           QString::fromUtf8("Datens\u00e4tze sortieren"), QPoint(154, 94),
                           QSize(336, 272), kExpected);
    }

    void controlsAreAsDescribed_data() { test::addControlRows(kExpected); }

    void controlsAreAsDescribed() {
        const TemplateDialog dialog(sortDialogTemplate(), &owner_);
        test::verifyControlRow(dialog);
    }

    // Compares each radio button with every entry of `kButtons`, itself included. The check boxes
    // 550 and 560 are in none of the sets, so a radio button sharing their group, or having none
    // just as they might, fails too.
    void eachPairAndColumnIsAGroupOfItsOwn() {
        const TemplateDialog dialog(sortDialogTemplate(), &owner_);
        for (const std::set<int>& group : kGroups) {
            for (const int id : group) {
                for (const int other : kButtons) {
                    const bool same = dialog.control<QAbstractButton>(id)->group() ==
                                      dialog.control<QAbstractButton>(other)->group();
                    QVERIFY2(same == (group.count(other) == 1),
                             qPrintable(QString("%1 and %2").arg(id).arg(other)));
                }
            }
        }
    }

    // Tab goes from column to column of the grid, each at its checked
    // button; Up and Left step back, Down and Right forward through the
    // column, round from its end to its start, and take the check along.
    void theKeysChooseTheSortKeys() {
        // The focus results are stored and checked only after the dialog has ended, so a wrong tab
        // stop does not cut the key sequence short.
        std::array<bool, 3> focusedByTab{};
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // Alt+1 is the mnemonic of "Feld #&1" and starts the walk at 111. From there Tab
            // reaches 122 and Right checks 132; Tab reaches 133 and Left checks 123; Tab reaches
            // 144, and Down twice goes through 104 round to 114.
            QTest::keyClick(&d, Qt::Key_1, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusedByTab[0] = QApplication::focusWidget() == d.control(122);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusedByTab[1] = QApplication::focusWidget() == d.control(133);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusedByTab[2] = QApplication::focusWidget() == d.control(144);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        SortDialogState state = defaultState();
        QVERIFY(dialogs_.runSortDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        for (std::size_t i = 0; i < focusedByTab.size(); ++i) {
            QVERIFY2(focusedByTab[i], qPrintable(QString("Tab into key %1").arg(i + 2)));
        }
        // Against the default state, the second key moves from position 11 to 12, the third from
        // 17 to 16 and the fourth from 23 to 20.
        SortDialogState expected;
        expected.buttons = {1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1,
                            0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        QVERIFY(state == expected);
    }

    void eachWordShowsInItsButton_data() { test::addIndexRows(kButtons); }

    void eachWordShowsInItsButton() {
        QFETCH(int, index);
        test::verifyWordShowsInItsButton(buttonWords(), index);
    }

    void eachButtonGoesIntoItsWord_data() { test::addIndexRows(kButtons); }

    void eachButtonGoesIntoItsWord() {
        QFETCH(int, index);
        test::verifyButtonGoesIntoItsWord(buttonWords(), index);
    }

    // A choice in one column or pair leaves the others' choices alone.
    void choosingInOneGroupKeepsTheOthers() {
        SortDialogState state = defaultState();
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            for (const int id : {121, 102, 520, 540, 134, 550}) {
                test::clickControl(d, id);
            }
            test::endDialog(d, test::Ending::Confirm);
        });
        QVERIFY(dialogs_.runSortDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        // Positions 5 (560) and 17 (133) keep their default because nothing in their groups was
        // clicked. Field 3 is then chosen for both the third and fourth key, through 133 and 134,
        // which shows that the columns do not exclude each other's fields.
        SortDialogState expected;
        expected.buttons = {0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0,
                            0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
        QVERIFY(state == expected);
    }

    // The second Enter row focuses 133, a radio button the test leaves unchecked, to show that
    // Enter confirms from inside the grid as well.
    void theWayOfEndingDecides_data() {
        test::addEndingRows("Sortieren", "Abbrechen",
                            {{"Enter on Sortieren", 1}, {"Enter in the grid", 133}});
    }

    void theWayOfEndingDecides() {
        QFETCH(int, ending);
        QFETCH(int, focus);
        QFETCH(bool, confirmed);
        SortDialogState state = defaultState();
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            // 560 starts checked, so this click clears it, while 550 is switched on. The rest each
            // replace the default choice of their group.
            for (const int id : {520, 540, 550, 560, 141, 102, 123, 104}) {
                test::clickControl(d, id);
            }
            test::endDialog(d, static_cast<test::Ending>(ending), focus);
        });
        QCOMPARE(dialogs_.runSortDialog(state), confirmed);
        QVERIFY(run->shown && !run->leftOpen);
        // Position 16 (123) is expected even when the focus was put on 133 before Enter: moving
        // the focus there must not move the check. After a cancelling end, the caller's state must
        // equal the default despite all the clicks.
        SortDialogState changed;
        changed.buttons = {0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0,
                           0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
        QVERIFY(state == (confirmed ? changed : defaultState()));
    }
};

}  // namespace rezepta

// The class with `Q_OBJECT` is defined in this source file, so the moc output has to be included
// after it for its meta-object code to be compiled and linked.
QTEST_MAIN(rezepta::SortDialogTest)
#include "SortDialogTest.moc"
