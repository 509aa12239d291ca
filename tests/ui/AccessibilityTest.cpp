// What a screen reader finds: walking the accessibility tree of the main
// window and of every dialog, each edit line, button, check box, radio
// button and list carries a name, spoken without the mnemonic's "&"; the
// main window's lines are named after their fields, and its counter line and
// set name read as they show.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <vector>

#include "DialogTestSupport.h"
#include "base/CommandIds.h"
#include "manual/ManualText.h"
#include "records/Category.h"
#include "ui/AnsiText.h"
#include "ui/MainAccessibility.h"
#include "ui/MainWindow.h"
#include "ui/ManualController.h"
#include "ui/PrintDialog.h"
#include "ui/QtDialogs.h"

namespace rezepta {

namespace {

// One control as it was found. It holds copies rather than pointers into the tree, so a list of
// these can still be checked after the dialog it came from has closed.
struct Control {
    QAccessible::Role role;
    QString name;
    QString where;  // the widget's class and object, for failure output
};

// Decides which nodes must carry a name. Other roles, such as static text or the window itself,
// are not recorded, but collect() still walks through them to reach the controls below.
bool isControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::EditableText:
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::List:
            return true;
        default:
            return false;
    }
}

// Walks the tree depth first and records a node before its children, so `out` keeps the tree's
// order; the tests that compare whole lists of names depend on that. A null node, be it a missing
// child or a window without an interface, adds nothing.
void collect(QAccessibleInterface* node, std::vector<Control>& out) {
    if (node == nullptr) {
        return;
    }
    if (isControl(node->role())) {
        // The quoted part is the control's value, such as the text in an edit line, which helps to
        // find a control that has no name. A node without a QObject behind it is shown as "?".
        const QObject* object = node->object();
        out.push_back({node->role(), node->text(QAccessible::Name),
                       object ? QString::fromLatin1(object->metaObject()->className()) +
                                    QStringLiteral(" \"") + node->text(QAccessible::Value) +
                                    QStringLiteral("\"")
                              : QStringLiteral("?")});
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collect(node->child(i), out);
    }
}

// Takes the snapshot in one go. If the window has no accessible interface the result is empty,
// which expectAllNamed reports as a failure.
std::vector<Control> controlsOf(QWidget* window) {
    std::vector<Control> controls;
    collect(QAccessible::queryAccessibleInterface(window), controls);
    return controls;
}

// The names of the controls of one role, in the tree's order.
QStringList namesOf(const std::vector<Control>& controls, QAccessible::Role role) {
    // Duplicates are kept, so comparing the result with a list also checks how many controls of
    // the role there are.
    QStringList names;
    for (const Control& c : controls) {
        if (c.role == role) {
            names << c.name;
        }
    }
    return names;
}

// Fails on the first control without a usable name. The QVERIFY2 macros return from this helper
// only: the failure is recorded, but the calling test function goes on with its next statement.
void expectAllNamed(const std::vector<Control>& controls, const QString& window) {
    // Without this check a walk that found nothing would pass, since the loop below would have
    // nothing to reject.
    QVERIFY2(!controls.empty(), qPrintable(window + ": no controls found"));
    for (const Control& c : controls) {
        // A name of blanks counts as no name.
        QVERIFY2(!c.name.trimmed().isEmpty(), qPrintable(window + ": no name on " + c.where));
        // "&" before a character is a mnemonic's mark left over; "Men\u00fcs &
        // Tellergerichte" is a name.
        QVERIFY2(!c.name.contains(QRegularExpression(QStringLiteral("&\\S"))),
                 qPrintable(window + ": \"" + c.name + "\" on " + c.where));
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    // Must stay declared before dialogs_, which is constructed with a reference to it; members are
    // initialized in the order of their declaration.
    test::BeepingPlatform platform_;
    QtDialogs dialogs_{platform_};

    // Collects the controls of the dialog that `run` shows, then closes it.
    std::vector<Control> controlsOfDialog(const std::function<void()>& run) {
        // The callback has to be arranged before run() is called, because the dialog is handled
        // while run() is still busy showing it. Closing the dialog from inside the callback lets
        // run() return, and by then `controls` is filled.
        std::vector<Control> controls;
        bool shown = false;
        test::whenModal([&](QWidget* dialog) {
            shown = true;
            controls = controlsOf(dialog);
            dialog->close();
        });
        run();
        // On failure QVERIFY2 executes a bare `return;`, which a function returning a vector does
        // not allow, so the check sits in a lambda of its own. The function still returns after a
        // failure, with an empty list.
        [&] { QVERIFY2(shown, "the dialog did not show"); }();
        return controls;
    }

private slots:
    // Qt Test calls this once before the first test function, so the frame roles are installed
    // before any window here is asked for its role.
    void initTestCase() { installFrameRoles(); }

    void windowsAreFrames() {
        MainWindow window(platform_, dialogs_, {});
        ManualController manual(platform_);
        // The manual's window is fetched through lister() below, so the manual is shown first.
        manual.showManual();
        // The casts give both pointers one type, which the braced list needs for the loop.
        for (QWidget* frame :
             {static_cast<QWidget*>(&window), static_cast<QWidget*>(manual.lister())}) {
            QCOMPARE(QAccessible::queryAccessibleInterface(frame)->role(), QAccessible::Window);
        }
    }

    // Only the main window and the manual are made frames; a dialog stays a
    // dialog.
    void dialogsStayDialogs() {
        // The dialog is built but not shown: its role can be asked for without running it modally.
        TemplateDialog dialog(printDialogTemplate(), nullptr);
        QCOMPARE(QAccessible::queryAccessibleInterface(&dialog)->role(), QAccessible::Dialog);
    }

    // The pictures are drawn by the window; a screen reader finds a button
    // for each, the current category's checked, and the title as a text. Its
    // press clicks the picture.
    void categoryPicturesAreButtonsWithTheCurrentOneChecked() {
        MainWindow window(platform_, dialogs_, {});
        window.show();
        const CategoryAccess& access = window.categoryAccess();
        QAccessibleInterface* third = QAccessible::queryAccessibleInterface(access.button(3));
        QCOMPARE(third->text(QAccessible::Name), QString::fromUtf8("Suppen & Eintöpfe"));
        QVERIFY(third->actionInterface() != nullptr);

        // The press goes through the accessibility action, the way a screen reader triggers it,
        // and not through a simulated mouse click.
        third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

        // The press may be an animated click that ends a moment later.
        QTRY_COMPARE(int(window.workspace().store.currentCategory()), 3);
        // Looks at every picture's button, so that a second button left checked is noticed as well
        // as a missing mark on the third.
        for (int i = 1; i <= kCategoryCount; ++i) {
            QCOMPARE(QAccessible::queryAccessibleInterface(access.button(i))->state().checked,
                     i == 3);
        }
        // The title has to follow the change of category too; it reads the same as the name of
        // button 3.
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(access.title());
        QCOMPARE(title->role(), QAccessible::StaticText);
        QCOMPARE(title->text(QAccessible::Name), QString::fromUtf8("Suppen & Eintöpfe"));
    }

    // Each visible row of the manual is a text, read as shown, and follows
    // the scrolling.
    void manualRowsReadAsTheyShow() {
        ManualController manual(platform_);
        manual.showManual();
        ManualLister* lister = manual.lister();
        // Activation is up to the window system and may come late, so this polls until the window
        // is active or the time runs out.
        QTRY_VERIFY(lister->isActiveWindow());
        // Looks up and reads the labels anew on each call, so the same lambda serves before and
        // after scrolling. The indexes used below rely on findChildren returning the rows from top
        // to bottom.
        const auto rowTexts = [lister] {
            QStringList texts;
            for (QLabel* row : lister->findChildren<QLabel*>()) {
                texts << QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
            }
            return texts;
        };
        QCOMPARE(rowTexts().size(), 27);
        // The expected text is trimmed because the names come without the blanks around a row.
        QCOMPARE(rowTexts()[1], toQString(manualRow(1)).trimmed());

        // At first the 27 labels stand for rows 0 to 26. After the command the first label reads
        // row 26 and the last one row 52, so the row that was at the bottom is now at the top: a
        // step of 26, with one row in common.
        QVERIFY(manual.handleCommand(330));
        QCOMPARE(rowTexts()[0], toQString(manualRow(26)).trimmed());
        QCOMPARE(rowTexts()[26], toQString(manualRow(52)).trimmed());
    }

    // Buttons whose faces are signs, such as "<<--", tell little by name, so what they do is
    // checked in the description, which is a separate accessible text.
    void navigationButtonsDescribeWhatTheyDo() {
        MainWindow window(platform_, dialogs_, {});
        const struct {
            int id;
            const char* description;
        } buttons[] = {
            {control::kFirstRecord, "erster Datensatz"},
            {control::kTenBack, "10 Datensätze zurück"},
            {control::kNewRecord, "neuen Datensatz aufnehmen"},
            {control::kSort, "Sortieren"},
        };
        for (const auto& b : buttons) {
            QAccessibleInterface* node =
                QAccessible::queryAccessibleInterface(window.control(b.id));
            // The expected strings hold umlauts as UTF-8, hence fromUtf8.
            QCOMPARE(node->text(QAccessible::Description), QString::fromUtf8(b.description));
        }
    }

    void mainWindowControlsAreNamed() {
        MainWindow window(platform_, dialogs_, {});
        window.show();
        const std::vector<Control> controls = controlsOf(&window);
        expectAllNamed(controls, QStringLiteral("main window"));

        // The edit lines are compared as a whole list, so a missing, additional or reordered line
        // fails. Fields with several lines are numbered, which keeps their names apart.
        QCOMPARE(
            namesOf(controls, QAccessible::EditableText),
            QStringList({"Bezeichnung", "Menge", "Kategorie", "Quelle", "Zutaten 1", "Zutaten 2",
                         "Zubereitung 1", "Zubereitung 2", "Zubereitung 3", "Zubereitung 4"}));
        // For the buttons only the presence of these names is checked; others, such as those of
        // the category pictures, may stand between them.
        const QStringList buttons = namesOf(controls, QAccessible::Button);
        for (const char* name :
             {"Laden", "Speichern", "ENDE", "oOo", "xXx", "?S?", "ABC", "<<--", "...]"}) {
            QVERIFY2(buttons.contains(QString::fromUtf8(name)),
                     qPrintable(QStringLiteral("%1 in %2").arg(name, buttons.join(" | "))));
        }
    }

    void counterLineAndSetNameReadAsTheyShow() {
        MainWindow window(platform_, dialogs_, {});
        window.show();
        // The texts are set through the MainDisplay interface and read back through the
        // accessibility tree, which covers the path from the one to the other.
        MainDisplay& display = window;
        display.setCounterLine("3/16 (2)");
        display.setSetName("Auswahlmenge");
        QStringList texts;
        // All labels are gathered, so the test does not depend on which label shows which text.
        // Each must have an accessible interface, even an empty one.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
            QVERIFY(node != nullptr);
            texts << node->text(QAccessible::Name);
        }
        QVERIFY2(texts.contains("3/16 (2)"), qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains("Auswahlmenge"), qPrintable(texts.join(" | ")));
    }

    void dialogControlsAreNamed_data() {
        // The number is an index into `runs` in dialogControlsAreNamed. Rows and array must be
        // kept in step, or a row's tag names the wrong dialog in a failure.
        QTest::addColumn<int>("dialog");
        QTest::newRow("search") << 0;
        QTest::newRow("sort") << 1;
        QTest::newRow("print") << 2;
        QTest::newRow("exit") << 3;
        QTest::newRow("info") << 4;
        QTest::newRow("file open") << 5;
        QTest::newRow("file save") << 6;
    }
    void dialogControlsAreNamed() {
        QFETCH(int, dialog);
        SearchSettings search;
        SortDialogState sort{};
        PrintDialogState print{};
        std::uint16_t saveSettings = 0;
        PathBuffer path;
        path.assign("*.rzm");
        // Only the entry picked by the data row is called. The entries capture the settings above
        // by reference, so these have to outlive the call.
        const std::function<void()> runs[] = {
            [&] { dialogs_.runSearchDialog(search); },
            [&] { dialogs_.runSortDialog(sort); },
            [&] { dialogs_.runPrintDialog(print); },
            [&] { dialogs_.runExitDialog(saveSettings); },
            [&] { dialogs_.runInfoBox(); },
            [&] { dialogs_.chooseFile(FileDialogForm::Open, path); },
            [&] { dialogs_.chooseFile(FileDialogForm::Save, path); },
        };
        const std::vector<Control> controls = controlsOfDialog(runs[dialog]);
        expectAllNamed(controls, QString::fromLatin1(QTest::currentDataTag()));
    }

    // Names that come from a label rather than the control's own text.
    void fieldsAreNamedByTheirLabels_data() {
        // The indexes are those of dialogControlsAreNamed_data, so only 0, 2 and 5 occur here.
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("search")
            << 0
            << QStringList(
                   {"Bitte geben Sie den zu suchenden Ausdruck oder einen Teil davon ein."});
        QTest::newRow("print") << 2
                               << QStringList({QString::fromUtf8("Titelzeile (#D! Anzahl der zu "
                                                                 "druckenden Datensätze)"),
                                               "links", "oben", "Zeilen", "unten", "von", "bis",
                                               "Kopien"});
        // The label itself is written "Datei&name:"; the name loses the mnemonic's mark and keeps
        // the colon.
        QTest::newRow("file open") << 5 << QStringList({"Dateiname:"});
    }
    void fieldsAreNamedByTheirLabels() {
        QFETCH(int, dialog);
        QFETCH(QStringList, names);
        SearchSettings search;
        PrintDialogState print{};
        PathBuffer path;
        path.assign("*.rzm");
        // The empty entries hold the places of dialogs without a row here. Calling one would throw
        // std::bad_function_call, so a new row needs its entry filled in first.
        const std::function<void()> runs[] = {
            [&] { dialogs_.runSearchDialog(search); },
            {},
            [&] { dialogs_.runPrintDialog(print); },
            {},
            {},
            [&] { dialogs_.chooseFile(FileDialogForm::Open, path); },
        };
        const std::vector<Control> controls = controlsOfDialog(runs[dialog]);
        // Compares the whole list in the tree's order, so an edit line that is added or moved
        // needs its label entered in the data above.
        QCOMPARE(namesOf(controls, QAccessible::EditableText), names);
    }

    void sortKeyChoicesNameTheirFieldAndKey() {
        SortDialogState sort{};
        const std::vector<Control> controls =
            controlsOfDialog([&] { dialogs_.runSortDialog(sort); });
        QStringList radios = namesOf(controls, QAccessible::RadioButton);
        // The same field can be chosen for several sort keys. The number after the comma tells
        // these choices apart: "Feld #1, 2." is field 1 in the group of the second key.
        for (const char* name : {"Feld #1", "Feld #1, 2.", "Feld #4, 4.", "kein Feld, 3."}) {
            QVERIFY2(radios.contains(QString::fromUtf8(name)),
                     qPrintable(QStringLiteral("%1 in %2").arg(name, radios.join(" | "))));
        }
        // removeDuplicates returns how many entries it took out, so 0 means that no two radio
        // buttons share a name. It changes the list in place, which is why `radios` is not const.
        QCOMPARE(radios.removeDuplicates(), 0);
    }

    // The buttons named "Feld #n" say which field they stand for.
    void fieldButtonsDescribeTheirField() {
        PrintDialogState print{};
        SortDialogState sort{};
        const std::function<void()> runs[] = {[&] { dialogs_.runPrintDialog(print); },
                                              [&] { dialogs_.runSortDialog(sort); }};
        const QStringList fields = {"Bezeichnung", "Menge",   "Kategorie",
                                    "Quelle",      "Zutaten", "Zubereitung"};
        for (const auto& run : runs) {
            std::vector<QString> described;
            test::whenModal([&](QWidget* dialog) {
                for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                    // The button's own text may carry a mnemonic's mark, which would spoil the
                    // comparison with "Feld #"; spokenText removes it.
                    const QString name = spokenText(toAnsi(button->text()));
                    if (name.startsWith(QStringLiteral("Feld #"))) {
                        // Skips the six characters of "Feld #". The rest must be a plain number
                        // from 1 to 6, as n - 1 is the index into `fields`: "Feld #4" gives 4 and
                        // so fields[3], "Quelle".
                        const int n = name.mid(6).toInt();
                        QCOMPARE(button->accessibleDescription(), fields[n - 1]);
                        described.push_back(name);
                    }
                }
                dialog->close();
            });
            run();
            // Makes sure that the loop really met field buttons; with none found, no description
            // would have been compared.
            QVERIFY(described.size() >= 4);
        }
    }

    void spokenTextLeavesOutTheMnemonicMark_data() {
        // Each row is one rule: a single mark goes, a doubled one stands for a real "&", one with
        // nothing after it stays, and runs of blanks shrink to one while those at the ends vanish.
        // The last row has byte DF become "ß", which is C3 9F in UTF-8.
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("mark") << QByteArray("&Suchen") << QStringLiteral("Suchen");
        QTest::newRow("doubled mark")
            << QByteArray("Salz && Pfeffer") << QStringLiteral("Salz & Pfeffer");
        QTest::newRow("mark at the end") << QByteArray("Ende&") << QStringLiteral("Ende&");
        QTest::newRow("blanks") << QByteArray(" zwei   Blanks ") << QStringLiteral("zwei Blanks");
        QTest::newRow("Windows-1252") << QByteArray("Gro\xDF-/Kleinschreibung")
                                      << QString::fromUtf8("Gro\xC3\x9F-/Kleinschreibung");
    }
    void spokenTextLeavesOutTheMnemonicMark() {
        QFETCH(QByteArray, ansi);
        QFETCH(QString, spoken);
        // The length is passed along, so the view covers exactly the bytes of the row and needs no
        // terminating zero.
        QCOMPARE(spokenText(std::string_view(ansi.constData(), ansi.size())), spoken);
    }
};

}  // namespace rezepta

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(rezepta::AccessibilityTest)
#include "AccessibilityTest.moc"
