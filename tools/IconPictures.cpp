// The program icon and the decorative icon, 32 x 32 on transparent ground; the
// program icon also at the other sizes of the desktop's icon theme.

#include <QPainterPath>

#include "Pictures.h"
#include "PixelPainter.h"

namespace {

constexpr int kSize = 32;
using V = Vga;

QImage transparentCanvas(int size = kSize) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage drawProgramIcon(int size) {
    QImage image = transparentCanvas(size);
    PixelPainter p(image, static_cast<double>(size) / kSize);
    // open recipe book: red cover, two pages with lines of writing
    p.fillOutlined(
        polygonPath({{0.5, 19}, {15.5, 21}, {31.5, 19}, {31.5, 31}, {15.5, 32}, {0.5, 31}}),
        V::DarkRed, V::Black);
    p.fillOutlined(polygonPath({{1.5, 17}, {8, 16}, {15.5, 18}, {15.5, 30}, {8, 28}, {1.5, 29}}),
                   V::White, V::Black);
    p.fillOutlined(
        polygonPath({{16.5, 18}, {24, 16}, {30.5, 17}, {30.5, 29}, {24, 28}, {16.5, 30}}), V::White,
        V::Black);
    struct Writing {
        int left;
        int right;
        int y;
        Vga colour;
    };
    for (const Writing& w :
         {Writing{4, 9, 20, V::Red}, Writing{4, 13, 22, V::Navy}, Writing{4, 11, 24, V::Navy},
          Writing{4, 13, 26, V::Navy}, Writing{18, 28, 20, V::Navy}, Writing{18, 26, 22, V::Navy},
          Writing{18, 28, 24, V::Navy}, Writing{18, 24, 26, V::Navy}}) {
        p.line({w.left, w.y}, {w.right, w.y}, w.colour);
    }
    p.line({15, 18}, {15, 29}, V::DarkGrey);
    // chef's hat: three puffs over a pleated band
    for (QPointF c : {QPointF(10, 7.5), QPointF(22, 7.5), QPointF(16, 5.5)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 5.5, 5), V::White, V::Black);
    }
    p.fill(rectPath(7, 7, 18, 6), V::White);
    p.fillOutlined(rectPath(8.5, 9, 15, 7), V::White, V::Black);
    p.fill(rectPath(9, 9, 14, 1), V::White);
    for (int x : {12, 16, 20}) {
        p.line({x, 10}, {x, 14}, V::LightGrey);
    }
    p.line({13, 3}, {15, 2}, V::LightGrey);
    p.line({6, 8}, {7, 5}, V::LightGrey);
    return image;
}

QImage drawDecorativeIcon() {
    QImage image = transparentCanvas();
    PixelPainter p(image);
    // grips, body and opening
    p.fillOutlined(roundedRectPath(0.5, 14, 5, 5, 1.5), V::Black, V::Black);
    p.fillOutlined(roundedRectPath(26.5, 14, 5, 5, 1.5), V::Black, V::Black);
    const QPainterPath body = roundedRectPath(2.5, 11, 27, 20, 5);
    p.fillOutlined(body, V::Red, V::DarkRed);
    p.fill(body.subtracted(roundedRectPath(-0.5, 9, 27, 20, 5)), V::DarkRed);
    p.fill(rectPath(5, 17, 2, 10), V::White);
    p.fillOutlined(ellipsePath(16, 12, 15.5, 5.5), V::LightGrey, V::Black);
    p.fillOutlined(ellipsePath(16, 12.5, 12.5, 3.8), V::Olive, V::DarkRed);
    p.pixel(9, 12, V::Yellow);
    p.pixel(10, 13, V::Red);
    p.pixel(23, 13, V::Green);
    // wooden spoon: its bowl in the soup, its handle leaning on the rim
    p.fillOutlined(ellipsePath(15, 13, 4, 2.5), V::Yellow, V::Olive);
    QPainterPath handle;
    handle.moveTo(17, 12);
    handle.lineTo(28, 1);
    p.fillOutlined(strokePath(handle, 3.4), V::Yellow, V::Olive);
    return image;
}
