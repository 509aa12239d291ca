/*
 * Drives the print dialog as a user would and checks that a PrintDialogState passes into its
 * controls and back. The layout checks build a TemplateDialog straight from printDialogTemplate().
 * The other tests hand a callback to test::whenDialog first and then call runPrintDialog, which
 * does not return until the callback has typed, clicked and ended the dialog. The arrays kEdits
 * and kButtons pair by index with texts() and words(), so one index names both a control and its
 * place in the record. What a callback observes goes into locals that are judged after the dialog
 * has returned.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "DialogTestSupport.h"
#include "ViewTestSupport.h"
#include "records/PrintSettings.h"
#include "ui/AnsiLineEdit.h"
#include "ui/Application.h"
#include "ui/PrintDialog.h"
#include "ui/QtDialogs.h"

namespace rezepta {

namespace {

using test::Kind;

// The labels beside the number fields have no size of their own in the
// description; they end two units before their edit line.
constexpr test::ExpectedControl kExpected[] = {
    {1, Kind::DefaultButton, "&Drucken", 156, 34, 50, 13},
    {2, Kind::Button, "&Abbrechen", 156, 50, 50, 13},
    {kNoId, Kind::LeftText, "&Titelzeile      (#D!  Anzahl der zu druckenden Datens\u00e4tze)", 9,
     6, 196, 9},
    {100, Kind::Edit, "", 8, 16, 198, 12},
    {kNoId, Kind::GroupBox, "&Layout", 8, 33, 58, 75},
    {kNoId, Kind::LeftText, "links", 15, 50, 26, 9},
    {110, Kind::Edit, "", 43, 48, 16, 12},
    {kNoId, Kind::LeftText, "oben", 15, 64, 26, 9},
    {120, Kind::Edit, "", 43, 62, 16, 12},
    {kNoId, Kind::LeftText, "Zeilen", 15, 78, 26, 9},
    {130, Kind::Edit, "", 43, 76, 16, 12},
    {kNoId, Kind::LeftText, "unten", 15, 92, 26, 9},
    {135, Kind::Edit, "", 43, 90, 16, 12},
    {kNoId, Kind::GroupBox, "&Format", 8, 115, 58, 62},
    {140, Kind::Radio, "Listendruck", 13, 129, 50, 10},
    {145, Kind::Radio, "Formular", 13, 140, 48, 10},
    {150, Kind::Radio, "Etiketten", 13, 151, 50, 10},
    {155, Kind::Radio, "Serienbrief", 13, 162, 50, 10},
    {kNoId, Kind::GroupBox, "Dat&ensatz", 75, 33, 52, 60},
    {kNoId, Kind::LeftText, "von", 81, 50, 17, 9},
    {160, Kind::Edit, "", 100, 48, 20, 12},
    {kNoId, Kind::LeftText, "bis", 81, 64, 17, 9},
    {170, Kind::Edit, "", 100, 62, 20, 12},
    {kNoId, Kind::LeftText, "Kopien", 81, 78, 25, 9},
    {175, Kind::Edit, "", 108, 76, 12, 12},
    {kNoId, Kind::GroupBox, "Drucken", 75, 99, 52, 78},
    {200, Kind::CheckBox, " Feld #&1", 83, 113, 41, 9},
    {210, Kind::CheckBox, " Feld #&2", 83, 123, 41, 9},
    {220, Kind::CheckBox, " Feld #&3", 83, 133, 42, 9},
    {230, Kind::CheckBox, " Feld #&4", 83, 143, 41, 9},
    {240, Kind::CheckBox, " Feld #&5", 83, 153, 41, 9},
    {250, Kind::CheckBox, " Feld #&6", 83, 163, 41, 9},
    {kNoId, Kind::GroupBox, "A&usgabe", 136, 68, 70, 46},
    {180, Kind::Radio, "Drucker (PRN)", 142, 80, 60, 10},
    {190, Kind::Radio, "ASCII-Datei", 142, 90, 59, 10},
    {195, Kind::Radio, "ANSI-Datei", 142, 100, 59, 10},
    {kNoId, Kind::GroupBox, "Optionen", 136, 120, 70, 57},
    {290, Kind::CheckBox, "Feld&namen", 141, 133, 62, 10},
    {300, Kind::CheckBox, "&Zeilennummern", 141, 143, 62, 10},
    {310, Kind::CheckBox, "&Seitennummern", 141, 153, 62, 10},
    {320, Kind::CheckBox, "Einzel&blatt", 141, 163, 63, 10},
};

// The edit lines, in the order of texts(), with the characters each takes.
struct EditLine {
    int id;
    int limit;
};
// Entry i belongs to texts()[i], so a new edit line goes into both at the same position. The ids
// have to be listed, since 135 and 175 do not follow the steps of ten.
constexpr std::array<EditLine, 8> kEdits{
    {{100, 80}, {110, 2}, {120, 2}, {130, 3}, {135, 2}, {160, 4}, {170, 4}, {175, 2}}};

// Gives views into the bytes of `s` itself, so writing through an element changes the record. The
// record must outlive the returned array, which is why a temporary does not bind to the parameter.
std::array<std::span<char>, 8> texts(PrintDialogState& s) {
    return {s.title.bytes,        s.leftMargin.bytes,  s.topMargin.bytes,  s.pageLines.bytes,
            s.bottomMargin.bytes, s.firstRecord.bytes, s.lastRecord.bytes, s.copies.bytes};
}

// The buttons, in the order of words().
constexpr std::array kButtons{140, 145, 150, 155, 200, 210, 220, 230, 240,
                              250, 180, 190, 195, 290, 300, 310, 320};

// Gives pointers into `s`, in the order of kButtons: four formats, six fields, three outputs, four
// options. Index 10 is therefore output[0] and belongs to button 180. A group that grows shifts
// all the indexes behind it, in both arrays.
std::array<std::uint16_t*, 17> words(PrintDialogState& s) {
    return {&s.format[0], &s.format[1],  &s.format[2],  &s.format[3],  &s.field[0],  &s.field[1],
            &s.field[2],  &s.field[3],   &s.field[4],   &s.field[5],   &s.output[0], &s.output[1],
            &s.output[2], &s.options[0], &s.options[1], &s.options[2], &s.options[3]};
}

// What the dialog shows at a first opening with the default settings.
PrintDialogState defaultState() {
    PrintDialogState s;
    // The records hold one Latin-1 byte per character, so the umlaut is written as a hex escape
    // and not as UTF-8. Such an escape takes in all hex digits that follow it; here the "s" ends
    // it, but a letter from a to f would need a split literal.
    s.title.assign("Men\xFCs & Tellergerichte: #D!");
    s.leftMargin.assign("5");
    s.topMargin.assign("1");
    s.pageLines.assign("64");
    s.bottomMargin.assign("1");
    s.firstRecord.assign("1");
    s.lastRecord.assign("40");
    s.copies.assign("1");
    // A radio group is one word per button with a single 1 in it: here the second, 145 "Formular",
    // is checked.
    s.format = {0, 1, 0, 0};
    s.field = {1, 1, 1, 1, 1, 1};
    s.output = {1, 0, 0};
    s.options = {1, 1, 1, 1};
    return s;
}

AnsiLineEdit* edit(TemplateDialog& d, int id) {
    return d.control<AnsiLineEdit>(id);
}

// Selecting the old text first makes the typing replace it. With an empty `text` nothing is typed
// and the old text stays, merely selected; a caller who wants an empty line has to delete the
// selection.
void retype(TemplateDialog& d, int id, const QString& text) {
    edit(d, id)->selectAll();
    test::typeText(edit(d, id), text);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row.
class PrintDialogTest : public QObject {
    Q_OBJECT

private:
    // Stands before dialogs_, which is constructed with a reference to it; members are built in
    // the order of their declaration.
    test::BeepingPlatform platform_;
    QtDialogs dialogs_{platform_};
    QWidget owner_;

    static void addEditRows() {
        QTest::addColumn<int>("index");
        // The row is named after the control's id, so a failure names the edit line, while the
        // test receives the index that also fits texts().
        for (int i = 0; i < static_cast<int>(kEdits.size()); ++i) {
            QTest::newRow(qPrintable(QString::number(kEdits[i].id))) << i;
        }
    }

    // Bundles what the shared button checks need: the ids, a record to start from, a way to set
    // word i and a way to run the dialog. Assigning through the temporary array from words() works
    // because its elements point into `s`. The last lambda holds `this`, so the result must not
    // outlive the test object.
    test::ButtonWords<PrintDialogState> buttonWords() {
        return {kButtons, PrintDialogState{}, [](PrintDialogState& s, int i) { *words(s)[i] = 1; },
                [this](PrintDialogState& s) { return dialogs_.runPrintDialog(s); }};
    }

private slots:
    // Runs once, before the first test. The look and the owner's place are settled here because
    // the expected positions and sizes in pixels are compared for dialogs built later over this
    // owner.
    void initTestCase() {
        setUpLookAndFeel(*qApp);
        owner_.setGeometry(40, 30, 638, 458);
        owner_.show();
        dialogs_.setOwner(&owner_);
    }

    void theDialogIsAsDescribed() {
        const TemplateDialog dialog(printDialogTemplate(), &owner_);
        test::verifyDialog(dialog, owner_, QString("DRUCK_BOX"),
                           QString::fromUtf8("Datens\u00e4tze drucken"), QPoint(102, 40),
                           QSize(428, 370), kExpected);
    }

    void controlsAreAsDescribed_data() { test::addControlRows(kExpected); }

    void controlsAreAsDescribed() {
        const TemplateDialog dialog(printDialogTemplate(), &owner_);
        test::verifyControlRow(dialog);
    }

    // Compares all 49 ordered pairs of the seven radio buttons: 140 and 155 must share a button
    // group, 140 and 180 must not. Without this split, choosing an output would take the check
    // from the format. Were none of the buttons grouped, the null groups would count as equal and
    // the mixed pairs would fail.
    void formatsAndOutputsAreTwoGroups() {
        const std::array<std::set<int>, 2> groups{{{140, 145, 150, 155}, {180, 190, 195}}};
        const TemplateDialog dialog(printDialogTemplate(), &owner_);
        for (const std::set<int>& group : groups) {
            for (const int id : group) {
                for (const int other : {140, 145, 150, 155, 180, 190, 195}) {
                    const bool same = dialog.control<QAbstractButton>(id)->group() ==
                                      dialog.control<QAbstractButton>(other)->group();
                    QVERIFY2(same == (group.count(other) == 1),
                             qPrintable(QString("%1 and %2").arg(id).arg(other)));
                }
            }
        }
    }

    void theTitleLabelLeadsToTheTitle() {
        // Judged after the run, since a QVERIFY inside the callback would return from the callback
        // alone and leave the test going.
        bool active = false;
        std::array<bool, 2> focused{};
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            active = QTest::qWaitForWindowActive(&d);
            // Moves the focus to the last option first, so that finding it on the title afterwards
            // proves that Alt+T moved it. Alt+E then starts from the title and has to reach the
            // first edit line of the group box "Dat&ensatz".
            d.control(320)->setFocus();
            QTest::keyClick(&d, Qt::Key_T, Qt::AltModifier);
            focused[0] = QApplication::focusWidget() == d.control(100);
            QTest::keyClick(&d, Qt::Key_E, Qt::AltModifier);
            focused[1] = QApplication::focusWidget() == d.control(160);
            test::endDialog(d, test::Ending::Escape);
        });
        PrintDialogState state = defaultState();
        QVERIFY(!dialogs_.runPrintDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        QVERIFY(active);
        QVERIFY2(focused[0], "Alt+T");
        QVERIFY2(focused[1], "Alt+E");
    }

    // The group boxes' mnemonics lead to the checked button of their radio
    // group, and the arrow keys move the check with the focus, round from
    // the group's end to its start.
    void theKeysChooseInTheRadioGroups() {
        std::array<bool, 2> focusedByMnemonic{};
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            // Key presses go to whatever has the focus, so the dialog must be the active window
            // before the first one.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
            focusedByMnemonic[0] = QApplication::focusWidget() == d.control(145);
            // From 145 the three steps lead to 150, 155 and round to 140, which leaves the formats
            // as {1, 0, 0, 0}. The focus widget is asked for anew each time because it moves with
            // the check.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(&d, Qt::Key_U, Qt::AltModifier);
            focusedByMnemonic[1] = QApplication::focusWidget() == d.control(195);
            // Two steps up from 195 pass 190 and end on 180, so the output becomes {1, 0, 0}.
            // Return then confirms the dialog from a radio button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        PrintDialogState state = defaultState();
        // Starts on the last output instead of the default first one; otherwise Alt+U landing on
        // the first button could not be told from landing on the checked one.
        state.output = {0, 0, 1};
        QVERIFY(dialogs_.runPrintDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        QVERIFY2(focusedByMnemonic[0], "Alt+F on the checked \"Formular\"");
        QVERIFY2(focusedByMnemonic[1], "Alt+U on the checked \"ANSI-Datei\"");
        PrintDialogState expected = defaultState();
        expected.format = {1, 0, 0, 0};
        expected.output = {1, 0, 0};
        QVERIFY(state == expected);
    }

    void eachTextShowsInItsEditLine_data() { addEditRows(); }

    // Every text differs, so that a text shown in another edit line fails.
    void eachTextShowsInItsEditLine() {
        QFETCH(int, index);
        PrintDialogState state;
        const std::array<const char*, 8> values{"T\xFCtel #D!", "12",   "3", "456", "7",
                                                "89",           "1234", "99"};
        // Fills all eight slots in each run although one is looked at, so that a mixed-up pair of
        // edit lines shows the wrong value. Each value keeps to its limit in kEdits, such as "456"
        // for the three characters of 130.
        for (std::size_t i = 0; i < values.size(); ++i) {
            setSlotText(texts(state)[i], values[i]);
        }
        QString shown;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            shown = edit(d, kEdits[index].id)->text();
            test::endDialog(d, test::Ending::Escape);
        });
        QVERIFY(!dialogs_.runPrintDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        // Widens the Latin-1 bytes to the QString that the edit line shows, so the byte FC of the
        // title compares as one letter.
        QCOMPARE(shown, QString::fromLatin1(values[index]));
    }

    void eachEditLineGoesIntoItsText_data() { addEditRows(); }

    void eachEditLineGoesIntoItsText() {
        QFETCH(int, index);
        PrintDialogState state = defaultState();
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            // Two characters fit even the shortest edit lines, and the "x" shows that the number
            // fields accept letters as well.
            retype(d, kEdits[index].id, "8x");
            test::endDialog(d, test::Ending::Confirm);
        });
        QVERIFY(dialogs_.runPrintDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        PrintDialogState expected = defaultState();
        setSlotText(texts(expected)[index], "8x");
        // Comparing whole records also catches a text that went into a second slot besides its
        // own.
        QVERIFY(state == expected);
    }

    void eachEditLineTakesItsLimit_data() { addEditRows(); }

    // A full text is shown whole, typing stops at the limit, and a number
    // field shows all its digits.
    void eachEditLineTakesItsLimit() {
        QFETCH(int, index);
        const EditLine line = kEdits[index];
        PrintDialogState state = defaultState();
        // Fills the slot to the brim, for 130 with "777". The digit differs from the ones typed
        // later, so text left over from this step cannot pass for typed text.
        setSlotText(texts(state)[index], std::string(line.limit, '7'));
        int shownLength = 0;
        int afterMoreTyping = 0;
        int digitsWidth = 0;
        int room = 0;
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            AnsiLineEdit* e = edit(d, line.id);
            shownLength = static_cast<int>(e->text().size());
            // Puts the cursor behind the text and drops any selection. With the text selected, the
            // next key would replace it and say nothing about the limit.
            e->end(false);
            QTest::keyClick(e, Qt::Key_5);
            afterMoreTyping = static_cast<int>(e->text().size());
            digitsWidth = e->fontMetrics().horizontalAdvance(QString(line.limit, '0'));
            // The width left for characters is the contents rectangle less the style's frame on
            // both sides. It is measured in the open dialog, where the final font and style apply.
            room = e->contentsRect().width() -
                   2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
            // Three characters too many: for 130 six are typed over the selection and "333" has to
            // remain.
            retype(d, line.id, QString(line.limit + 3, '3'));
            test::endDialog(d, test::Ending::Confirm);
        });
        QVERIFY(dialogs_.runPrintDialog(state));
        QVERIFY(run->shown && !run->leftOpen);
        QCOMPARE(shownLength, line.limit);
        QCOMPARE(afterMoreTyping, line.limit);
        QCOMPARE(std::string(slotText(texts(state)[index])), std::string(line.limit, '3'));
        // The title is exempt because a long text may scroll in its line; a number has to be
        // visible as a whole.
        if (line.id != 100) {
            QVERIFY2(digitsWidth <= room,
                     qPrintable(QString("%1 in %2").arg(digitsWidth).arg(room)));
        }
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

    // Each row gives the way of ending, the control to focus and whether the dialog counts as
    // confirmed. The three extra rows press Enter on the title, a number field and a check box.
    void theWayOfEndingDecides_data() {
        test::addEndingRows("Drucken", "Abbrechen",
                            {{"Enter in the title", 100},
                             {"Enter in a number field", 170},
                             {"Enter on an option", 310}});
    }

    // Every control is changed before the dialog ends.
    void theWayOfEndingDecides() {
        QFETCH(int, ending);
        QFETCH(int, focus);
        QFETCH(bool, confirmed);
        PrintDialogState state = defaultState();
        const auto run = test::whenDialog([&](TemplateDialog& d) {
            retype(d, 100, QString::fromUtf8("Suppen f\u00fcr #D! G\u00e4ste"));
            // These go to kEdits[1] to kEdits[7], hence the index i + 1 below. "abc" shows that a
            // number field's text is stored unchecked.
            const std::array<const char*, 7> numbers{"0", "2", "70", "3", "5", "abc", ""};
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                retype(d, kEdits[i + 1].id, numbers[i]);
                // retype() leaves the old text selected when there is nothing to type, so
                // Backspace empties the line.
                if (numbers[i][0] == '\0') {
                    QTest::keyClick(edit(d, kEdits[i + 1].id), Qt::Key_Backspace);
                }
            }
            // The default state has all fields and options on, so one click turns each of them
            // off. The clicks on 155 and 195 move the checks of the two radio groups.
            for (const int id : {155, 200, 210, 220, 230, 240, 250, 195, 290, 300, 310, 320}) {
                test::clickControl(d, id);
            }
            test::endDialog(d, static_cast<test::Ending>(ending), focus);
        });
        QCOMPARE(dialogs_.runPrintDialog(state), confirmed);
        QVERIFY(run->shown && !run->leftOpen);

        // The field and option words are left as constructed; they have to match the zeros that
        // the clicks produce.
        PrintDialogState changed;
        changed.title.assign("Suppen f\xFCr #D! G\xE4ste");
        changed.leftMargin.assign("0");
        changed.topMargin.assign("2");
        changed.pageLines.assign("70");
        changed.bottomMargin.assign("3");
        changed.firstRecord.assign("5");
        changed.lastRecord.assign("abc");
        changed.copies.assign("");
        changed.format = {0, 0, 0, 1};
        changed.output = {0, 0, 1};
        // A cancelled dialog must leave the caller's record as it was, although all the controls
        // had changed by then.
        QVERIFY(state == (confirmed ? changed : defaultState()));
    }
};

}  // namespace rezepta

QTEST_MAIN(rezepta::PrintDialogTest)
#include "PrintDialogTest.moc"
