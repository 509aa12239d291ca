/*
 * Drives ManualController and the ManualLister it opens through the Qt Test runner, checking
 * geometry, command routing, message boxes and painted pixels. Most tests run over
 * RecordingPlatform, whose message boxes return at once and leave a record, so a test can queue
 * answers and inspect the texts afterwards. One test uses real Qt message boxes instead, which a
 * timer object clicks away while they block. Commands reach the lister only while it is open and
 * active, so the tests wait for activation before they send one.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <string>
#include <vector>

#include "base/ComposedPlatform.h"
#include "base/SystemServicesWrapper.h"
#include "platform/PosixPlatform.h"
#include "ui/ManualController.h"
#include "ui/ManualLister.h"
#include "ui/QtPlatform.h"

namespace rezepta {
namespace {

// Owns copies of the text and caption, because messageBox receives string views that need not
// outlive the call.
struct ShownMessage {
    std::string text;
    std::string caption;
    MessageStyle style;
};

// Records the message boxes in `shown` and answers them from `answers` (OK
// when it is empty).
class RecordingWindow final : public WindowServices {
public:
    // Both containers stay with the caller, which must keep them alive as long as this object; a
    // test can thus queue answers and read messages without access to the window itself.
    RecordingWindow(std::vector<ShownMessage>& shown, std::deque<MessageResult>& answers)
        : shown_(shown), answers_(answers) {}

    MessageResult messageBox(std::string_view text, std::string_view caption,
                             MessageStyle style) override {
        shown_.push_back({std::string(text), std::string(caption), style});
        // An empty queue means OK, so a test queues an answer only where it wants something else.
        // Answers are used in the order they were queued, one for each box.
        if (answers_.empty()) {
            return MessageResult::Ok;
        }
        const MessageResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void beep() override {}
    void setCursor(CursorShape shape) override { shape_ = shape; }
    CursorShape cursor() const override { return shape_; }
    bool isDown(AbortKey) override { return false; }

private:
    std::vector<ShownMessage>& shown_;
    std::deque<MessageResult>& answers_;
    CursorShape shape_ = CursorShape::Arrow;
};

// The real files under a RecordingWindow.
class RecordingPlatform final : public ComposedPlatform {
public:
    // The base receives references to members that are constructed only after it, so its
    // constructor may keep them but must not call through them.
    RecordingPlatform() : ComposedPlatform(system_, window_) {}

    std::vector<ShownMessage> shown;
    std::deque<MessageResult> answers;

private:
    PosixPlatform system_;
    // Has to stay declared below `shown` and `answers`: members are built in declaration order and
    // destroyed in reverse, so the references held by window_ stay valid for its whole life.
    RecordingWindow window_{shown, answers};
};

// The umlauts are single bytes, not UTF-8, and lines are separated by a bare \r. The literals are
// split after \xDF and \xFC because the following "e" or "c" is itself a hex digit and would
// otherwise be read as part of the escape.
const std::string kKeysText =
    "<ESC>         Lister schlie\xDF"
    "en\r<A-HOME>   Textanfang\r<A-END>      Textende\r"
    "<PGUP>       Seite zur\xFC"
    "ck\r<PGDN>       Seite weiter\r"
    "<UP>            Zeile zur\xFC"
    "ck\r<DOWN>      Zeile weiter\r"
    "<TAB>          Anleitung drucken";

QString captionFor(int percent) {
    // Only %1 is a place marker; the second percent sign is followed by a blank and stays in the
    // title, as in "( 17 % )".
    return QStringLiteral("ANLEITUNG  zu Rezepta v1.2   -   ( %1 % )").arg(percent);
}

// The real files, with a printer that cannot be opened.
class NoPrinter final : public SystemServicesWrapper {
public:
    using SystemServicesWrapper::SystemServicesWrapper;
    // Without an output, a confirmed print request ends in the error box that
    // printMessagesAreOwnedByTheLister expects as its third message.
    std::unique_ptr<TextOutput> openPrinter() override { return nullptr; }
};

// Answers every real message box as it opens, OK or (by Escape) Cancel in
// turn from `answers`, and notes its caption and the window that owns it.
class BoxAnswerer : public QObject {
public:
    // A modal box blocks its caller in a nested event loop, but timers still fire there. Polling
    // every 10 ms therefore lets this object find and close the box from inside the blocked call.
    explicit BoxAnswerer(std::deque<bool> answers) : answers_(std::move(answers)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no answers left, a box stays open and the call that opened it does not return,
            // so a test must supply one answer for each box it expects.
            if (box == nullptr || answers_.empty()) {
                return;
            }
            // Noted before the click, since the box may no longer exist afterwards. The owner is
            // held in a QPointer, which becomes null if that window is destroyed before the test
            // looks at it.
            shown.push_back({box->windowTitle(), box->parentWidget()});
            const bool ok = answers_.front();
            answers_.pop_front();
            if (ok) {
                box->defaultButton()->click();
            } else {
                box->escapeButton()->click();
            }
        });
        timer_.start(10);
    }

    std::vector<std::pair<QString, QPointer<QWidget>>> shown;

private:
    std::deque<bool> answers_;
    QTimer timer_;
};

// Whether any pixel of the area is drawn in neither white nor the window's
// background: text.
bool hasInk(const QImage& image, const QRect& area) {
    const QRgb white = qRgb(255, 255, 255);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The comparison is with white alone, so grey edge pixels count as ink, and so would
            // the coloured frame. Areas passed in must stay clear of the frame, which is why the
            // callers stop at x = 599.
            if (image.pixel(x, y) != white) {
                return true;
            }
        }
    }
    return false;
}

// The band of visible row i between the text's left edge and `right`.
QRect rowBand(int i, int left, int right) {
    const int top = ManualLister::kTextTop + ManualLister::kRowHeight * i;
    // A QRect built from two points includes both corners, hence the - 1: neighbouring bands touch
    // without sharing a pixel line.
    return QRect(QPoint(left, top), QPoint(right, top + ManualLister::kRowHeight - 1));
}

}  // namespace

class ManualListerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so no scroll
    // position, message or queued answer carries over.
    void init() {
        platform = std::make_unique<RecordingPlatform>();
        manual = std::make_unique<ManualController>(*platform);
    }
    void cleanup() {
        // The controller was built on a reference to the platform, so it has to go first.
        manual.reset();
        platform.reset();
    }

    void opensAsATopLevelWindowAtItsPlace() {
        manual->showManual();
        ManualLister* lister = manual->lister();
        QVERIFY(lister != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(lister));

        QCOMPARE(lister->frameGeometry(), QRect(QPoint(17, 22), QSize(606, 433)));
        // The expected frame size includes the window manager's decoration, so the client size is
        // that size less the margins. These can be relied on only once the window has been
        // exposed.
        QCOMPARE(lister->size(), QSize(606, 433).shrunkBy(lister->windowHandle()->frameMargins()));
        QVERIFY(lister->isWindow());
        QCOMPARE(lister->parentWidget(), nullptr);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(lister->minimumSize(), lister->maximumSize());
        QVERIFY(!(lister->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(lister->windowFlags() & Qt::WindowMinimizeButtonHint);
        QTRY_COMPARE(lister->windowTitle(), captionFor(0));
        QTRY_VERIFY(lister->isActiveWindow());
    }

    void showsTheKeysOnceWhenOpened() {
        manual->showManual();
        QCOMPARE(platform->shown.size(), std::size_t{1});
        QCOMPARE(platform->shown[0].text, kKeysText);
        QCOMPARE(platform->shown[0].caption, std::string("..Tastenbelegung.."));
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument.
        QVERIFY((platform->shown[0].style ==
                 MessageStyle{MessageIcon::Information, MessageButtons::Ok}));
    }

    void secondOpenRestoresTheMinimisedLister() {
        manual->showManual();
        QPointer<ManualLister> first = manual->lister();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        // Moves the lister to row 26, a position that a newly built one, starting at row 0, would
        // not have. Finding it again below shows that the window was restored, not replaced.
        manual->handleCommand(330);
        first->showMinimized();
        QTRY_VERIFY(first->isMinimized());

        manual->showManual();

        QCOMPARE(manual->lister(), first.data());
        QTRY_VERIFY(!first->isMinimized());
        QVERIFY(first->isVisible());
        QCOMPARE(first->scroll().topRow(), 26);
        // Still only the message from the first opening: restoring does not show the keys again.
        QCOMPARE(platform->shown.size(), std::size_t{1});
        QTRY_VERIFY(first->isActiveWindow());
    }

    void escapeClosesAndTheNextOpenStartsAfresh() {
        manual->showManual();
        QPointer<ManualLister> first = manual->lister();
        QTRY_VERIFY(first->isActiveWindow());
        QVERIFY(manual->handleCommand(350));

        QVERIFY(manual->handleCommand(27));
        QVERIFY(!manual->isOpen());
        // The controller reports the lister closed at once, but the object itself is deleted only
        // later from the event loop, so this check has to wait.
        QTRY_VERIFY(first.isNull());

        manual->showManual();
        QVERIFY(manual->lister() != nullptr);
        QCOMPARE(manual->lister()->scroll().topRow(), 0);
        // One key box for each of the two openings.
        QCOMPARE(platform->shown.size(), std::size_t{2});
    }

    void closingFromTheWindowMenuCountsAsClosed() {
        manual->showManual();
        QPointer<ManualLister> lister = manual->lister();
        lister->close();
        QVERIFY(!manual->isOpen());
        QCOMPARE(manual->lister(), nullptr);
        QTRY_VERIFY(lister.isNull());
    }

    // The column names must match the QFETCH names in the test below. The last first row is 147:
    // with rows 0 to 173 and 27 of them visible, 147 + 26 = 173. Paging moves by 26, which keeps
    // one row of the old page in view.
    void routesOnlyItsOwnCommands_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("topRow");
        // From the first row; 340 and 300 therefore stay there.
        QTest::newRow("Down") << 310 << true << 1;
        QTest::newRow("Up") << 300 << true << 0;
        QTest::newRow("PageDown") << 330 << true << 26;
        QTest::newRow("PageUp") << 320 << true << 0;
        QTest::newRow("Home") << 340 << true << 0;
        QTest::newRow("End") << 350 << true << 147;
        QTest::newRow("F2 switches the category") << 410 << false << 0;
        QTest::newRow("Shift+Up") << 305 << false << 0;
        QTest::newRow("Shift+Down") << 315 << false << 0;
        QTest::newRow("Alt+A") << 130 << false << 0;
        QTest::newRow("Enter") << 13 << false << 0;
        QTest::newRow("Ctrl+Up") << 6 << false << 0;
        QTest::newRow("Alt+L") << 100 << false << 0;
    }

    void routesOnlyItsOwnCommands() {
        QFETCH(int, command);
        QFETCH(bool, handled);
        QFETCH(int, topRow);
        manual->showManual();
        ManualLister* lister = manual->lister();
        QTRY_VERIFY(lister->isActiveWindow());

        QCOMPARE(manual->handleCommand(command), handled);
        QCOMPARE(lister->scroll().topRow(), topRow);
        // Integer division rounds down: row 1 gives 0, row 26 gives 2600 / 147 = 17 and row 147
        // gives 100.
        QCOMPARE(lister->windowTitle(), captionFor(topRow * 100 / 147));
        QVERIFY(manual->isOpen());
    }

    void tabAsksForThePrinter() {
        manual->showManual();
        QTRY_VERIFY(manual->lister()->isActiveWindow());
        // Queued only after showManual, because the key box would otherwise take this answer and
        // the print question would get OK.
        platform->answers.push_back(MessageResult::Cancel);

        // The command counts as handled even though the question is cancelled.
        QVERIFY(manual->handleCommand(9));

        QCOMPARE(platform->shown.size(), std::size_t{2});
        QCOMPARE(platform->shown[1].text, std::string("Bitte machen Sie Ihren Drucker bereit!"));
        QCOMPARE(platform->shown[1].caption, std::string("..Anleitung drucken.."));
        QVERIFY(manual->isOpen());
    }

    // The key box belongs to the main window; the print question and the
    // printer's error belong to the lister, so that the window manager makes
    // it active again when they close.
    void printMessagesAreOwnedByTheLister() {
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        PosixPlatform files;
        NoPrinter system(files);
        QtPlatform windows;
        windows.setOwner(&mainWindow);
        ComposedPlatform real(system, windows);
        ManualController realManual(real);
        // One OK each for the key box, the print question and the printer error. It must exist
        // before showManual, which blocks in the first box until it is answered.
        BoxAnswerer answerer({true, true, true});

        realManual.showManual();
        QTRY_VERIFY(realManual.lister()->isActiveWindow());
        QVERIFY(realManual.handleCommand(9));

        QCOMPARE(answerer.shown.size(), std::size_t{3});
        QCOMPARE(answerer.shown[0].first, QStringLiteral("..Tastenbelegung.."));
        QCOMPARE(answerer.shown[0].second.data(), &mainWindow);
        QCOMPARE(answerer.shown[1].first, QStringLiteral("..Anleitung drucken.."));
        QCOMPARE(answerer.shown[1].second.data(), realManual.lister());
        QCOMPARE(answerer.shown[2].first, QStringLiteral("Fehlermeldung !"));
        QCOMPARE(answerer.shown[2].second.data(), realManual.lister());
    }

    void commandsGoToTheMainWindowWhileAnotherWindowIsActive() {
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        manual->showManual();
        QTRY_VERIFY(manual->lister()->isActiveWindow());

        mainWindow.activateWindow();
        QTRY_VERIFY(mainWindow.isActiveWindow());

        // False tells the caller that the command is still its own to handle. Down and Escape
        // would otherwise scroll or close the lister, as the checks below rule out.
        QVERIFY(!manual->handleCommand(310));
        QVERIFY(!manual->handleCommand(27));
        QCOMPARE(manual->lister()->scroll().topRow(), 0);
        QVERIFY(manual->isOpen());
    }

    void commandsGoToTheMainWindowWhileNoListerIsOpen() {
        QVERIFY(!manual->handleCommand(310));
        QVERIFY(!manual->handleCommand(9));
        QVERIFY(platform->shown.empty());
    }

    void paintsTheFrameInTheCaptionColour() {
        manual->showManual();
        ManualLister* lister = manual->lister();
        QVERIFY(QTest::qWaitForWindowExposed(lister));
        const QImage image = lister->grab().toImage();
        const QColor caption =
            QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);

        // The pen is centred on the outline through x = 1 and 602, y = -2
        // and 410; the top line lies above the window.
        QVERIFY(image.width() > 601 && image.height() > 411);
        // A pen 3 pixels wide centred on x = 1 covers 0 to 2, and one centred on y = 410 covers
        // 409 to 411. The points test both edges of these lines and the lower left corner; the
        // next loop tests the pixels just beside them.
        for (const QPoint& onFrame :
             {QPoint(0, 200), QPoint(1, 200), QPoint(2, 200), QPoint(601, 200), QPoint(300, 409),
              QPoint(300, 411), QPoint(0, 411)}) {
            QCOMPARE(image.pixelColor(onFrame), caption);
        }
        for (const QPoint& offFrame : {QPoint(3, 200), QPoint(600, 200), QPoint(300, 0),
                                       QPoint(300, 408), QPoint(300, 412)}) {
            QVERIFY2(image.pixelColor(offFrame) != caption,
                     qPrintable(QStringLiteral("%1,%2").arg(offFrame.x()).arg(offFrame.y())));
        }
    }

    // 73 characters fill the frame: the last column of the last row ends
    // just inside it, and every row starts at the text's left edge.
    void drawsTheRowsAtTheirCellsFillingTheFrame() {
        manual->showManual();
        ManualLister* lister = manual->lister();
        QVERIFY(QTest::qWaitForWindowExposed(lister));
        QImage first = lister->grab().toImage();
        // The bounds follow from cells 8 pixels wide starting at x = 10: column 1 covers 10 to 17,
        // and column 73 starts at 10 + 72 * 8 = 586.
        QVERIFY(!hasInk(first, rowBand(0, 10, 599)));   // row 0 is empty
        QVERIFY(hasInk(first, rowBand(1, 10, 17)));     // row 1 starts with "Z"
        QVERIFY(hasInk(first, rowBand(1, 540, 580)));   // … and runs to column 72
        QVERIFY(!hasInk(first, rowBand(1, 586, 599)));  // column 73 is a blank
        QVERIFY(!hasInk(first, rowBand(11, 10, 599)));  // row 11 is empty

        // Grabbing an image needs no focus, but the End command is taken only by an active lister.
        QTRY_VERIFY(lister->isActiveWindow());
        manual->handleCommand(350);
        QImage last = lister->grab().toImage();
        // Row 172 is visible row 25: blanks, then "<DAS WAR's>" in the last
        // 11 columns.
        QVERIFY(!hasInk(last, rowBand(25, 10, 490)));
        // The last 11 columns are 63 to 73, and column 63 starts at 10 + 62 * 8 = 506. The blank
        // check above stops at 490, and this band begins at 500.
        QVERIFY(hasInk(last, rowBand(25, 500, 599)));
        QVERIFY(hasInk(last, rowBand(25, 586, 599)));
        QVERIFY(!hasInk(last, rowBand(26, 10, 599)));  // row 173, the last one, is empty
    }

private:
    std::unique_ptr<RecordingPlatform> platform;
    std::unique_ptr<ManualController> manual;
};

}  // namespace rezepta

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(rezepta::ManualListerTest)
#include "ManualListerTest.moc"
