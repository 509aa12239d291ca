// The six category titles. The main window centres a title on x = 310 at
// y = 97 and combines it with AND onto white and onto the underline bar, whose
// top edge lies 23 rows below the title's top. So the ground is pure white, the
// lettering is black with grey edges, and all ink stays above the bar.

#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdio>

#include "Pictures.h"
#include "VgaPalette.h"

namespace {

struct Title {
    const char16_t* text;
    int width;
    int height;
};

constexpr std::array<Title, kCategoryCount> kTitles = {{
    {u"Men\u00FCs & Tellergerichte", 256, 27},
    {u"Aufl\u00E4ufe & Pfannengerichte", 300, 27},
    {u"Suppen & Eint\u00F6pfe", 205, 26},
    {u"Salate & Desserts", 193, 21},
    {u"Kuchen & Geb\u00E4ck", 198, 21},
    {u"Getr\u00E4nke & Cocktails", 233, 21},
}};

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf";
// Every title's lettering stands on the same baseline, so titles line up with
// each other and with the bar; no ink lies below row kLowestInkRow.
constexpr int kBaseline = 17;
constexpr int kLowestInkRow = 21;
constexpr int kMargin = 1;
// One size for all titles; a long name gets slightly tighter letter spacing.
constexpr int kPixelSize = 19;
constexpr double kTightestSpacing = -1.0;
constexpr double kSpacingStep = 0.1;

// Grey levels from this one up become white in the palette reduction.
constexpr int kWhiteThreshold = 224;

QString fontFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

// The text drawn in black on white with its baseline at row baseline, starting
// at column left.
QImage renderText(const QString& text, const QFont& font, QSize size, int left, int baseline) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(left, baseline), text);
    return image;
}

// The smallest rectangle holding every pixel that does not turn white.
QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < kWhiteThreshold) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

QFont titleFont(double letterSpacing) {
    QFont font(fontFamily());
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(kPixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

}  // namespace

QImage drawCategoryTitle(int category) {
    const Title& title = kTitles[static_cast<size_t>(category - 1)];
    if (fontFamily().isEmpty()) {
        std::fprintf(stderr, "draw_bitmaps: cannot load the font %s\n", kFontFile);
        return {};
    }
    const QString text = QString::fromUtf16(title.text);
    const int lowest = std::min(kLowestInkRow, title.height - 1 - kMargin);
    const QRect room(kMargin, kMargin, title.width - 2 * kMargin, lowest - kMargin + 1);

    // The widest letter spacing, never above normal, whose ink fits the room.
    const QSize scratch(title.width * 3, title.height);
    for (double spacing = 0.0; spacing > kTightestSpacing; spacing -= kSpacingStep) {
        const QFont font = titleFont(spacing);
        const QRect ink = inkBounds(renderText(text, font, scratch, title.width, kBaseline));
        if (ink.width() <= room.width() && ink.top() >= room.top() &&
            ink.bottom() <= room.bottom()) {
            const int left = room.left() + (room.width() - ink.width()) / 2;
            return renderText(text, font, QSize(title.width, title.height),
                              title.width + left - ink.left(), kBaseline);
        }
    }
    std::fprintf(stderr, "draw_bitmaps: title %d does not fit\n", category);
    return {};
}
