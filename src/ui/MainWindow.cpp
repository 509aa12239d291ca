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

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr MainControlKind kStatic = MainControlKind::Static;
constexpr MainControlKind kEdit = MainControlKind::Edit;
constexpr MainControlKind kButton = MainControlKind::Button;

constexpr int kCounterIndex = 0;
constexpr int kSetNameIndex = 1;

// Rectangle from (l, t) to (r, b), the right and bottom edge excluded.
void frame(QPainter& p, int l, int t, int r, int b) {
    p.drawRect(l, t, r - l - 1, b - t - 1);
}

// An axis-parallel line from a to b, b itself excluded.
void line(QPainter& p, QPoint a, QPoint b) {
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

QPen solidPen(QColor colour, int width) {
    QPen pen(colour);
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

}  // namespace

// clang-format off
const std::array<MainControl, 40> kMainControls{{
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
    {control::kEditLine(1), kEdit, "", kLeft, 138, 144, 220, 25, 70},
    {control::kEditLine(2), kEdit, "", kLeft, 455, 144, 70, 25, 25},
    {control::kEditLine(3), kEdit, "", kLeft, 138, 173, 167, 25, 40},
    {control::kEditLine(4), kEdit, "", kLeft, 400, 173, 125, 25, 35},
    {control::kEditLine(5), kEdit, "", kLeft, 138, 202, 387, 25, 120},
    {control::kEditLine(6), kEdit, "", kLeft, 138, 226, 387, 25, 120},
    {control::kEditLine(7), kEdit, "", kLeft, 138, 255, 387, 25, 120},
    {control::kEditLine(8), kEdit, "", kLeft, 138, 279, 387, 25, 120},
    {control::kEditLine(9), kEdit, "", kLeft, 138, 303, 387, 25, 120},
    {control::kEditLine(10), kEdit, "", kLeft, 138, 327, 387, 25, 120},
    {control::kLoad, kButton, "&Laden", kCentre, 540, 143, 85, 30, 0},
    {control::kSave, kButton, "S&peichern", kCentre, 540, 179, 85, 30, 0},
    {control::kPrint, kButton, "&Drucken", kCentre, 540, 215, 85, 30, 0},
    {control::kManual, kButton, "&Anleitung", kCentre, 540, 251, 85, 30, 0},
    {control::kInfo, kButton, "&Info", kCentre, 540, 287, 85, 30, 0},
    {control::kEnd, kButton, "&ENDE", kCentre, 540, 323, 85, 30, 0},
    {control::kFirstRecord, kButton, "[...", kCentre, 13, 422, 53, 30, 0},
    {control::kTenBack, kButton, "<<--", kCentre, 75, 422, 53, 30, 0},
    {control::kPreviousRecord, kButton, "<---", kCentre, 137, 422, 53, 30, 0},
    {control::kNewRecord, kButton, "o&Oo", kCentre, 199, 422, 53, 30, 0},
    {control::kDeleteRecord, kButton, "x&Xx", kCentre, 261, 422, 53, 30, 0},
    {control::kNextRecord, kButton, "--->", kCentre, 323, 422, 53, 30, 0},
    {control::kTenForward, kButton, "-->>", kCentre, 385, 422, 53, 30, 0},
    {control::kLastRecord, kButton, "...]", kCentre, 447, 422, 53, 30, 0},
    {control::kSearch, kButton, "?&S?", kCentre, 509, 422, 53, 30, 0},
    {control::kSort, kButton, "A&BC", kCentre, 571, 422, 53, 30, 0},
}};
// clang-format on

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
    int staticIndex = 0;
    for (const MainControl& c : kMainControls) {
        const QRect geometry(c.x, c.y, c.width, c.height);
        const QString text = toQString(c.text);
        switch (c.kind) {
            case MainControlKind::Static: {
                auto* label = new QLabel(text, this);
                label->setAlignment(c.alignment);
                label->setGeometry(geometry);
                if (staticIndex == kCounterIndex) {
                    counter_ = label;
                } else if (staticIndex == kSetNameIndex) {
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
                edit->installEventFilter(this);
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
        pictures_[i] =
            resourceImage(QStringLiteral(":/") +
                          QString::fromLatin1(c.buttonBitmap.data(), c.buttonBitmap.size()))
                .convertToFormat(QImage::Format_RGB32);
        titles_[i] = resourceImage(QStringLiteral(":/") +
                                   QString::fromLatin1(c.titleBitmap.data(), c.titleBitmap.size()))
                         .convertToFormat(QImage::Format_RGB32);
    }
    icon_ = QPixmap::fromImage(resourceImage(QString::fromLatin1(kProgramIconResource)));
    blackPen_ = solidPen(Qt::black, 1);
    darkGreyPen_ = solidPen(QColor(128, 128, 128), 1);
    lightGreyPen_ = solidPen(QColor(192, 192, 192), 1);
    whitePen_ = solidPen(Qt::white, 1);
}

QWidget* MainWindow::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::setLineText(int n, std::string_view text) {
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
    categoryAccess_->showCategory(current);
    if (context == nullptr) {
        update();
        return;
    }
    QPainter& p = context->painter;
    p.setBrush(Qt::NoBrush);
    const int a = kCategoryColumn * (current - 1);
    const int columnEnd = kCategoryColumn * current;
    for (const auto& [k, pen] : {std::pair<int, const QPen*>{2, &darkGreyPen_},
                                 std::pair<int, const QPen*>{3, &lightGreyPen_}}) {
        p.setPen(*pen);
        frame(p, a + 13 - k, 13 - k, columnEnd + k, 70 + k);
        frame(p, a + 5 + k, 5 + k, columnEnd + 8 - k, 78 - k);
    }
    p.setPen(whitePen_);
    frame(p, a + 9, 9, columnEnd + 4, 74);
    p.setPen(blackPen_);
    frame(p, a + 6, 6, columnEnd + 7, 77);

    p.fillRect(toQRect(kTitleArea), Qt::white);
    const QImage& title = titles_[current];
    const int left = kTitleCentre - title.width() / 2;
    const int right = left + title.width();
    const std::array<const QPen*, 4> framePens{&blackPen_, &darkGreyPen_, &lightGreyPen_,
                                               &whitePen_};
    for (int k = 1; k <= 4; ++k) {
        p.setPen(*framePens[k - 1]);
        frame(p, left - 2 + k, kTitleBarTop + k, right + 3 - k, kTitleBarBottom - k);
    }
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(left, kTitleTop, title);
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
    drawCategoryHighlight(0, ws_.store.currentCategory(), &context);
    p.setBrush(Qt::NoBrush);
    p.setPen(blackPen_);
    frame(p, kSetBox);
    for (const auto& [k, pen] : {std::pair<int, const QPen*>{2, &darkGreyPen_},
                                 std::pair<int, const QPen*>{3, &lightGreyPen_}}) {
        p.setPen(*pen);
        const QPoint offset(k, k);
        for (const Shadow& s : kShadows) {
            line(p, toQPoint(s.first) + offset, toQPoint(s.second) + offset);
            line(p, toQPoint(s.second) + offset, toQPoint(s.third) + offset);
        }
    }
    frame(p, kSetBox.shrunk(1));
    p.drawPixmap(toQPoint(kProgramIconAt), icon_);
}

// Straight onto the window: Qt's backing store already holds the picture, a
// second one of the client size would cost a megabyte for nothing.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintWindowAreas(p);
}

QImage MainWindow::canvas() {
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
    for (int n = 1; n <= kLineCount; ++n) {
        lines_[n]->setFocusPolicy(linePolicy);
    }
    return QWidget::focusNextPrevChild(next);
}

void MainWindow::openManual() {
    if (openManual_) {
        openManual_();
    }
}

bool MainWindow::mayClose() {
    if (!exitConfirmed_) {
        exitConfirmed_ = commands_.exitCheck();
    }
    return exitConfirmed_;
}

void MainWindow::quit() {
    exitConfirmed_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, whatever other window of it
    // (the manual) is still open.
    QApplication::quit();
}

}  // namespace rezepta
