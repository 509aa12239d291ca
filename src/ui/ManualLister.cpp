#include "ui/ManualLister.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QWindow>

#include "base/Charset.h"
#include "base/CommandIds.h"
#include "manual/ManualPrint.h"
#include "manual/ManualText.h"
#include "ui/LookAndFeel.h"
#include "ui/QtPlatform.h"

namespace rezepta {

namespace {

// The rows fill the frame: 73 cells of 8 pixels from kTextLeft to just
// inside the frame's right line, each row within the row distance.
constexpr int kCellWidth = 8;
constexpr int kRowPixels = kManualRowWidth * kCellWidth;

// The largest size whose characters fit the cell, spaced out to the cell
// width so that the columns stand on a grid as in a fixed-pitch system font.
QFont makeRowFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setKerning(false);
    for (int pixels = ManualLister::kRowHeight; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(QLatin1Char('M')) <= kCellWidth &&
            QFontMetrics(font).height() <= ManualLister::kRowHeight) {
            break;
        }
    }
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    font.setLetterSpacing(QFont::AbsoluteSpacing, kCellWidth - advance);
    return font;
}

// A manual row as the window shows it: in the OEM character set.
QString oemRow(int index) {
    QString text;
    for (char c : ansiToOem(manualRow(index))) {
        text.append(QChar(static_cast<char16_t>(oemToUnicode(c))));
    }
    return text;
}

QString fromAnsi(std::string_view text) {
    QString out;
    for (char c : text) {
        out.append(QChar(static_cast<char16_t>(ansiToUnicode(c))));
    }
    return out;
}

}  // namespace

ManualLister::ManualLister(Platform& platform, const QColor& captionColour)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      platform_(platform),
      captionPen_(captionColour, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
      rowFont_(makeRowFont()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setPalette(fixedDesignPalette());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QString());
    setFixedSize(kFrameSize);
    move(kFramePosition);
    for (int i = 0; i < ManualScroll::kVisibleRows; ++i) {
        auto* row = new QLabel(this);
        row->setGeometry(kTextLeft, kTextTop + kRowHeight * i, kRowPixels, kRowHeight);
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        rows_[static_cast<std::size_t>(i)] = row;
    }
    nameRows();
}

void ManualLister::nameRows() {
    for (int i = 0; i < ManualScroll::kVisibleRows; ++i) {
        const QString text = fromAnsi(manualRow(scroll_.topRow() + i)).trimmed();
        QLabel* row = rows_[static_cast<std::size_t>(i)];
        if (row->accessibleName() != text) {
            row->setAccessibleName(text);
        }
    }
}

bool ManualLister::handleCommand(int id) {
    if (scroll_.applyCommand(id)) {
        drawManualPage();
        return true;
    }
    switch (id) {
        case command::kEscape:
            close();
            return true;
        case command::kSwitchSet: {
            // The print question and its error belong to the lister: when
            // they close, the keys go on to it.
            const QtPlatform::OwnerScope owner(this);
            printManual(platform_);
            return true;
        }
        default:
            return false;
    }
}

void ManualLister::drawManualPage() {
    if (scroll_.prepareDraw(false)) {
        setWindowTitle(fromAnsi(scroll_.caption()));
        nameRows();
        update();
    }
}

void ManualLister::paintEvent(QPaintEvent*) {
    scroll_.prepareDraw(true);
    setWindowTitle(fromAnsi(scroll_.caption()));

    QPainter painter(this);
    painter.setPen(captionPen_);
    painter.setBrush(Qt::NoBrush);
    // The outline runs through the pixels 1 … 602 and -2 … 410; the wide pen
    // puts its top edge above the window.
    painter.drawRect(1, -2, 601, 412);

    painter.setFont(rowFont_);
    painter.setPen(palette().color(QPalette::Text));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    for (int i = 0; i < ManualScroll::kVisibleRows; ++i) {
        const QRect cell(kTextLeft, kTextTop + kRowHeight * i, kRowPixels, kRowHeight);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         oemRow(scroll_.topRow() + i));
    }
}

void ManualLister::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitToFrame();
}

void ManualLister::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitToFrame();
}

void ManualLister::fitToFrame() {
    const QWindow* window = windowHandle();
    if (window == nullptr) {
        return;
    }
    const QSize client = kFrameSize.shrunkBy(window->frameMargins());
    if (client != size()) {
        setFixedSize(client);
    }
}

}  // namespace rezepta
