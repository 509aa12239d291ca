/*
 * Checks the main window against tables and pixel formulas written out here, independently of the
 * program's own. The first part compares the controls, their geometry and their fonts with
 * kControls; the second types, pastes and clicks to test the limits of the edit lines and the rule
 * that an empty set lets no line take the focus. The last part computes the expected colour of
 * each pixel with stripPixel() and titlePixel() and compares it with the canvas after painting,
 * switching or clicking. Each test builds its own window through MainWindowFixture, or KeyedWindow
 * where keys must become commands.
 */
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <vector>

#include "MainWindowFixture.h"
#include "records/Category.h"
#include "ui/AnsiLineEdit.h"
#include "ui/AnsiText.h"
#include "ui/Application.h"
#include "ui/MainAccessibility.h"
#include "ui/Shortcuts.h"

// The registration functions generated from the program's resource file.
int qInitResources_Resources();
// Both are declared outside the namespaces because the generated functions are global; inside one,
// the declarations would name other functions and the program would not link.
int qCleanupResources_Resources();

namespace rezepta::test {
namespace {

// ---------------------------------------------------------------- controls

struct ControlRow {
    // 0 for the statics, which therefore cannot be found by id; labelAt() finds them by their
    // rectangle.
    int id;
    MainControlKind kind;
    const char* text;
    Qt::Alignment alignment;  // of the statics
    int x, y, width, height;
    // One more than the user can type: a value of 70 goes with a typing limit of 69. It is 0 for
    // the other kinds and not compared there.
    int textLength;  // of the edit lines
};

constexpr MainControlKind kStatic = MainControlKind::Static;
constexpr MainControlKind kEdit = MainControlKind::Edit;
constexpr MainControlKind kButton = MainControlKind::Button;
constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight;
// Fills the alignment column of edit lines and buttons, where it is not compared.
constexpr Qt::Alignment kNone{};

// The window's controls in the order they are created.
const std::vector<ControlRow> kControls{
    {0, kStatic, "", kCentre, 14, 91, 129, 16, 0},
    {0, kStatic, "Gesamtmenge", kCentre, 14, 109, 129, 16, 0},
    {0, kStatic, "<1>", kLeft, 13, 148, 25, 16, 0},
    {0, kStatic, "Bezeichnung", kRight, 39, 148, 90, 16, 0},
    {0, kStatic, "<2>", kLeft, 372, 148, 25, 16, 0},
    {0, kStatic, "Menge", kRight, 398, 148, 49, 16, 0},
    {0, kStatic, "<3>", kLeft, 13, 177, 25, 16, 0},
    {0, kStatic, "Kategorie", kRight, 39, 177, 90, 16, 0},
    {0, kStatic, "<4>", kLeft, 320, 177, 25, 16, 0},
    {0, kStatic, "Quelle", kRight, 346, 177, 46, 16, 0},
    {0, kStatic, "<5>", kLeft, 13, 206, 25, 16, 0},
    {0, kStatic, "Zutaten", kRight, 39, 206, 90, 16, 0},
    {0, kStatic, "<6>", kLeft, 13, 259, 25, 16, 0},
    {0, kStatic, "Zubereitung", kRight, 39, 259, 90, 16, 0},
    {200, kEdit, "", kNone, 138, 144, 220, 25, 70},
    {210, kEdit, "", kNone, 455, 144, 70, 25, 25},
    {220, kEdit, "", kNone, 138, 173, 167, 25, 40},
    {230, kEdit, "", kNone, 400, 173, 125, 25, 35},
    {240, kEdit, "", kNone, 138, 202, 387, 25, 120},
    {250, kEdit, "", kNone, 138, 226, 387, 25, 120},
    {260, kEdit, "", kNone, 138, 255, 387, 25, 120},
    {270, kEdit, "", kNone, 138, 279, 387, 25, 120},
    {280, kEdit, "", kNone, 138, 303, 387, 25, 120},
    {290, kEdit, "", kNone, 138, 327, 387, 25, 120},
    {100, kButton, "&Laden", kNone, 540, 143, 85, 30, 0},
    {110, kButton, "S&peichern", kNone, 540, 179, 85, 30, 0},
    {120, kButton, "&Drucken", kNone, 540, 215, 85, 30, 0},
    {130, kButton, "&Anleitung", kNone, 540, 251, 85, 30, 0},
    {140, kButton, "&Info", kNone, 540, 287, 85, 30, 0},
    {150, kButton, "&ENDE", kNone, 540, 323, 85, 30, 0},
    {340, kButton, "[...", kNone, 13, 422, 53, 30, 0},
    {320, kButton, "<<--", kNone, 75, 422, 53, 30, 0},
    {300, kButton, "<---", kNone, 137, 422, 53, 30, 0},
    {360, kButton, "o&Oo", kNone, 199, 422, 53, 30, 0},
    {370, kButton, "x&Xx", kNone, 261, 422, 53, 30, 0},
    {310, kButton, "--->", kNone, 323, 422, 53, 30, 0},
    {330, kButton, "-->>", kNone, 385, 422, 53, 30, 0},
    {350, kButton, "...]", kNone, 447, 422, 53, 30, 0},
    {380, kButton, "?&S?", kNone, 509, 422, 53, 30, 0},
    {390, kButton, "A&BC", kNone, 571, 422, 53, 30, 0},
};

std::string describe(const ControlRow& row) {
    return "control " + std::to_string(row.id) + " \"" + row.text + "\" at " +
           std::to_string(row.x) + "," + std::to_string(row.y);
}

QRect geometryOf(const ControlRow& row) {
    return {row.x, row.y, row.width, row.height};
}

// The static at the row's place, or nullptr.
QLabel* labelAt(const MainWindow& window, const ControlRow& row) {
    for (QLabel* label : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // The rectangle serves as the key, which works because no two statics in the table share
        // one. A label that is off by one pixel counts as missing, so callers must handle nullptr.
        if (label->geometry() == geometryOf(row)) {
            return label;
        }
    }
    return nullptr;
}

// The widget of a row: statics by their place, the others by id.
QWidget* widgetOf(const MainWindow& window, const ControlRow& row) {
    return row.kind == kStatic ? labelAt(window, row) : window.control(row.id);
}

TEST(MainControlTable, ListsTheControlsInCreationOrder) {
    // Must stop the test on a difference, since the loop reads both tables with the same index.
    ASSERT_EQ(kMainControls.size(), kControls.size());
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlRow& want = kControls[i];
        const MainControl& got = kMainControls[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + describe(want));
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_STREQ(got.text, want.text);
        EXPECT_EQ(QRect(got.x, got.y, got.width, got.height), geometryOf(want));
        if (want.kind == kStatic) {
            // Only the horizontal part is compared; a vertical flag in the program's alignment
            // does not matter here.
            EXPECT_EQ(alignmentOf(got.align) & Qt::AlignHorizontal_Mask, want.alignment);
        }
        if (want.kind == kEdit) {
            EXPECT_EQ(got.textLength, want.textLength);
        }
    }
}

class ControlWidgetTest : public testing::TestWithParam<ControlRow> {
protected:
    // Built anew for each row, so no row sees what another did to its window.
    MainWindowFixture f;
};

TEST_P(ControlWidgetTest, IsCreatedAsTheTableSays) {
    const ControlRow& row = GetParam();
    SCOPED_TRACE(describe(row));
    QWidget* widget = widgetOf(f.window, row);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &f.window);
    EXPECT_EQ(widget->geometry(), geometryOf(row));
    // The window is not shown in this test, so isVisible() would be false. isVisibleTo() asks
    // whether the control would appear along with its parent.
    EXPECT_TRUE(widget->isVisibleTo(&f.window));
    switch (row.kind) {
        case MainControlKind::Static: {
            // Needs no null check: for a static, widgetOf() searches among QLabel objects only.
            auto* label = qobject_cast<QLabel*>(widget);
            EXPECT_EQ(label->text(), toQString(row.text));
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, row.alignment);
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
            break;
        }
        case MainControlKind::Edit: {
            auto* edit = dynamic_cast<AnsiLineEdit*>(widget);
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->text().isEmpty());
            // For control 200 the table says 70, so the user can type 69 characters.
            EXPECT_EQ(edit->typedLimit(), row.textLength - 1);
            EXPECT_TRUE(edit->hasFrame());
            EXPECT_TRUE(edit->focusPolicy() & Qt::TabFocus);
            break;
        }
        case MainControlKind::Button: {
            auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), toQString(row.text));
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
            break;
        }
    }
}

std::string rowName(const testing::TestParamInfo<ControlRow>& info) {
    // Test names must be unique and may hold only letters, digits and underscores. Fourteen rows
    // share id 0, so the index comes first, as in "row0_id0" and "row14_id200".
    return "row" + std::to_string(info.index) + "_id" + std::to_string(info.param.id);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlWidgetTest, testing::ValuesIn(kControls), rowName);

TEST(MainWindowControls, AreExactlyThoseOfTheTable) {
    MainWindowFixture f;
    const auto direct = Qt::FindDirectChildrenOnly;
    // Beside them the window holds only what stands in for its pictures and
    // its title for screen readers.
    const CategoryAccess& access = f.window.categoryAccess();
    QList<QWidget*> controls = f.window.findChildren<QWidget*>(direct);
    // removeOne() is false when the widget is not in the list, so this also proves that the title
    // is a direct child of the window.
    EXPECT_TRUE(controls.removeOne(access.title()));
    for (int i = 1; i <= kCategoryCount; ++i) {
        EXPECT_TRUE(controls.removeOne(access.button(i)));
    }
    // The 14 statics, 10 edit lines and 16 buttons counted separately below add up to these 40.
    EXPECT_EQ(controls.size(), 40);
    QList<QLabel*> labels = f.window.findChildren<QLabel*>(direct);
    // The screen reader title is a label too and would make the count 15.
    labels.removeOne(access.title());
    EXPECT_EQ(labels.size(), 14);
    EXPECT_EQ(f.window.findChildren<QLineEdit*>(direct).size(), 10);
    EXPECT_EQ(f.window.findChildren<QPushButton*>(direct).size(), 16);
    // Rows 0 and 1 are the two lines of the set box. Comparing pointers shows that the window
    // writes the counter and the set name into these very labels.
    EXPECT_EQ(f.window.counterLabel(), labelAt(f.window, kControls[0]));
    EXPECT_EQ(f.window.setNameLabel(), labelAt(f.window, kControls[1]));
}

TEST(MainWindowFrame, HasAFixedClientAreaAndNoMaximizeBox) {
    MainWindowFixture f;
    ASSERT_TRUE(f.activate());
    EXPECT_EQ(f.window.size(), QSize(638, 458));
    EXPECT_EQ(f.window.minimumSize(), QSize(638, 458));
    EXPECT_EQ(f.window.maximumSize(), QSize(638, 458));
    EXPECT_FALSE(f.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f.window.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(f.window.windowTitle(), QStringLiteral("Kulinor's  Rezepta v1.2"));
    // Equal minimum and maximum sizes make Qt clamp this request back to 638 by 458.
    f.window.resize(800, 600);
    EXPECT_EQ(f.window.size(), QSize(638, 458));
}

// Whether `text` fits `width` pixels in the widget's font; says by how much
// it does not.
testing::AssertionResult fits(const QWidget& widget, const QString& text, int width) {
    QString shown = text;
    // The mark of a mnemonic takes no room of its own: "S&peichern" is measured as "Speichern".
    // The height is left to the callers.
    shown.remove(QLatin1Char('&'));
    const int advance = widget.fontMetrics().horizontalAdvance(shown);
    if (advance <= width) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << '"' << shown.toStdString() << "\" needs " << advance << " pixels, has " << width;
}

TEST(MainWindowFont, IsTheProgramFont) {
    MainWindowFixture f;
    // QFontInfo describes the font found on the system, whereas font() would only repeat what was
    // asked for. A missing font file therefore fails here.
    const QFontInfo info(f.window.control(200)->font());
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(info.pixelSize(), kFontPixelSize);
}

TEST(MainWindowFont, EveryTextFitsItsControl) {
    MainWindowFixture f;
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(describe(row));
        QWidget* widget = widgetOf(f.window, row);
        ASSERT_NE(widget, nullptr);
        const QFontMetrics metrics = widget->fontMetrics();
        switch (row.kind) {
            case MainControlKind::Static:
                EXPECT_TRUE(fits(*widget, toQString(row.text), widget->contentsRect().width()));
                EXPECT_LE(metrics.height(), widget->contentsRect().height());
                break;
            case MainControlKind::Button: {
                // The style draws the label inside the button's contents rectangle.
                QStyleOptionButton option;
                option.initFrom(widget);
                option.text = toQString(row.text);
                // Asking the style takes the borders and margins of the button into account, which
                // contentsRect() of the widget would not do.
                const QRect contents =
                    widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
                EXPECT_TRUE(fits(*widget, option.text, contents.width()));
                EXPECT_LE(metrics.height(), contents.height());
                break;
            }
            case MainControlKind::Edit: {
                // QLineEdit keeps one pixel above and below the text.
                QStyleOptionFrame option;
                option.initFrom(widget);
                // initFrom() does not set the frame width. It has to be filled in here, because
                // the style takes the contents rectangle from it.
                option.lineWidth =
                    widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
                const QRect contents =
                    widget->style()->subElementRect(QStyle::SE_LineEditContents, &option, widget);
                // Only the height is checked, since an edit line has no fixed text whose width
                // could be measured.
                EXPECT_LE(metrics.height(), contents.height() - 2);
                break;
            }
        }
    }
}

TEST(MainWindowFont, TheWidestCounterLineAndSetNameFit) {
    MainWindowFixture f;
    // These two labels change while the program runs, and the table knows only their first texts,
    // "" and "Gesamtmenge". The longer ones therefore need a check of their own.
    EXPECT_TRUE(fits(*f.window.counterLabel(), QStringLiteral("250/250 (250)"),
                     f.window.counterLabel()->contentsRect().width()));
    EXPECT_TRUE(fits(*f.window.setNameLabel(), QStringLiteral("Selektionsmenge"),
                     f.window.setNameLabel()->contentsRect().width()));
}

// -------------------------------------------------------------- edit lines

struct LineCase {
    int line;
    int id;
    int typed;     // what the user can type
    // One more than can be typed, so a full line from a record can be longer than anything the
    // user could enter.
    int capacity;  // what the record's line holds
};

const std::vector<LineCase> kLines{
    {1, 200, 69, 70},   {2, 210, 24, 25},    {3, 220, 39, 40},   {4, 230, 34, 35},
    {5, 240, 119, 120}, {6, 250, 119, 120},  {7, 260, 119, 120}, {8, 270, 119, 120},
    {9, 280, 119, 120}, {10, 290, 119, 120},
};

// Types one character as a keyboard would deliver it, whatever its script.
void typeCharacter(QWidget* widget, const QString& character) {
    // The character travels as the text of the event with an unknown key code, so letters without
    // a Qt key and characters beyond 16 bits can be sent as well.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &release);
}

class EditLineTest : public testing::TestWithParam<LineCase> {
protected:
    void SetUp() override {
        // The order matters: without a record the window lets no line have the focus, and without
        // an active window setFocus() does not take effect yet.
        f.addRecords(1);
        ASSERT_TRUE(f.activate());
        edit = qobject_cast<QLineEdit*>(f.window.control(GetParam().id));
        ASSERT_NE(edit, nullptr);
        // Removes the text that addRecords() put there, "Rezept 1" or "Zeile <n>", so each test
        // begins with an empty line.
        f.window.setLineText(GetParam().line, "");
        edit->setFocus();
        ASSERT_EQ(f.window.focusedLine(), GetParam().line);
    }

    MainWindowFixture f;
    // Belongs to the window in f; valid only between SetUp() and the end of the test.
    QLineEdit* edit = nullptr;
};

TEST_P(EditLineTest, TypingStopsAtTheLimit) {
    QTest::keyClicks(edit, QString(GetParam().typed + 5, QLatin1Char('k')));
    EXPECT_EQ(edit->text().size(), GetParam().typed);
    EXPECT_EQ(f.window.lineText(GetParam().line), std::string(GetParam().typed, 'k'));
    EXPECT_TRUE(f.window.lineModified(GetParam().line));
}

TEST_P(EditLineTest, ShowsAFullLineOfTheRecordWhole) {
    const std::string full(GetParam().capacity, 'v');
    f.window.setLineText(GetParam().line, full);
    EXPECT_EQ(f.window.lineText(GetParam().line), full);
    EXPECT_FALSE(f.window.lineModified(GetParam().line));
    edit->end(false);
    // The line is already over its typing limit, so the letter is refused and nothing is cut off
    // to make room.
    QTest::keyClick(edit, Qt::Key_W);
    EXPECT_EQ(f.window.lineText(GetParam().line), full);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace takes the last character, while substr(1) drops the first; as all are "v", the
    // results are equal.
    EXPECT_EQ(f.window.lineText(GetParam().line), full.substr(1));
}

TEST_P(EditLineTest, RefusesTypedCharactersWindows1252CannotHold) {
    for (const char* c : {"K", "\u00e4", "\u03a9", "\u20ac", "\u4e2d", "\u00df", "\U0001F600"}) {
        typeCharacter(edit, QString::fromUtf8(c));
    }
    // Of the seven characters four have a Windows-1252 code: K, a umlaut as E4, the euro sign as
    // 80 and sharp s as DF. The other three leave no trace, not even a question mark.
    EXPECT_EQ(f.window.lineText(GetParam().line), "K\xE4\x80\xDF");
}

TEST_P(EditLineTest, RefusesPastedTextWindows1252CannotHoldOrThatDoesNotFit) {
    QClipboard* clipboard = QApplication::clipboard();
    // The last letter alone spoils the text: the paste is refused as a whole, and the part that
    // could be held is not inserted either.
    clipboard->setText(QString::fromUtf8("K\u00e4se \u03a9"));
    edit->paste();
    EXPECT_EQ(f.window.lineText(GetParam().line), "");
    clipboard->setText(QString(GetParam().typed + 1, QLatin1Char('p')));
    edit->paste();
    EXPECT_EQ(f.window.lineText(GetParam().line), "");
    // The control case: a short text that can be encoded does arrive, so the empty results above
    // are not due to pasting being dead.
    clipboard->setText(QString::fromUtf8("K\u00e4se"));
    edit->paste();
    EXPECT_EQ(f.window.lineText(GetParam().line), "K\xE4se");
}

std::string lineName(const testing::TestParamInfo<LineCase>& info) {
    return "line" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Lines, EditLineTest, testing::ValuesIn(kLines), lineName);

// ------------------------------------------------------- focus and guard

// A main window whose keys become its commands, as in the program.
struct KeyedWindow : MainWindowFixture {
    // A filter on the application object sees key events before their receivers do. The window and
    // the filter object both exist by the time this body runs.
    KeyedWindow() { qApp->installEventFilter(&shortcuts); }
    // Runs before the members are destroyed, so the application does not go on calling a filter
    // that is being taken apart.
    ~KeyedWindow() { qApp->removeEventFilter(&shortcuts); }

    // The handler keeps a pointer to this object, so a KeyedWindow must stay where it was built.
    ShortcutFilter shortcuts{[this](int command) { window.commands().runCommand(command); }};
};

struct FocusCase {
    Qt::Key key;
    int line;
};

class FocusKeyTest : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusKeyTest, GoesToTheFieldsFirstLineOnlyWhenTheSetHasRecords) {
    KeyedWindow empty;
    ASSERT_TRUE(empty.activate());
    // Sent to the native window and not to a widget, so the key takes the same way through Qt as
    // one from the keyboard and passes the application filter.
    QTest::keyClick(empty.window.windowHandle(), GetParam().key, Qt::AltModifier);
    // 0 stands for no line, as the lines count from 1.
    EXPECT_EQ(empty.window.focusedLine(), 0);
    EXPECT_EQ(QApplication::focusWidget(), &empty.window);
    // Gives up the active state so that the second window can take it.
    empty.window.hide();

    KeyedWindow filled;
    filled.addRecords(2);
    ASSERT_TRUE(filled.activate());
    // Starts from the window itself, so the line found below can only come from the key.
    filled.window.setFocus();
    QTest::keyClick(filled.window.windowHandle(), GetParam().key, Qt::AltModifier);
    EXPECT_EQ(filled.window.focusedLine(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(AltDigits, FocusKeyTest,
                         testing::Values(FocusCase{Qt::Key_1, 1}, FocusCase{Qt::Key_3, 3},
                                         FocusCase{Qt::Key_5, 5}, FocusCase{Qt::Key_6, 7}));

std::string allLines(const MainWindow& window) {
    std::string text;
    for (int n = 1; n <= kLineCount; ++n) {
        // The bar after each line keeps empty lines countable: ten empty lines give ten bars, and
        // a stray letter shows in which line it landed.
        text += window.lineText(n) + "|";
    }
    return text;
}

// Types `text` as the window system would deliver it: to the focus widget.
void typeThroughWindow(MainWindow& window, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        QTest::keyClick(window.windowHandle(), *c);
    }
}

class GuardTest : public testing::TestWithParam<int> {};

TEST_P(GuardTest, AClickIntoALineOfAnEmptySetLeavesTheFocusOnTheWindow) {
    KeyedWindow k;
    ASSERT_TRUE(k.activate());
    QWidget* edit = k.window.control(190 + 10 * GetParam());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(QApplication::focusWidget(), &k.window);
    typeThroughWindow(k.window, "Hallo");
    // Checks all ten lines, since the typing could have landed in another one than the line
    // clicked.
    EXPECT_EQ(allLines(k.window), "||||||||||");
    EXPECT_FALSE(k.window.lineModified(GetParam()));
}

// The inside of an empty line holds nothing but its background: no caret
// left blinking in a line that does not have the focus.
TEST_P(GuardTest, AClickIntoALineOfAnEmptySetLeavesNoCaretThere) {
    KeyedWindow k;
    ASSERT_TRUE(k.activate());
    QWidget* edit = k.window.control(190 + 10 * GetParam());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, 10));
    // Format_RGB32 makes each pixel fully opaque, so it can be compared directly with the value of
    // rgb() on the next line.
    const QImage image = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = edit->palette().color(QPalette::Base).rgb();
    // A margin of four pixels leaves out the frame, which differs from the background.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            ASSERT_EQ(image.pixel(x, y), background) << "at " << x << "," << y;
        }
    }
}

TEST_P(GuardTest, AClickIntoALineOfAFilledSetTakesTheTyping) {
    KeyedWindow k;
    k.addRecords(1);
    ASSERT_TRUE(k.activate());
    // The record's line is not empty after addRecords(), and the typed text would be mixed with
    // what is there.
    k.window.setLineText(GetParam(), "");
    QWidget* edit = k.window.control(190 + 10 * GetParam());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(k.window.focusedLine(), GetParam());
    typeThroughWindow(k.window, "Hallo");
    EXPECT_EQ(k.window.lineText(GetParam()), "Hallo");
}

INSTANTIATE_TEST_SUITE_P(Lines, GuardTest, testing::Values(1, 2, 6, 7, 10));

// Counts the focus-in events of the widgets it watches.
class FocusInCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            ++count;
        }
        // Passes the event on, so counting does not change where the focus goes.
        return QObject::eventFilter(watched, event);
    }
};

// Shift+Tab walks Qt's focus chain backwards; from the first command button
// the previous stop is the last edit line, but only while there is a record.
TEST(MainWindowFocus, ShiftTabEntersNoLineWhileTheSetIsEmpty) {
    // The run with one record shows that the key really leads into the last line; without it, a
    // count of 0 for the empty set would prove little.
    for (const int records : {0, 1}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        KeyedWindow k;
        k.addRecords(records);
        ASSERT_TRUE(k.activate());
        FocusInCounter linesEntered;
        for (int n = 1; n <= kLineCount; ++n) {
            // Watches the events and not just the final focus, so a line that gets the focus and
            // hands it on at once is counted too.
            k.window.control(190 + 10 * n)->installEventFilter(&linesEntered);
        }
        k.window.control(100)->setFocus();
        QTest::keyClick(k.window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        if (records == 0) {
            // 80 more presses for 40 table rows go round the focus chain more than once, so an
            // edit line anywhere in it would be met.
            for (int i = 0; i < 2 * static_cast<int>(kMainControls.size()); ++i) {
                QTest::keyClick(k.window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            }
            EXPECT_EQ(linesEntered.count, 0);
            EXPECT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(k.window.focusedLine(), 0);
        } else {
            // Exactly one: the focus goes straight to the last line without touching another on
            // the way.
            EXPECT_EQ(linesEntered.count, 1);
            EXPECT_EQ(k.window.focusedLine(), kLineCount);
        }
        k.window.hide();
    }
}

// Without a focused line, Enter makes a new record and Up and Down step
// through the records: so it is when the window first shows.
TEST(MainWindowFocus, IsOnTheWindowItselfWhenItFirstShows) {
    MainWindowFixture f;
    f.addRecords(2);
    ASSERT_TRUE(f.activate());
    EXPECT_EQ(f.window.focusedLine(), 0);
    EXPECT_EQ(QApplication::focusWidget(), &f.window);
}

// ---------------------------------------------------------------- painting

// The left edge of the title of categories 1 … 6 (index 0 unused).
constexpr std::array<int, 7> kTitleLeft{0, 182, 160, 208, 214, 211, 194};
// Slot 0 is filler so that a category number can be the index. The left edges above centre each
// title on x = 310: category 3 is 205 wide, and 310 - 205 / 2 = 208 in whole numbers.
constexpr std::array<QSize, 7> kTitleSize{
    {{0, 0}, {256, 27}, {300, 27}, {205, 26}, {193, 21}, {198, 21}, {233, 21}}};

QImage resourceImage(const QString& name) {
    // A name that is not found gives a null image and no error; the size checks in
    // PaintTest::SetUp() catch that.
    return QImage(QStringLiteral(":/") + name).convertToFormat(QImage::Format_RGB32);
}

QImage picture(int i) {
    return resourceImage(QStringLiteral("btn-%1").arg(i));
}
QImage title(int c) {
    return resourceImage(QStringLiteral("titel-%1").arg(c));
}

// Whether (x, y) lies on the outline of the rectangle whose corner pixels are
// (l, t) and (r, b).
bool onOutline(int x, int y, int l, int t, int r, int b) {
    // Needed besides the edge tests, because x == l alone would also hold far above and below the
    // rectangle.
    const bool inside = x >= l && x <= r && y >= t && y <= b;
    return inside && (x == l || x == r || y == t || y == b);
}

// The category strip with the highlight around category c: the pictures,
// and around picture c six one-pixel rings from (a+6, 6)–(104c+6, 76)
// inwards: black, dark grey, light grey, white, light grey, dark grey.
QRgb stripPixel(int x, int y, int c, const std::array<QImage, 7>& pictures) {
    for (int i = 1; i <= kCategoryCount; ++i) {
        // The pictures begin at 12, 116, 220, 324, 428 and 532 and are 93 wide and 59 high, so the
        // first covers columns 12 to 104 and rows 12 to 70.
        const int left = 12 + 104 * (i - 1);
        if (x >= left && x < left + 93 && y >= 12 && y < 71) {
            return pictures[i].pixel(x - left, y - 12);
        }
    }
    constexpr std::array<QRgb, 6> kRings{kBlack, kDarkGrey,  kLightGrey,
                                         kWhite, kLightGrey, kDarkGrey};
    const int a = 104 * (c - 1);
    for (int d = 0; d < 6; ++d) {
        // For c = 2 the outer ring runs from (110, 6) to (214, 76) and the innermost from (115,
        // 11) to (209, 71), directly around the picture at 116 to 208. Column 110 is also the
        // outer right edge for c = 1, so neighbouring frames share a column.
        if (onOutline(x, y, a + 6 + d, 6 + d, 104 * c + 6 - d, 76 - d)) {
            return kRings[d];
        }
    }
    return kWhite;
}

// The title area of category c: white, the underline bar as four nested
// rings (black, dark grey, light grey, white) from (left−1, 120)–(right+1,
// 126), and the title bitmap ANDed onto both at (left, 97).
QRgb titlePixel(int x, int y, int c, const QImage& titleImage) {
    const int left = kTitleLeft[c];
    const int right = left + titleImage.width();
    constexpr std::array<QRgb, 4> kBar{kBlack, kDarkGrey, kLightGrey, kWhite};
    QRgb colour = kWhite;
    for (int d = 0; d < 4; ++d) {
        // The bar is seven rows high. The rings close in from both sides until the fourth, at d =
        // 3, is just the white row 123.
        if (onOutline(x, y, left - 1 + d, 120 + d, right + 1 - d, 126 - d)) {
            colour = kBar[d];
        }
    }
    if (x >= left && x < right && y >= 97 && y < 97 + titleImage.height()) {
        // White leaves the title's pixel as it is, and black stays black. It matters where a title
        // reaches into the bar: one of height 27 covers rows 97 to 123, one of height 21 ends at
        // 117.
        colour &= titleImage.pixel(x - left, y - 97);
    }
    return colour;
}

// Compares the pixels of `area` in `image` with `expected(x, y)`; names the
// first difference and counts them all.
template <typename Expected>
testing::AssertionResult pixelsMatch(const QImage& image, const QRect& area, Expected expected) {
    int differences = 0;
    QPoint firstAt;
    QRgb firstGot = 0;
    QRgb firstWant = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb want = expected(x, y);
            const QRgb got = image.pixel(x, y);
            // The counter goes up only for a differing pixel, and the comparison with its old
            // value is true just once, so the first place and its colours are kept while the count
            // goes on.
            if (got != want && differences++ == 0) {
                firstAt = QPoint(x, y);
                firstGot = got;
                firstWant = want;
            }
        }
    }
    if (differences == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << differences << " pixels differ, first (" << firstAt.x() << ", " << firstAt.y()
           << ") is " << colourName(firstGot) << ", expected " << colourName(firstWant);
}

// The whole width of the window down to row 83. The outer ring ends at row 76, so remains of a
// frame below it are noticed as well.
constexpr QRect kStrip(0, 0, 638, 84);
// Columns 150 to 479 and rows 88 to 135. The widest title covers 160 to 459 and its bar one column
// more on each side, so a margin that must stay white is part of the check.
constexpr QRect kTitleSurroundings(150, 88, 330, 48);

class PaintTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= kCategoryCount; ++i) {
            // Loaded before the test body runs, which lets PaintingLoadsNoResources compare
            // pictures after the resources are gone.
            pictures[i] = picture(i);
            titles[i] = title(i);
            // Has to stop the test: stripPixel() reads 93 by 59 pixels whatever the size of the
            // image.
            ASSERT_EQ(pictures[i].size(), QSize(93, 59)) << "btn-" << i;
            ASSERT_EQ(titles[i].size(), kTitleSize[i]) << "titel-" << i;
        }
    }

    testing::AssertionResult showsCategory(const QImage& canvas, int c) {
        // The result is kept in the if statement so that its message, with the first differing
        // pixel, can be passed on with the name of the area added.
        if (auto strip = pixelsMatch(canvas, kStrip,
                                     [&](int x, int y) { return stripPixel(x, y, c, pictures); });
            !strip) {
            return strip << " in the category strip";
        }
        if (auto area = pixelsMatch(canvas, kTitleSurroundings,
                                    [&](int x, int y) { return titlePixel(x, y, c, titles[c]); });
            !area) {
            return area << " in the title area";
        }
        return testing::AssertionSuccess();
    }

    std::array<QImage, 7> pictures;
    std::array<QImage, 7> titles;
};

class HighlightTest : public PaintTest, public testing::WithParamInterface<int> {};

TEST_P(HighlightTest, PaintFramesTheCurrentPictureAndShowsItsTitle) {
    const int c = GetParam();
    MainWindowFixture f;
    // Sets the category in the store without running a command, so what appears on the canvas is
    // the work of painting alone.
    f.store().adoptCategory(c);
    const QImage canvas = f.paint();
    ASSERT_EQ(canvas.size(), QSize(638, 458));
    EXPECT_TRUE(showsCategory(canvas, c));
    // Spot checks of the frames named by their rectangles.
    const int a = 104 * (c - 1);
    // These points are worked out without stripPixel(), so an error in that function cannot hide
    // here. For category 3 the frame must be black at 214 and 318 and the drawing white again at
    // 319.
    EXPECT_EQ(canvas.pixel(a + 6, 40), kBlack);
    EXPECT_EQ(canvas.pixel(104 * c + 6, 40), kBlack);
    EXPECT_EQ(canvas.pixel(104 * c + 7, 40), kWhite);
    EXPECT_EQ(canvas.pixel(a + 40, 76), kBlack);
    EXPECT_EQ(canvas.pixel(a + 40, 77), kWhite);
    EXPECT_EQ(canvas.pixel(kTitleLeft[c] - 1, 123), kBlack);
    EXPECT_EQ(canvas.pixel(kTitleLeft[c] - 2, 123), kWhite);
}

TEST_P(HighlightTest, SwitchingErasesThePreviousHighlight) {
    const int previous = GetParam();
    for (int c = 1; c <= kCategoryCount; ++c) {
        if (c == previous) {
            continue;
        }
        SCOPED_TRACE("from category " + std::to_string(previous) + " to " + std::to_string(c));
        MainWindowFixture f;
        f.store().adoptCategory(previous);
        ASSERT_TRUE(showsCategory(f.paint(), previous));
        // The commands run from 400 for category 1 to 450 for category 6.
        ASSERT_TRUE(f.window.commands().runCommand(400 + 10 * (c - 1)));
        ASSERT_EQ(f.store().currentCategory(), c);
        // Reads the canvas without painting first, to see what the command itself drew; the next
        // line checks that painting agrees.
        EXPECT_TRUE(showsCategory(f.window.canvas(), c)) << "as drawn by the switch";
        EXPECT_TRUE(showsCategory(f.paint(), c)) << "after a repaint";

        MainWindowFixture fresh;
        fresh.store().adoptCategory(c);
        // Compares the whole canvas, so traces of the old highlight outside the strip and the
        // title area are found too.
        EXPECT_EQ(f.window.canvas(), fresh.paint()) << "differs from a fresh window's drawing";
    }
}

// The end of the range is excluded, which gives categories 1 to 6.
INSTANTIATE_TEST_SUITE_P(Categories, HighlightTest, testing::Range(1, 7));

// A line from `from` to `to` without its end point, as the shadows are drawn.
void addLine(std::map<std::pair<int, int>, QRgb>& pixels, QPoint from, QPoint to, QRgb colour) {
    // The difference of the two comparisons is the sign of the distance: 1, 0 or -1 on each axis.
    // The loop ends only when it meets the end point exactly, so lines must be horizontal,
    // vertical or at 45 degrees.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from; p != to; p += step) {
        pixels[{p.x(), p.y()}] = colour;
    }
}

TEST_F(PaintTest, DrawsTheSetBoxTheShadowsAndTheIcon) {
    MainWindowFixture f;
    const QImage canvas = f.paint();

    // Expected colours by position. A later entry replaces an earlier one at the same place, so
    // the parts are entered in the order in which they cover each other.
    std::map<std::pair<int, int>, QRgb> want;
    for (int x = 12; x <= 144; ++x) {
        for (int y : {86, 129}) {
            want[{x, y}] = kBlack;
        }
    }
    for (int y = 86; y <= 129; ++y) {
        for (int x : {12, 144}) {
            want[{x, y}] = kBlack;
        }
    }
    for (int x = 13; x <= 143; ++x) {
        for (int y : {87, 128}) {
            want[{x, y}] = kLightGrey;
        }
    }
    for (int y = 87; y <= 128; ++y) {
        for (int x : {13, 143}) {
            want[{x, y}] = kLightGrey;
        }
    }
    // Three corners of an open angle: bottom left, bottom right and top right. Two lines along
    // them form the shadow below and to the right of a box.
    struct Shadow {
        QPoint first, second, third;
    };
    const std::array<Shadow, 7> shadows{{
        {{11, 128}, {143, 128}, {143, 84}},
        {{137, 167}, {356, 167}, {356, 142}},
        {{454, 167}, {523, 167}, {523, 142}},
        {{137, 196}, {303, 196}, {303, 171}},
        {{399, 196}, {523, 196}, {523, 171}},
        {{137, 249}, {523, 249}, {523, 200}},
        {{137, 350}, {523, 350}, {523, 253}},
    }};
    // Each shadow is drawn twice, two pixels off in dark grey and three pixels off in light grey.
    // For the first one, k = 2 gives a line from (13, 130) to (145, 130) and one from there up to
    // (145, 86).
    for (const auto& [k, colour] : {std::pair{2, kDarkGrey}, std::pair{3, kLightGrey}}) {
        const QPoint offset(k, k);
        for (const Shadow& s : shadows) {
            addLine(want, s.first + offset, s.second + offset, colour);
            addLine(want, s.second + offset, s.third + offset, colour);
            // The lines leave out their end point, so the last pixel, (145, 86) in that case, must
            // still be white. try_emplace() keeps an entry that is already there.
            want.try_emplace({s.third.x() + k, s.third.y() + k}, kWhite);
        }
    }
    for (const auto& [at, colour] : want) {
        // Compared by name so that a failure prints colours such as "dark grey" and not bare
        // numbers.
        EXPECT_EQ(colourName(canvas.pixel(at.first, at.second)), colourName(colour))
            << "at (" << at.first << ", " << at.second << ")";
    }
    // Fixed points around the first shadow, read off without addLine(): where each line starts,
    // the last pixel before the corner and the end points left out.
    EXPECT_EQ(canvas.pixel(13, 130), kDarkGrey);
    EXPECT_EQ(canvas.pixel(144, 130), kDarkGrey);
    EXPECT_EQ(canvas.pixel(145, 86), kWhite);
    EXPECT_EQ(canvas.pixel(14, 131), kLightGrey);
    EXPECT_EQ(canvas.pixel(13, 131), kWhite);

    // Here the alpha channel is kept, as it decides which pixels the icon covers.
    const QImage icon = QImage(QStringLiteral(":/programm")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = icon.pixel(x, y);
            const QRgb got = canvas.pixel(54 + x, 303 + y);
            // Opaque pixels must be copied unchanged to (54, 303) onwards, and clear ones must
            // show the white ground. Partly transparent pixels are not checked.
            if (qAlpha(p) == 255) {
                ++opaque;
                EXPECT_EQ(got, p) << "icon pixel " << x << "," << y;
            } else if (qAlpha(p) == 0) {
                EXPECT_EQ(got, kWhite) << "icon pixel " << x << "," << y;
            }
        }
    }
    // Without this, an icon that is wholly transparent would pass the loop with nothing drawn.
    EXPECT_GT(opaque, 100);
}

// F4 with modified data, a repaint while the save question is open, Cancel;
// then F2 and No: only category 2 is framed, on the canvas as the switch left
// it and after a repaint.
TEST_F(PaintTest, CancelAtTheSaveQuestionLeavesNoSecondHighlight) {
    MainWindowFixture f;
    f.addRecords(2);
    // Unsaved data is what makes the switch ask its question.
    f.store().markModified();
    ASSERT_TRUE(showsCategory(f.paint(), 1));
    // Repaints in the middle of the command, when the switch has been requested but not decided.
    f.platform.whileMessageShown([&] { f.paint(); });
    const std::string question =
        "Soll der aktuelle Datenbestand in der\rGesamtmenge zuvor abgespeichert werden?";
    // The texts are Windows-1252 bytes: F6 is the o umlaut. The escape ends before the "s", which
    // is no hex digit.
    const std::string caption = "..gesamten Datenbestand l\xF6schen..";
    const MessageStyle style{MessageIcon::Stop, MessageButtons::YesNoCancel};
    // Two questions with the same text are expected, one for each command below: the first is
    // answered with Cancel, the second with No.
    f.platform.expectMessage(question, caption, style, MessageResult::Cancel);
    f.platform.expectMessage(question, caption, style, MessageResult::No);

    // Asks for category 4; after Cancel the highlight must still be on category 1.
    ASSERT_TRUE(f.window.commands().runCommand(430));
    EXPECT_TRUE(showsCategory(f.window.canvas(), 1)) << "after Cancel";
    ASSERT_TRUE(f.window.commands().runCommand(410));
    ASSERT_EQ(f.store().currentCategory(), 2);

    const QImage& drawn = f.window.canvas();
    EXPECT_TRUE(showsCategory(drawn, 2)) << "as drawn by the switch";
    // Points on the frame category 4 would have: its left edge at 318, its right side at 420 and
    // its top and bottom rows 6 and 76. They are far from category 2, whose frame ends at column
    // 214.
    for (const QPoint at :
         {QPoint(318, 40), QPoint(319, 40), QPoint(420, 40), QPoint(350, 6), QPoint(350, 76)}) {
        EXPECT_EQ(colourName(drawn.pixel(at)), "white")
            << "category 4's frame at " << at.x() << "," << at.y();
    }
    EXPECT_TRUE(showsCategory(f.paint(), 2)) << "after a repaint";
}

TEST_F(PaintTest, AClickOnAPictureMovesTheHighlight) {
    MainWindowFixture f;
    ASSERT_TRUE(f.activate());
    // Gives the switch a file name to clear, which is checked after the click.
    f.store().rememberFile("/tmp/menues.rzm");
    // The leftmost column of picture 2, so the click just hits it.
    QTest::mouseClick(&f.window, Qt::LeftButton, {}, QPoint(116, 40));
    EXPECT_EQ(f.store().currentCategory(), 2);
    EXPECT_TRUE(f.store().fileName().empty());
    EXPECT_TRUE(showsCategory(f.window.canvas(), 2));
    // Column 110 lies on the frame line between pictures 1 and 2 and belongs to neither, so the
    // category stays.
    QTest::mouseClick(&f.window, Qt::LeftButton, {}, QPoint(110, 40));
    EXPECT_EQ(f.store().currentCategory(), 2);
}

TEST(MainWindowMouse, ADoubleClickOnAPictureLoadsThatCategory) {
    MainWindowFixture f;
    ASSERT_TRUE(f.activate());
    // The file dialog is answered with no file. The switch to category 6, whose picture covers
    // columns 532 to 624, must have happened all the same.
    f.dialogs.answerFile(FileDialogForm::Open, std::nullopt);
    QTest::mouseDClick(&f.window, Qt::LeftButton, {}, QPoint(540, 40));
    EXPECT_EQ(f.store().currentCategory(), 6);
    // Has to hold before element 0 is read.
    ASSERT_EQ(f.dialogs.fileMasks().size(), 1u);
    EXPECT_EQ(f.dialogs.fileMasks()[0], "*.rzg");
}

struct SetBoxClick {
    QPoint at;
    bool switches;
};

class SetBoxClickTest : public testing::TestWithParam<SetBoxClick> {};

// The counter and set-name lines lie inside the set box; a click on them is a
// click into the box.
TEST_P(SetBoxClickTest, SwitchesTheSetInsideTheBox) {
    MainWindowFixture f;
    f.addRecords(3);
    // Puts one record into the selection, so there is a non-empty set to switch to.
    f.store().addToSelection(2);
    ASSERT_TRUE(f.activate());
    // childAt() gives nullptr where no control lies. The click then goes to the window itself;
    // otherwise it goes to the control, with the point converted to its own coordinates.
    QWidget* target = f.window.childAt(GetParam().at);
    const QPoint local =
        target != nullptr ? target->mapFrom(&f.window, GetParam().at) : GetParam().at;
    QTest::mouseClick(target != nullptr ? target : &f.window, Qt::LeftButton, {}, local);
    EXPECT_EQ(f.store().selectionActive(), GetParam().switches)
        << "click at " << GetParam().at.x() << "," << GetParam().at.y();
    if (GetParam().switches) {
        EXPECT_EQ(f.window.setNameLabel()->text(), QStringLiteral("Selektionsmenge"));
    }
}

// The first two points are opposite corners of the box and belong to it; the next two lie on the
// counter and set-name labels. The last two are one pixel to the right of the box and one below
// it.
INSTANTIATE_TEST_SUITE_P(Points, SetBoxClickTest,
                         testing::Values(SetBoxClick{{12, 86}, true}, SetBoxClick{{144, 129}, true},
                                         SetBoxClick{{78, 98}, true}, SetBoxClick{{78, 115}, true},
                                         SetBoxClick{{145, 100}, false},
                                         SetBoxClick{{100, 130}, false}));

TEST_F(PaintTest, RepaintingGivesTheSameDrawing) {
    MainWindowFixture f;
    f.store().adoptCategory(4);
    ASSERT_TRUE(f.activate());
    // Keeps the focus out of the edit lines, where a blinking caret could make two grabs differ.
    f.window.setFocus();
    const QImage first = f.paint();
    // Includes the controls, whereas the canvas holds only the window's own drawing; both must
    // survive hiding and showing.
    const QImage shown = f.window.grab().toImage();
    f.window.hide();
    f.window.show();
    f.window.repaint();
    EXPECT_EQ(f.window.canvas(), first);
    EXPECT_EQ(f.window.grab().toImage(), shown);
    EXPECT_TRUE(showsCategory(f.window.canvas(), 4));
}

// Unregisters the program's resources for the life of the object.
class ResourcesGone {
public:
    ResourcesGone() { qCleanupResources_Resources(); }
    // Puts the resources back even when an assertion leaves the block early, since later tests in
    // the same process load pictures again.
    ~ResourcesGone() { qInitResources_Resources(); }
};

TEST_F(PaintTest, PaintingLoadsNoResources) {
    // Built while the resources are still there; from then on the window must manage with what it
    // has loaded.
    MainWindowFixture f;
    f.store().adoptCategory(3);
    {
        ResourcesGone gone;
        // Proves that the resources are really out of reach; otherwise the checks below would show
        // nothing.
        ASSERT_FALSE(QFile::exists(QStringLiteral(":/btn-1")));
        EXPECT_TRUE(showsCategory(f.paint(), 3));
        // Switches to category 6, whose title has not been drawn yet, so pictures and titles not
        // used before must be at hand as well.
        ASSERT_TRUE(f.window.commands().runCommand(450));
        EXPECT_TRUE(showsCategory(f.window.canvas(), 6));
    }
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/btn-1")));
}

}  // namespace
}  // namespace rezepta::test
