// The busy cursor: an arrow whose tip is the hot spot, with a cooking pot
// beside it. Black shapes with white edges read on any background.

#include <QPainterPath>

#include "Pictures.h"
#include "PixelPainter.h"

namespace {

// Draws shape in black, surrounded by a white edge about one pixel wide.
void drawEdged(PixelPainter& p, const QPainterPath& shape) {
    p.fill(shape.united(strokePath(shape, 2.6)), Vga::White);
    p.fill(shape, Vga::Black);
}

}  // namespace

QImage drawBusyCursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    PixelPainter p(image);
    // The white edge of the arrow's tip is the top left pixel.
    drawEdged(p, polygonPath(
                     {{1, 1}, {1, 17}, {5, 13.5}, {8, 20}, {10.5, 19}, {7.5, 12.5}, {12.5, 12.5}}));
    for (int x : {18, 25}) {
        QPainterPath curl;
        curl.moveTo(x, 17);
        curl.cubicTo(x - 3, 14, x + 3, 11, x, 7);
        drawEdged(p, strokePath(curl, 1.4));
    }
    // The pot keeps clear of the image's edge, so its white edge is whole.
    drawEdged(p, roundedRectPath(14.5, 20, 14, 10, 3)
                     .united(rectPath(12, 21, 19, 2.5))
                     .united(ellipsePath(21.5, 19.5, 8.5, 2)));
    p.line({16, 23}, {27, 23}, Vga::White);
    return image;
}
