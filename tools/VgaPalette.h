#pragma once

// The sixteen colours of the VGA palette, the only colours the program's
// bitmaps and icons use, and the reduction of a drawn image to them.

#include <QColor>
#include <QImage>
#include <QString>

enum class Vga {
    Black,
    DarkRed,
    DarkGreen,
    Olive,
    Navy,
    Purple,
    Teal,
    LightGrey,
    DarkGrey,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

inline constexpr int kVgaColourCount = 16;

// The opaque colour of a palette entry.
QRgb vgaRgb(Vga colour);

// The palette entry nearest to an opaque colour (squared distance in RGB).
Vga nearestVga(QRgb colour);

// An indexed copy of image: every pixel with alpha below 128 becomes fully
// transparent, every other pixel the nearest palette colour. The colour table
// holds the palette colours that occur, in palette order, and a transparent
// entry last when one is needed. No dithering: flat areas stay flat.
QImage reduceToVga(const QImage& image);

// Writes an image made by reduceToVga as a PNG at path. Returns false, with a
// message on stderr, when the file cannot be written.
bool saveIndexedPng(const QImage& indexed, const QString& path);
