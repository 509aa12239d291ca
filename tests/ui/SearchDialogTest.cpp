/*
 * Checks the search dialog by building it from its template and by running it through
 * QtDialogs::runSearchDialog on a SearchSettings record. A callback given to test::whenDialog
 * beforehand acts as the user inside the blocking call: it reads the controls, types, clicks and
 * ends the dialog. The record is then compared with what those actions should have left, or with
 * its former contents after a cancel. kButtons and words() share one order, which lets the same
 * index stand for a check box or radio button and for the record's word behind it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <cstdint>
#include <string>

#include "DialogTestSupport.h"
#include "ViewTestSupport.h"
#include "records/SearchSettings.h"
#include "ui/AnsiLineEdit.h"
#include "ui/Application.h"
#include "ui/QtDialogs.h"
#include "ui/SearchDialog.h"

namespace rezepta {

namespace {

using test::Kind;

// The hint is made of three separate texts. The last one carries the "&T" that must lead to the
// search text. The blank at the end of "Suche in " belongs to the expected caption.
constexpr test::ExpectedControl kExpected[] = {
    {500, Kind::Edit, "", 7, 40, 135, 12},
    {2, Kind::Button, "&Abbrechen", 98, 21, 44, 13},
    {1, Kind::DefaultButton, "&Suchen", 98, 5, 44, 13},
    {510, Kind::CheckBox, "&Gro\u00df-/Kleinschreibung", 7, 60, 83, 12},
    {520, Kind::CheckBox, "nur ganze &W\u00f6rter", 7, 74, 73, 10},
    {530, Kind::Radio, "&Datenanfang", 12, 103, 56, 9},
    {540, Kind::Radio, "aktueller &Position", 12, 115, 69, 10},
    {110, Kind::GroupBox, "Suche ab", 7, 90, 78, 40},
    {112, Kind::GroupBox, "Suche in ", 95, 56, 47, 74},
    {200, Kind::CheckBox, "Feld #&1", 101, 68, 36, 9},
    {210, Kind::CheckBox, "Feld #&2", 101, 78, 36, 9},
    {220, Kind::CheckBox, "Feld #&3", 101, 88, 36, 9},
    {230, Kind::CheckBox, "Feld #&4", 101, 98, 36, 9},
    {240, Kind::CheckBox, "Feld #&5", 101, 108, 36, 9},
    {250, Kind::CheckBox, "Feld #&6", 101, 118, 36, 9},
    {102, Kind::CentredText, "Bitte geben Sie den zu", 6, 7, 84, 9},
    {103, Kind::CentredText, "suchenden Ausdruck oder", 6, 16, 84, 9},
    {kNoId, Kind::CentredText, "einen &Teil davon ein.", 6, 25, 84, 9},
};

constexpr int kSearchText = 500;

// The buttons of the record's words, in the order of words().
constexpr std::array kButtons{510, 520, 530, 540, 200, 210, 220, 230, 240, 250};

// The elements point into `s`, so they are valid as long as the record is and writing through them
// changes it. Index 4 is searchField[0] and belongs to button 200; a new word needs the same place
// in both arrays.
std::array<std::uint16_t*, 10> words(SearchSettings& s) {
    return {&s.caseSensitive,  &s.wholeWords,     &s.fromStart,      &s.fromCurrent,
            &s.searchField[0], &s.searchField[1], &s.searchField[2], &s.searchField[3],
            &s.searchField[4], &s.searchField[5]};
}

// A default-constructed record has its search fields switched on, so tests that watch a single
// word start from this one. The search text keeps its constructed value.
SearchSettings allOff() {
    SearchSettings s;
    for (std::uint16_t* word : words(s)) {
        *word = 0;
    }
    return s;
}

AnsiLineEdit* searchText(TemplateDialog& d) {
    return d.control<AnsiLineEdit>(kSearchText);
}

// The selection makes the typed characters replace the old text instead of extending it.
void retype(TemplateDialog& d, const QString& text) {
    searchText(d)->selectAll();
    test::typeText(searchText(d), text);
}

}  // namespace

class SearchDialogTest : public QObject {
    Q_OBJECT

private:
    // Must be declared before dialogs_, whose constructor takes a reference to it.
    test::BeepingPlatform platform_;
    QtDialogs dialogs_{platform_};
    QWidget owner_;

    // Starts from allOff(), so the one word that the lambda sets is the only one with a 1. The
    // dialog is run through `this`, which ties the result to the life of the test object.
    test::ButtonWords<SearchSettings> buttonWords() {
        return {kButtons, allOff(), [](SearchSettings& s, int i) { *words(s)[i] = 1; },
                [this](SearchSettings& s) { return dialogs_.runSearchDialog(s); }};
    }

private slots:
    // Qt Test calls this once before the tests. Look, owner geometry and owner are in place before
    // a dialog opens, since its pixel position and size are compared.
    void initTestCase() {
        setUpLookAndFeel(*qApp);
        owner_.setGeometry(40, 30, 638, 458);
        owner_.show();
        dialogs_.setOwner(&owner_);
    }

    void theDialogIsAsDescribed() {
        const TemplateDialog dialog(searchDialogTemplate(), &owner_);
        test::verifyDialog(dialog, owner_, QString("Such_Box"),
                           QString::fromUtf8("Datens\u00e4tze suchen"), QPoint(170, 104),
                           QSize(298, 274), kExpected);
    }

    void controlsAreAsDescribed_data() { test::addControlRows(kExpected); }

    void controlsAreAsDescribed() {
        const TemplateDialog dialog(searchDialogTemplate(), &owner_);
        test::verifyControlRow(dialog);
    }

    void theTwoStartsAreOneGroup() {
        const TemplateDialog dialog(searchDialogTemplate(), &owner_);
        // Two buttons without any group would both return null and compare as equal, so a real
        // group has to be proved first.
        QVERIFY(dialog.control<QAbstractButton>(530)->group() != nullptr);
        QCOMPARE(dialog.control<QAbstractButton>(530)->group(),
                 dialog.control<QAbstractButton>(540)->group());
    }

    void theSearchTextHasTheFocusSelectedOnOpening() {
        bool focused = false;
        QString selected;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            // If the window does not become active, the callback still ends the dialog; `focused`
            // stays false and fails the test later instead of leaving the call blocked.
            if (QTest::qWaitForWindowActive(&d)) {
                focused = QApplication::focusWidget() == searchText(d);
                selected = searchText(d)->selectedText();
                // Types without touching the selection: "Ei" has to replace the selected "Apfel".
                // Had only the focus been set, the result would contain both words.
                QTest::keyClicks(QApplication::focusWidget(), "Ei");
            }
            test::endDialog(d, test::Ending::Confirm);
        });
        SearchSettings settings;
        settings.searchText.assign("Apfel");
        QVERIFY(dialogs_.runSearchDialog(settings));
        QVERIFY(run->shown && !run->leftOpen);
        QVERIFY(focused);
        QCOMPARE(selected, QString("Apfel"));
        QCOMPARE(settings.searchText.str(), std::string("Ei"));
    }

    void theMnemonicOfTheHintFocusesTheSearchText() {
        bool active = false;
        bool focused = false;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            active = QTest::qWaitForWindowActive(&d);
            // Starts from the last field's check box, so that the focus on the search text can be
            // put down to Alt+T.
            d.control(250)->setFocus();
            QTest::keyClick(&d, Qt::Key_T, Qt::AltModifier);
            focused = QApplication::focusWidget() == searchText(d);
            test::endDialog(d, test::Ending::Escape);
        });
        SearchSettings settings;
        QVERIFY(!dialogs_.runSearchDialog(settings));
        QVERIFY(run->shown && !run->leftOpen);
        QVERIFY(active);
        QVERIFY(focused);
    }

    // Tab enters the radio group at its checked button, from either side;
    // the arrow keys move the check with the focus, round from the group's
    // end to its start.
    void theKeysChooseWhereTheSearchStarts() {
        // Both stops on the radio group are noted here and judged once the dialog has closed.
        std::array<bool, 2> focusedByTab{};
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // The focus starts on the search text. Five tabs pass 2, 1, 510 and 520 and stop at
            // 540: the unchecked 530 is skipped, because a radio group is entered at its checked
            // button.
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            focusedByTab[0] = QApplication::focusWidget() == d.control(540);
            // 540 is the end of the group, so the step down wraps round to 530 and checks it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            // Leaves the group and comes back from the other side. Qt reports Shift+Tab as the key
            // Backtab with the shift modifier, so it is sent that way.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            focusedByTab[1] = QApplication::focusWidget() == d.control(530);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        SearchSettings settings = allOff();
        settings.fromCurrent = 1;
        QVERIFY(dialogs_.runSearchDialog(settings));
        QVERIFY(run->shown && !run->leftOpen);
        QVERIFY2(focusedByTab[0], "Tab onto the checked \"aktueller Position\"");
        QVERIFY2(focusedByTab[1], "Shift+Tab onto the checked \"Datenanfang\"");
        SearchSettings expected = allOff();
        // The check moved from 540 to 530, so fromCurrent must be back at 0 as well; the whole
        // comparison covers that.
        expected.fromStart = 1;
        QVERIFY(settings == expected);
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

    void theSearchTextGoesBothWays() {
        SearchSettings settings;
        // The ampersand is ordinary text in an edit line. It has to show as typed and not turn
        // into a mnemonic as it would in a label.
        settings.searchText.assign("K\xE4se & Ei");
        QString shown;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            shown = searchText(d)->text();
            retype(d, QString::fromUtf8("\u00c4pfel \u00bbs\u00fc\u00df\u00ab"));
            test::endDialog(d, test::Ending::Confirm);
        });
        QVERIFY(dialogs_.runSearchDialog(settings));
        QVERIFY(run->shown && !run->leftOpen);
        QCOMPARE(shown, QString::fromUtf8("K\u00e4se & Ei"));
        // Each typed letter must come back as one Latin-1 byte, for example the opening capital as
        // C4, whereas in UTF-8 it would take two.
        QCOMPARE(settings.searchText.str(), std::string("\xC4pfel \xBBs\xFC\xDF\xAB"));
    }

    void theSearchTextTakesFiftyFiveCharacters() {
        const std::string full(55, 'x');
        SearchSettings settings;
        settings.searchText.assign(full);
        int shownLength = 0;
        int afterMoreTyping = 0;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            shownLength = static_cast<int>(searchText(d)->text().size());
            // Without a selection and with the cursor at the end, "yz" could only be appended, so
            // an unchanged length of 55 shows the limit at work.
            searchText(d)->end(false);
            QTest::keyClicks(searchText(d), "yz");
            afterMoreTyping = static_cast<int>(searchText(d)->text().size());
            // Of these 65 characters the first 55 must stay. The differing tail would show up in
            // the result if the end were kept instead of the beginning.
            retype(d, QString(60, 'a') + "bcdef");
            test::endDialog(d, test::Ending::Confirm);
        });
        QVERIFY(dialogs_.runSearchDialog(settings));
        QVERIFY(run->shown && !run->leftOpen);
        QCOMPARE(shownLength, 55);
        QCOMPARE(afterMoreTyping, 55);
        QCOMPARE(settings.searchText.str(), std::string(55, 'a'));
    }

    // The two extra rows press Enter on the search text and on the check box 520. The button
    // captions and the remaining ways of ending are handled by the shared helper.
    void theWayOfEndingDecides_data() {
        test::addEndingRows(
            "Suchen", "Abbrechen",
            {{"Enter in the search text", kSearchText}, {"Enter on a check box", 520}});
    }

    // Every control is changed before the dialog ends.
    void theWayOfEndingDecides() {
        QFETCH(int, ending);
        QFETCH(int, focus);
        QFETCH(bool, confirmed);
        SearchSettings settings;
        settings.searchText.assign("Apfel");
        // Kept as a copy because the run may write to `settings`; it is the expected record after
        // a cancel.
        const SearchSettings before = settings;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            retype(d, "Birne");
            for (const int id : kButtons) {
                // 530 and 540 exclude each other. Clicking 540 alone is enough to end with
                // fromStart at 0 and fromCurrent at 1.
                if (id != 530) {
                    test::clickControl(d, id);
                }
            }
            test::endDialog(d, static_cast<test::Ending>(ending), focus);
        });
        QCOMPARE(dialogs_.runSearchDialog(settings), confirmed);
        QVERIFY(run->shown && !run->leftOpen);

        SearchSettings changed;
        changed.searchText.assign("Birne");
        changed.caseSensitive = 1;
        changed.wholeWords = 1;
        changed.fromStart = 0;
        changed.fromCurrent = 1;
        // The six field boxes begin checked, so their one click each switches them off, while the
        // two options above begin unchecked and are switched on.
        changed.searchField = {0, 0, 0, 0, 0, 0};
        QVERIFY(settings == (confirmed ? changed : before));
    }
};

}  // namespace rezepta

// Creates the QApplication and runs the class's slots. The generated .moc has to be included here
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(rezepta::SearchDialogTest)
#include "SearchDialogTest.moc"
