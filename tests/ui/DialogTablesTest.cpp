/*
 * Compares the exit, info and file dialogs with tables that give each control's id, kind, text and
 * place in dialog units. A test gets a dialog's name from its data row, builds the dialog with
 * build(), fetches the matching table with expected() and looks up each row's widget with find().
 * Further tests use the same tables to check that texts fit their controls and that icons have a
 * picture. The program's look and feel is set up once before all of them, since the sizes measured
 * depend on style and font.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "DialogTestSupport.h"
#include "ui/AnsiLineEdit.h"
#include "ui/Application.h"
#include "ui/ExitDialog.h"
#include "ui/FileDialog.h"
#include "ui/InfoDialog.h"

namespace rezepta {

namespace {

// DefaultButton is a kind of its own so that a table also fixes which button is the default one; a
// plain Button must not be.
enum class Kind { Button, DefaultButton, Edit, CheckBox, Label, Frame, Icon, List };

// A control as the dialog's description gives it, positions in dialog units.
struct Expected {
    // kNoId marks a label that the dialog does not give out by id; find() then goes by text and
    // place.
    int id;
    Kind kind;
    // A null pointer leaves the text unchecked, whereas "" demands that textOf() finds none.
    const char* text;  // UTF-8
    int x;
    int y;
    int w;
    int h;
};

// Position and size are in dialog units like those of the controls; the position is relative to
// the owner's client area.
struct ExpectedDialog {
    const char* name;
    const char* caption;
    int x;
    int y;
    int w;
    int h;
    bool systemMenu;
    std::vector<Expected> controls;
};

const ExpectedDialog kExit{
    "ENDE_BOX",
    "Programm beenden",
    90,
    91,
    140,
    71,
    true,
    {
        {1, Kind::Button, "&Beenden", 13, 49, 50, 14},
        {2, Kind::Button, "&Weiter", 78, 49, 50, 14},
        {100, Kind::CheckBox, "&Einstellungen sichern", 41, 27, 79, 12},
        {101, Kind::Icon, "", 7, 22, 17, 17},
        {102, Kind::Label, "Haben Sie denn \u00fcberhaupt schon Ihre MENUEKARTEI aktualisiert?", 22,
         6, 114, 18},
    }};

const ExpectedDialog kInfo{
    "INFO_BOX",
    "Wichtige Informationen",
    41,
    30,
    234,
    163,
    false,
    {
        {106, Kind::Frame, "", 69, 12, 97, 16},
        {102, Kind::Label, "\u00bb Rezepta Version 1.2 \u00ab", 73, 16, 89, 9},
        {104, Kind::Icon, "", 27, 12, 18, 18},
        {105, Kind::Icon, "", 190, 12, 18, 18},
        {107, Kind::Label,
         "Die kinderleicht zu bedienende Kochrezept-Verwaltung f\u00fcr alle Heim-, Hobby- und "
         "Gelegenheits-K\u00f6che und K\u00f6chinnen.",
         15, 38, 204, 17},
        {114, Kind::Icon, "", 190, 137, 18, 18},
        {115, Kind::Icon, "", 27, 137, 18, 18},
        {1, Kind::Button, "ZT - find' ich gut !!!", 65, 137, 104, 18},
    }};

// Both forms of the file dialog share this layout and differ in the confirming button's text and
// in the icon's id and x position. The texts of the name field (100) and of label 101 are left
// open.
std::vector<Expected> fileControls(const char* confirm, int iconId, int iconX) {
    return {
        {kNoId, Kind::Label, "Datei&name:", 7, 9, 36, 10},
        {100, Kind::Edit, nullptr, 49, 7, 98, 12},
        {kNoId, Kind::Label, "Verzeichnis:", 7, 21, 40, 10},
        {101, Kind::Label, nullptr, 49, 21, 98, 10},
        {kNoId, Kind::Label, "&Dateien:", 7, 34, 64, 9},
        {102, Kind::List, "", 7, 45, 64, 82},
        {kNoId, Kind::Label, "&Verzeichnisse:", 82, 34, 64, 9},
        {103, Kind::List, "", 82, 45, 64, 82},
        {1, Kind::DefaultButton, confirm, 153, 6, 50, 14},
        {2, Kind::Button, "&Abbrechen", 153, 24, 50, 14},
        {iconId, Kind::Icon, "", iconX, 70, 18, 20},
    };
}

const ExpectedDialog kOpen{"FILEOPEN", "Datei laden", 54,   42,
                           209,        133,           true, fileControls("&Laden", 105, 169)};
const ExpectedDialog kSave{"FILESAVE", "Datei speichern als",
                           54,         42,
                           209,        133,
                           true,       fileControls("&Speichern", 104, 170)};

// One dialog unit is two pixels in both directions: the "&Beenden" button at 13, 49 with size 50 x
// 14 lies at 26, 98 and measures 100 x 28.
QRect pixels(const Expected& e) {
    return {2 * e.x, 2 * e.y, 2 * e.w, 2 * e.h};
}

// Mnemonic marks are left in, as the tables hold them too. Frames and lists fall through to an
// empty string, which matches the "" of their rows.
QString textOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    return {};
}

bool isKind(QWidget* widget, Kind kind) {
    switch (kind) {
        case Kind::Button:
        case Kind::DefaultButton: {
            auto* button = qobject_cast<QPushButton*>(widget);
            return button != nullptr && button->isDefault() == (kind == Kind::DefaultButton);
        }
        case Kind::Edit:
            return dynamic_cast<AnsiLineEdit*>(widget) != nullptr;
        case Kind::CheckBox:
            return qobject_cast<QCheckBox*>(widget) != nullptr;
        // Labels and icons are both QLabels; a label is one without a picture.
        case Kind::Label: {
            auto* label = qobject_cast<QLabel*>(widget);
            return label != nullptr && label->pixmap().isNull();
        }
        case Kind::Frame:
            // The class is compared exactly, because a cast to QFrame would also accept a QLabel,
            // which derives from it.
            return widget->metaObject() == &QFrame::staticMetaObject;
        // This accepts a label without a picture too; everyIconShowsItsPicture checks the picture
        // itself.
        case Kind::Icon:
            return qobject_cast<QLabel*>(widget) != nullptr;
        case Kind::List:
            return qobject_cast<QListWidget*>(widget) != nullptr;
    }
    return false;
}

// The control an expected row stands for: by id, or else the label of
// that text and place.
QWidget* find(TemplateDialog& dialog, const Expected& e) {
    if (e.id != kNoId) {
        return dialog.control(e.id);
    }
    // Text and geometry must both match, so a label that has moved is reported as not found rather
    // than as misplaced.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QString::fromUtf8(e.text) && label->geometry() == pixels(e)) {
            return label;
        }
    }
    return nullptr;
}

}  // namespace

class DialogTablesTest : public QObject {
    Q_OBJECT

private:
    test::BeepingPlatform platform_;

    // Any name other than the first two gives a file dialog, and any but "FILEOPEN" the save form.
    // A new dialog needs its own branch here as well as a table in expected().
    std::unique_ptr<TemplateDialog> build(const QString& name, QWidget* owner) {
        if (name == "ENDE_BOX") {
            return std::make_unique<TemplateDialog>(exitDialogTemplate(), owner);
        }
        if (name == "INFO_BOX") {
            return std::make_unique<TemplateDialog>(infoBoxTemplate(), owner);
        }
        return std::make_unique<FileDialog>(
            owner, platform_, name == "FILEOPEN" ? FileDialogForm::Open : FileDialogForm::Save,
            "*.rz*");
    }

    // An unknown name falls back to the exit dialog's table, so a name added to the data rows must
    // be added to this list.
    static const ExpectedDialog& expected(const QString& name) {
        for (const ExpectedDialog* d : {&kExit, &kInfo, &kOpen, &kSave}) {
            if (name == d->name) {
                return *d;
            }
        }
        return kExit;
    }

private slots:
    void initTestCase() { setUpLookAndFeel(*qApp); }

    void controlsAreAsDescribed_data() {
        QTest::addColumn<QString>("name");
        // These names select both the dialog and its table; the other data functions reuse the
        // rows.
        for (const char* name : {"ENDE_BOX", "INFO_BOX", "FILEOPEN", "FILESAVE"}) {
            QTest::newRow(name) << QString(name);
        }
    }

    void controlsAreAsDescribed() {
        QFETCH(QString, name);
        const ExpectedDialog& e = expected(name);
        // Declared before the dialog so that it is destroyed after it; the other way round the
        // owner would delete its child while the unique_ptr still held it.
        QWidget owner;
        // The owner stands away from the screen's corner, so the position check below can tell a
        // place relative to the owner from one on the screen.
        owner.setGeometry(40, 30, 638, 458);
        owner.show();
        const std::unique_ptr<TemplateDialog> dialog = build(name, &owner);

        QCOMPARE(dialog->objectName(), name);
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8(e.caption));
        QCOMPARE(dialog->pos(), owner.mapToGlobal(QPoint(2 * e.x, 2 * e.y)));
        QCOMPARE(dialog->size(), QSize(2 * e.w, 2 * e.h));
        QCOMPARE((dialog->windowFlags() & Qt::WindowSystemMenuHint) != 0, e.systemMenu);

        int withId = 0;
        for (const Expected& c : e.controls) {
            const QString row = QString("%1 control %2 %3").arg(name).arg(c.id).arg(c.text);
            QWidget* widget = find(*dialog, c);
            QVERIFY2(widget != nullptr, qPrintable(row));
            QVERIFY2(isKind(widget, c.kind), qPrintable(row));
            QVERIFY2(widget->geometry() == pixels(c), qPrintable(row));
            if (c.text != nullptr) {
                QVERIFY2(textOf(widget) == QString::fromUtf8(c.text), qPrintable(row));
            }
            withId += c.id != kNoId ? 1 : 0;
        }
        // The loop finds missing controls, this count finds surplus ones: a file dialog's table
        // has 11 rows, 4 of them without id, so the dialog must give out exactly 7 controls.
        QCOMPARE(static_cast<int>(dialog->controls().size()), withId);
    }

    // With the program's style and font every text fits its control whole.
    void everyTextFitsItsControl_data() { controlsAreAsDescribed_data(); }

    void everyTextFitsItsControl() {
        QFETCH(QString, name);
        const std::unique_ptr<TemplateDialog> dialog = build(name, nullptr);
        for (const Expected& c : expected(name).controls) {
            QWidget* widget = find(*dialog, c);
            const QString row = QString("%1 control %2 %3").arg(name).arg(c.id).arg(c.text);
            QVERIFY2(widget != nullptr, qPrintable(row));
            const QSize size = widget->size();
            if (c.kind == Kind::Button || c.kind == Kind::DefaultButton ||
                c.kind == Kind::CheckBox) {
                // The size hint is what style and font ask for, so a hint larger than the control
                // means a clipped text.
                QVERIFY2(widget->sizeHint().width() <= size.width(), qPrintable(row));
                QVERIFY2(widget->sizeHint().height() <= size.height(), qPrintable(row));
            } else if (c.kind == Kind::Label && c.text != nullptr) {
                // The mark takes no room on the screen, so it is removed before measuring. The
                // text is wrapped at the label's width, and the height then tells whether all its
                // lines fit. Labels without a fixed text are passed over.
                const QString shown = QString::fromUtf8(c.text).remove('&');
                const QRect needed = widget->fontMetrics().boundingRect(QRect(QPoint(0, 0), size),
                                                                        Qt::TextWordWrap, shown);
                QVERIFY2(needed.width() <= size.width(), qPrintable(row));
                QVERIFY2(needed.height() <= size.height(), qPrintable(row));
            }
        }
    }

    void theNameFieldTakesSeventyNineCharacters() {
        FileDialog dialog(nullptr, platform_, FileDialogForm::Save, "*.rzm");
        // 100 is the id of the name field in fileControls().
        QCOMPARE(dialog.control<AnsiLineEdit>(100)->typedLimit(), 79);
    }

    void everyIconShowsItsPicture_data() { controlsAreAsDescribed_data(); }

    void everyIconShowsItsPicture() {
        QFETCH(QString, name);
        const std::unique_ptr<TemplateDialog> dialog = build(name, nullptr);
        for (const Expected& c : expected(name).controls) {
            if (c.kind == Kind::Icon) {
                // Asks for the widget by id, so icon rows need one; kNoId would not do here.
                QVERIFY2(!dialog->control<QLabel>(c.id)->pixmap().isNull(),
                         qPrintable(QString("%1 icon %2").arg(name).arg(c.id)));
            }
        }
    }
};

}  // namespace rezepta

QTEST_MAIN(rezepta::DialogTablesTest)
#include "DialogTablesTest.moc"
