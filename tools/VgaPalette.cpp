/*
 * Maps drawn pixels to a fixed sixteen-colour table and writes the result as a PNG. The reduction
 * first classifies each pixel by table position, then builds a colour table of the entries that
 * occurred, and finally writes the pixels as indices into it. Saving is a separate step that takes
 * the indexed image.
 */
#include "VgaPalette.h"

#include <QImageWriter>
#include <array>
#include <cstdio>
#include <vector>

namespace {

// Indexed by the numeric value of Vga, so the order must match the enumerators.
constexpr std::array<QRgb, kVgaColourCount> kVgaTable = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

int squaredDistance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

QRgb vgaRgb(Vga colour) {
    return kVgaTable[static_cast<size_t>(colour)];
}

// Strict comparison lets the lower entry win a tie: 0xFF400000 is 4096 from both Black and DarkRed
// and gives Black.
Vga nearestVga(QRgb colour) {
    size_t best = 0;
    for (size_t i = 1; i < kVgaTable.size(); ++i) {
        if (squaredDistance(colour, kVgaTable[i]) < squaredDistance(colour, kVgaTable[best])) {
            best = i;
        }
    }
    return static_cast<Vga>(best);
}

QImage reduceToVga(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // One past the last colour, so the transparent entry sorts last.
    constexpr int kTransparent = kVgaColourCount;
    std::array<bool, kVgaColourCount + 1> used{};
    std::vector<int> entries;
    entries.reserve(static_cast<size_t>(source.width() * source.height()));
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            const int entry =
                qAlpha(pixel) < 128 ? kTransparent : static_cast<int>(nearestVga(pixel));
            used[static_cast<size_t>(entry)] = true;
            entries.push_back(entry);
        }
    }

    QList<QRgb> colourTable;
    // Closes the gaps left by unused entries: with only 0, 15 and 16 used, they become indices 0,
    // 1 and 2.
    std::array<int, kVgaColourCount + 1> indexOf{};
    for (size_t entry = 0; entry < used.size(); ++entry) {
        if (used[entry]) {
            indexOf[entry] = static_cast<int>(colourTable.size());
            colourTable.append(entry == kTransparent ? qRgba(0, 0, 0, 0) : kVgaTable[entry]);
        }
    }

    QImage indexed(source.size(), QImage::Format_Indexed8);
    indexed.setColorTable(colourTable);
    // Must walk rows and columns in the same order as the first pass.
    auto entry = entries.begin();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x, ++entry) {
            indexed.setPixel(x, y, static_cast<uint>(indexOf[static_cast<size_t>(*entry)]));
        }
    }
    return indexed;
}

bool saveIndexedPng(const QImage& indexed, const QString& path) {
    QImageWriter writer(path, "png");
    if (!writer.write(indexed)) {
        std::fprintf(stderr, "draw_bitmaps: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}
