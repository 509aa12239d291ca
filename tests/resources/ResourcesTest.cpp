// The compiled-in bitmaps, icons and busy cursor: each loads by the name the
// program uses, has its fixed size, holds only what the window's drawing can
// show (the sixteen VGA colours; the cursor black and white on transparent),
// and has the form its drawing relies on.

#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QTest>

#include "records/Category.h"
#include "resources/Resources.h"

using namespace rezepta;

namespace {

const QSet<QRgb> kVgaColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kDarkGrey = 0xFF808080;
constexpr QRgb kLightGrey = 0xFFC0C0C0;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kNavy = 0xFF000080;

// The main window draws a title at y = 97 above an underline bar from y = 120.
constexpr int kTitleRowsAboveBar = 23;

QString pathOf(std::string_view name) {
    return QString::fromLatin1(kResourcePrefix.data(), kResourcePrefix.size()) +
           QString::fromLatin1(name.data(), name.size());
}

QString buttonPath(int category) {
    return pathOf(rezepta::category(category).buttonBitmap);
}
QString titlePath(int category) {
    return pathOf(rezepta::category(category).titleBitmap);
}

// Every pixel as non-premultiplied ARGB.
QImage loadArgb(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

QString describe(QRgb pixel) {
    return QStringLiteral("#%1").arg(pixel, 8, 16, QLatin1Char('0'));
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initResources(); }

    // Runs first: nothing before it has loaded an image.
    void theProgramsLoaderLoadsNoImageFormatPlugin() {
        QVERIFY(!resourceImage(kProgramIconResource).isNull());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"), "an image format plugin is loaded");
    }

    void loadsAtItsSize_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        for (int c = 1; c <= kCategoryCount; ++c) {
            QTest::newRow(qPrintable(buttonPath(c))) << buttonPath(c) << QSize(93, 59);
        }
        const QSize titleSizes[kCategoryCount] = {{256, 27}, {300, 27}, {205, 26},
                                                  {193, 21}, {198, 21}, {233, 21}};
        for (int c = 1; c <= kCategoryCount; ++c) {
            QTest::newRow(qPrintable(titlePath(c))) << titlePath(c) << titleSizes[c - 1];
        }
        QTest::newRow("programm") << QString(kProgramIconResource) << QSize(32, 32);
        QTest::newRow("zt_icon") << QString(kDecorativeIconResource) << QSize(32, 32);
        QTest::newRow("busy") << QString(kBusyCursorResource) << QSize(32, 32);
    }
    void loadsAtItsSize() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path + " does not load"));
        QCOMPARE(image.size(), size);
        // The program's loader, which names the format instead of detecting it.
        QCOMPARE(resourceImage(path), image);
    }

    // A bitmap is copied onto the window as it is, so it is opaque; an icon
    // has a transparent ground. Both hold at most sixteen colours, all VGA.
    void usesOnlyVgaColours_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasTransparentGround");
        for (int c = 1; c <= kCategoryCount; ++c) {
            QTest::newRow(qPrintable(buttonPath(c))) << buttonPath(c) << false;
            QTest::newRow(qPrintable(titlePath(c))) << titlePath(c) << false;
        }
        QTest::newRow("programm") << QString(kProgramIconResource) << true;
        QTest::newRow("zt_icon") << QString(kDecorativeIconResource) << true;
    }
    void usesOnlyVgaColours() {
        QFETCH(QString, path);
        QFETCH(bool, hasTransparentGround);
        const QImage stored(path);
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        int opaqueEntries = 0;
        for (QRgb entry : stored.colorTable()) {
            opaqueEntries += qAlpha(entry) == 255 ? 1 : 0;
        }
        QVERIFY2(opaqueEntries <= 16, qPrintable(QString::number(opaqueEntries)));

        const QImage image = stored.convertToFormat(QImage::Format_ARGB32);
        int transparent = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0) {
                    ++transparent;
                    continue;
                }
                QVERIFY2(kVgaColours.contains(pixel),
                         qPrintable(
                             QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(describe(pixel))));
            }
        }
        if (hasTransparentGround) {
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(transparent < image.width() * image.height() / 2);
        } else {
            QCOMPARE(transparent, 0);
        }
    }

    void categoryPictureIsARaisedButton_data() {
        QTest::addColumn<int>("category");
        for (int c = 1; c <= kCategoryCount; ++c) {
            QTest::newRow(qPrintable(buttonPath(c))) << c;
        }
    }
    void categoryPictureIsARaisedButton() {
        QFETCH(int, category);
        const QImage image = loadArgb(buttonPath(category));
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        struct Edge {
            const char* name;
            QPoint from;
            QPoint to;
            QRgb colour;
        };
        const Edge edges[] = {
            {"outer top", {0, 0}, {right - 1, 0}, kWhite},
            {"inner top", {0, 1}, {right - 2, 1}, kWhite},
            {"outer left", {0, 0}, {0, bottom - 1}, kWhite},
            {"inner left", {1, 0}, {1, bottom - 2}, kWhite},
            {"outer bottom", {0, bottom}, {right, bottom}, kBlack},
            {"outer right", {right, 0}, {right, bottom}, kBlack},
            {"inner bottom", {2, bottom - 1}, {right - 1, bottom - 1}, kDarkGrey},
            {"inner right", {right - 1, 2}, {right - 1, bottom - 1}, kDarkGrey},
        };
        for (const Edge& edge : edges) {
            for (int y = edge.from.y(); y <= edge.to.y(); ++y) {
                for (int x = edge.from.x(); x <= edge.to.x(); ++x) {
                    QVERIFY2(image.pixel(x, y) == edge.colour,
                             qPrintable(QStringLiteral("%1 edge at (%2, %3) is %4")
                                            .arg(edge.name)
                                            .arg(x)
                                            .arg(y)
                                            .arg(describe(image.pixel(x, y)))));
                }
            }
        }
        // The face is grey where no dish covers it, and the dishes are coloured.
        QSet<QRgb> faceColours;
        int grey = 0;
        for (int y = 2; y < bottom - 1; ++y) {
            for (int x = 2; x < right - 1; ++x) {
                faceColours.insert(image.pixel(x, y));
                grey += image.pixel(x, y) == kLightGrey ? 1 : 0;
            }
        }
        QVERIFY2(faceColours.size() >= 6, qPrintable(QString::number(faceColours.size())));
        QVERIFY(grey > (right - 3) * (bottom - 3) / 5);
    }

    // The title is combined with AND onto white and onto the underline bar:
    // white must be pure white, the lettering dark, and all of it clear of the
    // bar and of the bitmap's edge.
    void titleIsDarkLetteringOnWhite_data() {
        QTest::addColumn<int>("category");
        for (int c = 1; c <= kCategoryCount; ++c) {
            QTest::newRow(qPrintable(titlePath(c))) << c;
        }
    }
    void titleIsDarkLetteringOnWhite() {
        QFETCH(int, category);
        const QImage image = loadArgb(titlePath(category));
        const QSet<QRgb> lettering = {kBlack, kNavy, kDarkGrey, kLightGrey};
        QRect ink;
        int black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel == kWhite) {
                    continue;
                }
                QVERIFY2(lettering.contains(pixel),
                         qPrintable(
                             QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(describe(pixel))));
                ink |= QRect(x, y, 1, 1);
                black += pixel == kBlack ? 1 : 0;
            }
        }
        QVERIFY(black > image.width() * image.height() / 10);
        QVERIFY2(ink.left() >= 1 && ink.top() >= 1 && ink.right() <= image.width() - 2 &&
                     ink.bottom() <= image.height() - 2,
                 "the border is not white");
        QVERIFY2(ink.bottom() < kTitleRowsAboveBar - 1, "the lettering touches the bar");
        // The name spans its bitmap, centred over the bar.
        QVERIFY(ink.width() >= image.width() * 9 / 10);
        QVERIFY(qAbs(ink.left() - (image.width() - 1 - ink.right())) <= 2);
    }

    // Aliases that named the same file twice would show one category's
    // picture or title for another.
    void everyCategoryHasPicturesOfItsOwn() {
        for (int a = 1; a <= kCategoryCount; ++a) {
            for (int b = a + 1; b <= kCategoryCount; ++b) {
                QVERIFY2(loadArgb(buttonPath(a)) != loadArgb(buttonPath(b)),
                         qPrintable(buttonPath(a) + " equals " + buttonPath(b)));
                QVERIFY2(loadArgb(titlePath(a)) != loadArgb(titlePath(b)),
                         qPrintable(titlePath(a) + " equals " + titlePath(b)));
            }
        }
        QVERIFY(loadArgb(kProgramIconResource) != loadArgb(kDecorativeIconResource));
    }

    // Only black, white and transparent; every black pixel edged so that the
    // shape reads on any background; the arrow's tip at the hot spot.
    void busyCursorIsMonochromeWithTransparency() {
        const QImage image = loadArgb(kBusyCursorResource);
        const auto transparentAt = [&](int x, int y) {
            return x < 0 || y < 0 || x >= image.width() || y >= image.height() ||
                   qAlpha(image.pixel(x, y)) == 0;
        };
        QSet<QRgb> kinds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
                QVERIFY2(qAlpha(pixel) == 0 || pixel == kBlack || pixel == kWhite,
                         qPrintable(where + " is " + describe(pixel)));
                kinds.insert(qAlpha(pixel) == 0 ? 0 : pixel);
                if (pixel == kBlack) {
                    QVERIFY2(!transparentAt(x - 1, y) && !transparentAt(x + 1, y) &&
                                 !transparentAt(x, y - 1) && !transparentAt(x, y + 1),
                             qPrintable(where + " is black without a white edge"));
                }
            }
        }
        QCOMPARE(kinds.size(), 3);
        QVERIFY(!transparentAt(kBusyCursorHotSpotX, kBusyCursorHotSpotY));
        QVERIFY(!transparentAt(kBusyCursorHotSpotX + 1, kBusyCursorHotSpotY + 1));
        QVERIFY(transparentAt(image.width() - 1, 0));
        QCOMPARE(QPoint(kBusyCursorHotSpotX, kBusyCursorHotSpotY), QPoint(0, 0));
    }
};

QTEST_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
