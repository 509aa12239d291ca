/*
 * Builds the main window from the control table, paints everything that is not a control, and
 * passes input on to commands_. Edits, focus changes, button presses and mouse clicks go in
 * through MainCommands; results come back through the MainDisplay overrides, which write to the
 * widgets or request a repaint. Painting reads the current category from the store in ws_, so the
 * store has to be up to date before a paint runs. Closing goes through mayClose(), which remembers
 * a confirmation once given.
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <string>

#include "base/CommandIds.h"
#include "manual/ManualText.h"
#include "records/Category.h"
#include "resources/Resources.h"
#include "ui/AnsiLineEdit.h"
#include "ui/AnsiText.h"
#include "ui/LookAndFeel.h"
#include "ui/MainAccessibility.h"

namespace rezepta {

namespace {

// Rectangle from (l, t) to (r, b), the right and bottom edge excluded.
void frame(QPainter& p, int l, int t, int r, int b) {
    // With a one-pixel pen drawRect covers one pixel more than the width and height it is given. A
    // frame from 0 to 10 therefore passes 9 and touches pixels 0 to 9.
    p.drawRect(l, t, r - l - 1, b - t - 1);
}

// An axis-parallel line from a to b, b itself excluded.
void line(QPainter& p, QPoint a, QPoint b) {
    // The sign of each difference gives a one-pixel step towards b. From (5, 2) to (5, 9) it is
    // (0, 1), so the line ends at (5, 8); the same works leftwards and upwards. Equal points draw
    // nothing, where drawLine would still set a pixel.
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    if (a != b) {
        p.drawLine(a, b - step);
    }
}

QPoint toQPoint(PixelPoint p) {
    return {p.x, p.y};
}

QRect toQRect(const PixelRect& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void frame(QPainter& p, const PixelRect& r) {
    frame(p, r.left, r.top, r.right, r.bottom);
}

// Mitred joins and square caps keep the corners of the frames sharp and the line ends full.
QPen solidPen(QColor colour, int width) {
    QPen pen(colour);
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// Indexed by LineColour.
constexpr std::array<QRgb, 4> kLineColours{qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                                           qRgb(255, 255, 255)};

}  // namespace

Qt::Alignment alignmentOf(TextAlign align) {
    // The order has to match the enumerators of TextAlign, whose value is the index; nothing
    // checks the range.
    static constexpr std::array<Qt::Alignment, 3> kAlignments{Qt::AlignLeft | Qt::AlignVCenter,
                                                              Qt::AlignHCenter | Qt::AlignVCenter,
                                                              Qt::AlignRight | Qt::AlignVCenter};
    return kAlignments[static_cast<std::size_t>(align)];
}

// ws_ and commands_ receive the window before its labels and edit lines exist, so their
// constructors must not call back into it. commands_ also needs ws_, which is why ws_ is declared
// first in the class.
MainWindow::MainWindow(Platform& platform, Dialogs& dialogs, std::function<void()> openManual)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ws_(platform, dialogs, *this),
      commands_(ws_, *this),
      openManual_(std::move(openManual)) {
    setWindowTitle(QStringLiteral("Kulinor's  Rezepta v1.2"));
    setWindowIcon(
        QIcon(QPixmap::fromImage(resourceImage(QString::fromLatin1(kProgramIconResource)))));
    setFixedSize(kClientWidth, kClientHeight);
    setFocusPolicy(Qt::ClickFocus);
    move(0, 0);
    setPalette(fixedDesignPalette());
    // paintWindowAreas() fills the whole client area itself, so a background fill by Qt would be
    // painted over at once.
    setAutoFillBackground(false);
    createControls();
    categoryAccess_ =
        std::make_unique<CategoryAccess>(*this, [this](int x, int y) { commands_.click(x, y); });
    loadDrawingResources();
    // Shown, the window keeps the focus itself rather than Qt giving it to the
    // first edit line.
    setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    // Counts the statics alone, not all controls: kCounterControl and kSetNameControl are
    // positions among the statics of kMainControls. Inserting or moving a static in that table
    // changes which label receives the counter or the set name.
    int staticIndex = 0;
    for (const MainControl& c : kMainControls) {
        const QRect geometry(c.x, c.y, c.width, c.height);
        const QString text = toQString(c.text);
        switch (c.kind) {
            case MainControlKind::Static: {
                auto* label = new QLabel(text, this);
                label->setAlignment(alignmentOf(c.align));
                label->setGeometry(geometry);
                if (staticIndex == kCounterControl) {
                    counter_ = label;
                } else if (staticIndex == kSetNameControl) {
                    setName_ = label;
                }
                ++staticIndex;
                break;
            }
            case MainControlKind::Edit: {
                const int n = control::kEditLine.numberOf(c.id);
                auto* edit = new AnsiLineEdit(c.textLength - 1, this);
                edit->setGeometry(geometry);
                edit->setAccessibleName(toQString(lineName(n)));
                // The filter lets the window see a line's FocusIn, which eventFilter() reports to
                // the commands.
                edit->installEventFilter(this);
                // textEdited, unlike textChanged, is not emitted by setText(), so filling a line
                // that way is not reported as the user's typing.
                connect(edit, &QLineEdit::textEdited, this,
                        [this, n] { commands_.editLineNotified(n); });
                lines_[n] = edit;
                controls_[c.id] = edit;
                break;
            }
            case MainControlKind::Button: {
                auto* button = new QPushButton(text, this);
                button->setGeometry(geometry);
                button->setAccessibleName(spokenText(c.text));
                button->setAccessibleDescription(
                    toQString(buttonDescription(toAnsi(spokenText(c.text)))));
                button->setAutoDefault(false);
                button->setDefault(false);
                const int id = c.id;
                connect(button, &QPushButton::clicked, this,
                        [this, id] { commands_.runControl(id); });
                controls_[c.id] = button;
                break;
            }
        }
    }
}

void MainWindow::loadDrawingResources() {
    for (int i = 1; i <= kCategoryCount; ++i) {
        const Category& c = category(i);
        // The names are passed with their length, so they need no terminating zero. Converting
        // once here spares each paint a conversion from the bitmap's own format.
        pictures_[i] =
            resourceImage(QStringLiteral(":/") +
                          QString::fromLatin1(c.buttonBitmap.data(), c.buttonBitmap.size()))
                .convertToFormat(QImage::Format_RGB32);
        titles_[i] = resourceImage(QStringLiteral(":/") +
                                   QString::fromLatin1(c.titleBitmap.data(), c.titleBitmap.size()))
                         .convertToFormat(QImage::Format_RGB32);
    }
    icon_ = QPixmap::fromImage(resourceImage(QString::fromLatin1(kProgramIconResource)));
    for (std::size_t c = 0; c < kLineColours.size(); ++c) {
        pens_[c] = solidPen(QColor::fromRgb(kLineColours[c]), 1);
    }
}

const QPen& MainWindow::pen(LineColour colour) const {
    return pens_[static_cast<std::size_t>(colour)];
}

void MainWindow::drawStroke(QPainter& p, const FrameStroke& stroke, int from, int to) const {
    p.setPen(pen(stroke.colour));
    frame(p, strokeRect(stroke, from, to));
}

QWidget* MainWindow::control(int id) const {
    // Only edit lines and buttons are entered in controls_; the id of a static gives nullptr.
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::setLineText(int n, std::string_view text) {
    // Here and in the other line methods n counts from 1: slot 0 of lines_ stays null and there is
    // no range check.
    lines_[n]->setAnsiText(text);
}

void MainWindow::putLineTextAsEdit(int n, std::string_view text) {
    lines_[n]->putAnsiTextAsEdit(text);
}

std::string MainWindow::lineText(int n) const {
    return lines_[n]->ansiText();
}
bool MainWindow::lineModified(int n) const {
    return lines_[n]->isModified();
}
bool MainWindow::lineCanUndo(int n) const {
    return lines_[n]->isUndoAvailable();
}
void MainWindow::undoLine(int n) {
    lines_[n]->undo();
}
void MainWindow::setCounterLine(std::string_view text) {
    counter_->setText(toQString(text));
}
void MainWindow::setSetName(std::string_view text) {
    setName_->setText(toQString(text));
}
void MainWindow::setCaption(std::string_view text) {
    setWindowTitle(toQString(text));
}
void MainWindow::focusLine(int n) {
    lines_[n]->setFocus(Qt::OtherFocusReason);
}
void MainWindow::focusMainWindow() {
    setFocus(Qt::OtherFocusReason);
}

int MainWindow::focusedLine() const {
    // The focus widget is null when no window of the program has the focus. No line matches then,
    // as slots 1 to kLineCount are all filled, and the answer is 0, just as for a focused button.
    const QWidget* focus = QApplication::focusWidget();
    for (int n = 1; n <= kLineCount; ++n) {
        if (lines_[n] == focus) {
            return n;
        }
    }
    return 0;
}

// The window is painted whole each time, from the store's category: asked to
// draw for itself, it asks Qt for that paint.
void MainWindow::drawCategoryHighlight(int, int current, DrawContext* context) {
    // Comes before the test of the context so that a screen reader learns of the change at once,
    // not at the next paint. Each paint repeats it with the store's category, which does no harm.
    categoryAccess_->showCategory(current);
    if (context == nullptr) {
        // update() only schedules the paint. That paint calls this method again with a context and
        // the store's category, not with the value of `current` passed here.
        update();
        return;
    }
    QPainter& p = context->painter;
    p.setBrush(Qt::NoBrush);
    // The span runs to the start of the next column, so for category 6 categoryColumnStart() is
    // asked for 7 and must have an answer.
    for (const FrameStroke& stroke : kCategoryHighlight) {
        drawStroke(p, stroke, categoryColumnStart(current), categoryColumnStart(current + 1));
    }

    // The title is combined with what lies below it by a bitwise AND, and white is the ground that
    // leaves its colours unchanged.
    p.fillRect(toQRect(kTitleArea), Qt::white);
    const QImage& title = titles_[current];
    // A title 101 pixels wide starts 50 pixels left of kTitleCentre and its last pixel lies 50 to
    // the right.
    const int left = kTitleCentre - title.width() / 2;
    for (const FrameStroke& stroke : kTitleBar) {
        drawStroke(p, stroke, left, left + title.width());
    }
    // AND lets the bar drawn before show through the title's white pixels: grey 128 under white
    // 255 stays 128, while black in the title stays black.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(left, kTitleTop, title);
    // The caller goes on drawing with the same painter, and the frames, shadows and icon need the
    // normal mode.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void MainWindow::paintWindowAreas(QPainter& p) {
    // Each paint starts from the white background, so that it shows the
    // highlight of the current category and no other.
    p.fillRect(rect(), Qt::white);
    for (int i = 1; i <= kCategoryCount; ++i) {
        p.drawImage(toQPoint(categoryPicture(i)), pictures_[i]);
    }
    DrawContext context(p);
    // Drawn after the pictures, so that the highlight's strokes lie on top of them where they
    // meet.
    drawCategoryHighlight(0, ws_.store.currentCategory(), &context);
    p.setBrush(Qt::NoBrush);
    for (const InsetFrame& f : kSetBoxFrames) {
        p.setPen(pen(f.colour));
        frame(p, kSetBox.shrunk(f.inset));
    }
    for (const ShadowStroke& stroke : kShadowStrokes) {
        p.setPen(pen(stroke.colour));
        const QPoint offset(stroke.offset, stroke.offset);
        // Each shadow is two legs meeting at its second point. line() leaves out its end, so the
        // corner is set once, by the second leg, and the third point stays unpainted.
        for (const Shadow& s : kShadows) {
            line(p, toQPoint(s.first) + offset, toQPoint(s.second) + offset);
            line(p, toQPoint(s.second) + offset, toQPoint(s.third) + offset);
        }
    }
    p.drawPixmap(toQPoint(kProgramIconAt), icon_);
}

// Straight onto the window: Qt's backing store already holds the picture, a
// second one of the client size would cost a megabyte for nothing.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintWindowAreas(p);
}

QImage MainWindow::canvas() {
    // A new QImage holds undefined pixels; paintWindowAreas() covers them all, since the window's
    // fixed size equals the image's.
    QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintWindowAreas(p);
    return image;
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        commands_.click(at.x(), at.y());
    }
}

// Qt sends the first press of a double click as an ordinary press, so commands_.click() has
// already run for it. The second press arrives here only.
void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        commands_.doubleClick(at.x(), at.y());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int n = 1; n <= kLineCount; ++n) {
            if (lines_[n] == watched) {
                // The line takes the focus first, so that the guard's move of
                // the focus also ends the caret the line has just started.
                watched->event(event);
                commands_.editLineNotified(n);
                // The line has handled the event above; passing it on would make it take the focus
                // twice.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::focusNextPrevChild(bool next) {
    // Without records the guard would send the focus straight back from a
    // line; the chain passes the lines by instead. A click still reaches the
    // guard.
    const Qt::FocusPolicy linePolicy =
        ws_.store.active().empty() ? Qt::ClickFocus : Qt::StrongFocus;
    // Set afresh before each move along the chain, so nothing else has to update the policies when
    // the active set gains its first record or loses its last.
    for (int n = 1; n <= kLineCount; ++n) {
        lines_[n]->setFocusPolicy(linePolicy);
    }
    return QWidget::focusNextPrevChild(next);
}

void MainWindow::openManual() {
    // Calling an empty std::function would throw; without a callback the command does nothing.
    if (openManual_) {
        openManual_();
    }
}

bool MainWindow::mayClose() {
    // A yes is kept, so a later close asks no second time; after a no the next attempt asks again.
    if (!exitConfirmed_) {
        exitConfirmed_ = commands_.exitCheck();
    }
    return exitConfirmed_;
}

void MainWindow::quit() {
    // Has to precede close(), which runs closeEvent() at once and would otherwise ask through
    // mayClose().
    exitConfirmed_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        // An ignored close event leaves the window open.
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, whatever other window of it
    // (the manual) is still open.
    QApplication::quit();
}

}  // namespace rezepta
