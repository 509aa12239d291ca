// The six category pictures of the main window's top row: each shows the
// category's dishes on a raised grey button face with a two-pixel bevel.

#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <array>
#include <cmath>

#include "Pictures.h"
#include "PixelPainter.h"

namespace {

constexpr int kWidth = 93;
constexpr int kHeight = 59;
// The face inside the bevel; the dishes are drawn clipped to it.
const QRect kFace(2, 2, kWidth - 4, kHeight - 4);

using V = Vga;

void drawBevel(PixelPainter& p) {
    p.fillRect(QRect(0, 0, kWidth, kHeight), V::LightGrey);
    p.fillRect(QRect(0, 0, kWidth - 1, 2), V::White);
    p.fillRect(QRect(0, 0, 2, kHeight - 1), V::White);
    p.line({1, kHeight - 2}, {kWidth - 2, kHeight - 2}, V::DarkGrey);
    p.line({kWidth - 2, 1}, {kWidth - 2, kHeight - 2}, V::DarkGrey);
    p.line({0, kHeight - 1}, {kWidth - 1, kHeight - 1}, V::Black);
    p.line({kWidth - 1, 0}, {kWidth - 1, kHeight - 1}, V::Black);
}

// Plate with steak, potatoes and vegetables between a fork and a knife.
void drawMainCourse(PixelPainter& p) {
    // fork: a silver head with three slots, on a long handle
    p.fillOutlined(roundedRectPath(4.5, 4, 9, 17, 3), V::White, V::DarkGrey);
    p.fillRect(QRect(5, 4, 8, 3), V::White);
    for (int x : {7, 9, 11}) {
        p.line({x, 4}, {x, 14}, V::DarkGrey);
    }
    p.fillOutlined(roundedRectPath(7.5, 19, 4, 34, 1.5), V::White, V::DarkGrey);
    p.fillRect(QRect(8, 18, 2, 3), V::White);
    // knife
    QPainterPath blade;
    blade.moveTo(80, 31);
    blade.lineTo(80, 10);
    blade.quadTo(81, 4, 86, 4);
    blade.lineTo(86, 31);
    blade.closeSubpath();
    p.fillOutlined(blade, V::White, V::DarkGrey);
    p.line({84, 8}, {84, 29}, V::LightGrey);
    p.fillOutlined(roundedRectPath(79.5, 30, 7, 23, 2), V::Black, V::Black);
    p.line({81, 33}, {81, 50}, V::DarkGrey);
    // plate, with a grey shadow on its rim
    p.fillOutlined(ellipsePath(46, 30, 31.5, 23), V::White, V::DarkGrey);
    p.fill(ellipsePath(46, 30, 30.5, 22).subtracted(ellipsePath(44, 28, 30, 22)), V::LightGrey);
    p.outline(ellipsePath(46, 30, 24, 17), V::LightGrey);
    // steak with grill marks
    p.fillOutlined(ellipsePath(38, 25, 13, 8), V::DarkRed, V::Black);
    for (int i = 0; i < 3; ++i) {
        p.line({30 + 6 * i, 30}, {36 + 6 * i, 20}, V::Black);
    }
    p.line({30, 21}, {34, 19}, V::Red);
    p.line({39, 18}, {45, 19}, V::Red);
    // potatoes
    for (QPoint c : {QPoint(58, 21), QPoint(64, 28), QPoint(56, 31)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 5.5, 4.5), V::Yellow, V::Olive);
        p.pixel(c.x() - 2, c.y() - 2, V::White);
        p.pixel(c.x() + 2, c.y() + 1, V::Olive);
    }
    // peas
    for (QPoint c :
         {QPoint(31, 38), QPoint(36, 41), QPoint(41, 38), QPoint(46, 41), QPoint(27, 42)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 2.6, 2.6), V::Green, V::DarkGreen);
        p.pixel(c.x() - 1, c.y() - 1, V::White);
    }
    // carrot slices
    for (QPoint c : {QPoint(53, 40), QPoint(59, 38), QPoint(57, 44)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 3.2, 2.6), V::Red, V::DarkRed);
        p.pixel(c.x(), c.y(), V::Yellow);
    }
    // parsley
    for (QPoint c : {QPoint(66, 36), QPoint(69, 39), QPoint(65, 40)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 2.5, 2.2), V::Green, V::DarkGreen);
    }
}

// A frying pan with two fried eggs and a gratin in its baking dish.
void drawCasserole(PixelPainter& p) {
    // handle of the pan, rising to the right
    QPainterPath handle;
    handle.moveTo(50, 21);
    handle.lineTo(86, 7);
    p.fillOutlined(strokePath(handle, 5), V::DarkRed, V::Black);
    p.line({56, 18}, {84, 7}, V::Red);
    p.fillOutlined(ellipsePath(84, 8, 1.5, 1.5), V::Black, V::Black);
    // pan
    p.fillOutlined(ellipsePath(28, 24, 24, 16), V::DarkGrey, V::Black);
    p.fillOutlined(ellipsePath(28, 25, 20, 13), V::Black, V::Black);
    p.line({13, 18}, {20, 14}, V::LightGrey);
    // fried eggs
    for (QPoint c : {QPoint(20, 24), QPoint(35, 26)}) {
        const QPainterPath white =
            ellipsePath(c.x(), c.y(), 7.5, 6).united(ellipsePath(c.x() + 3, c.y() + 2, 5, 4));
        p.fillOutlined(white, V::White, V::LightGrey);
        p.fillOutlined(ellipsePath(c.x(), c.y() - 0.5, 3, 2.6), V::Yellow, V::Olive);
        p.pixel(c.x() - 1, c.y() - 2, V::White);
    }
    // oval baking dish: wall, grips, rim and the browned gratin in it
    const QPainterPath wall = roundedRectPath(55.5, 36, 32, 17, 7);
    p.fillOutlined(wall, V::Red, V::DarkRed);
    p.fill(wall.subtracted(roundedRectPath(53.5, 34, 32, 17, 7)), V::DarkRed);
    p.line({60, 47}, {64, 50}, V::White);
    p.fillOutlined(ellipsePath(54, 36, 3, 2.5), V::Red, V::DarkRed);
    p.fillOutlined(ellipsePath(89, 36, 3, 2.5), V::Red, V::DarkRed);
    p.fillOutlined(roundedRectPath(54.5, 28, 34, 16, 8), V::Red, V::DarkRed);
    p.fillOutlined(roundedRectPath(57.5, 30, 28, 12, 6), V::Yellow, V::Olive);
    for (QPoint c : {QPoint(62, 34), QPoint(68, 37), QPoint(74, 33), QPoint(80, 36), QPoint(65, 39),
                     QPoint(77, 39), QPoint(72, 39), QPoint(83, 38)}) {
        p.pixel(c.x(), c.y(), V::Olive);
        p.pixel(c.x() + 1, c.y(), V::Olive);
    }
    for (QPoint c : {QPoint(71, 35), QPoint(82, 33), QPoint(61, 37)}) {
        p.pixel(c.x(), c.y(), V::DarkRed);
    }
    p.line({59, 31}, {63, 30}, V::White);
}

// A steaming soup pot with a ladle, and a filled soup plate.
void drawSoup(PixelPainter& p) {
    // steam
    for (int x : {24, 34, 44}) {
        QPainterPath curl;
        curl.moveTo(x, 17);
        curl.cubicTo(x - 4, 13, x + 4, 9, x, 4);
        p.fill(strokePath(curl, 1.6), V::White);
    }
    // grips
    p.fillOutlined(roundedRectPath(5.5, 26, 9, 5, 2), V::Black, V::Black);
    p.fillOutlined(roundedRectPath(63.5, 26, 9, 5, 2), V::Black, V::Black);
    // body with a highlight on the left and shade on the right
    const QPainterPath body = roundedRectPath(10.5, 20, 57, 33, 6);
    p.fillOutlined(body, V::Red, V::DarkRed);
    p.fill(body.subtracted(roundedRectPath(6.5, 18, 57, 33, 6)), V::DarkRed);
    p.fill(rectPath(15, 28, 3, 20), V::White);
    // opening with soup and its vegetables
    p.fillOutlined(ellipsePath(39, 21, 30, 8), V::LightGrey, V::DarkGrey);
    p.fillOutlined(ellipsePath(39, 21.5, 26, 6), V::Olive, V::DarkRed);
    for (QPoint c :
         {QPoint(27, 21), QPoint(35, 24), QPoint(44, 19), QPoint(51, 23), QPoint(33, 19)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 2, 1.6), c.x() % 2 == 0 ? V::Green : V::Yellow,
                       c.x() % 2 == 0 ? V::DarkGreen : V::Red);
    }
    // ladle dipped into the soup
    QPainterPath ladle;
    ladle.moveTo(47, 21);
    ladle.lineTo(77, 4);
    p.fillOutlined(strokePath(ladle, 4), V::White, V::DarkGrey);
    p.line({50, 19}, {76, 5}, V::LightGrey);
    // soup plate at the side
    p.fillOutlined(ellipsePath(79, 46, 10.5, 6), V::White, V::DarkGrey);
    p.fillOutlined(ellipsePath(79, 45.5, 7, 3.5), V::Olive, V::Olive);
    p.pixel(77, 45, V::Yellow);
    p.pixel(81, 46, V::Green);
    p.line({73, 51}, {85, 51}, V::LightGrey);
}

// A salad bowl with leaves and tomatoes, and an ice cream sundae.
void drawSaladAndDessert(PixelPainter& p) {
    // leaves above the rim
    for (QPointF c : {QPointF(12, 30), QPointF(19, 24), QPointF(28, 22), QPointF(37, 24),
                      QPointF(44, 29), QPointF(24, 28), QPointF(33, 28)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 6.5, 5), V::Green, V::DarkGreen);
        p.line({static_cast<int>(c.x()) - 2, static_cast<int>(c.y())},
               {static_cast<int>(c.x()) + 2, static_cast<int>(c.y()) - 2}, V::DarkGreen);
    }
    // tomatoes
    for (QPoint c : {QPoint(17, 30), QPoint(30, 27), QPoint(40, 30)}) {
        p.fillOutlined(ellipsePath(c.x(), c.y(), 4, 3.6), V::Red, V::DarkRed);
        p.pixel(c.x() - 1, c.y() - 2, V::White);
    }
    p.fillOutlined(ellipsePath(24, 32, 3.5, 2.5), V::Yellow, V::Olive);
    // bowl
    const QPainterPath bowl = ellipsePath(27, 31, 25, 22).intersected(rectPath(0, 32, 60, 30));
    p.fillOutlined(bowl, V::Cyan, V::Teal);
    p.fillOutlined(rectPath(2, 31, 51, 3), V::White, V::Teal);
    p.fill(bowl.subtracted(ellipsePath(24, 29, 25, 22)), V::Teal);
    p.fill(ellipsePath(14, 40, 2, 4), V::White);
    p.fillOutlined(rectPath(19, 51, 17, 3), V::Teal, V::Teal);
    // sundae glass: cup, stem and foot
    p.fillOutlined(ellipsePath(73, 53, 10, 2.5), V::White, V::DarkGrey);
    p.fillOutlined(rectPath(71, 39, 4, 14), V::White, V::DarkGrey);
    const QPainterPath cup = ellipsePath(73, 27, 14, 13).intersected(rectPath(50, 27, 50, 20));
    p.fillOutlined(cup, V::White, V::DarkGrey);
    // scoops: chocolate, strawberry, vanilla, with cream, cherry and a wafer
    p.fillOutlined(ellipsePath(65, 25, 6, 5.5), V::DarkRed, V::Black);
    p.fillOutlined(ellipsePath(81, 25, 6, 5.5), V::Magenta, V::Purple);
    p.fillOutlined(ellipsePath(73, 20, 6.5, 6), V::Yellow, V::Olive);
    p.fillOutlined(polygonPath({{81, 19}, {88, 4}, {90, 6}, {84, 20}}), V::Yellow, V::Olive);
    QPainterPath stalk;
    stalk.moveTo(73, 12);
    stalk.quadTo(74, 7, 78, 5);
    p.fill(strokePath(stalk, 1.2), V::DarkGreen);
    p.fillOutlined(ellipsePath(72, 12, 3.2, 3.2), V::Red, V::DarkRed);
    p.pixel(71, 11, V::White);
    p.line({62, 30}, {64, 35}, V::LightGrey);
}

// A point on the rim of an ellipse, at angle degrees clockwise from the right.
QPointF rimPoint(QPointF centre, double rx, double ry, double degrees) {
    const double radians = qDegreesToRadians(degrees);
    return {centre.x() + rx * std::cos(radians), centre.y() + ry * std::sin(radians)};
}

// The band of a cylinder's side between two angles, seen from the front.
QPainterPath sideBand(QPointF top, double rx, double ry, double height, double from, double to) {
    QPolygonF band;
    for (double a = from; a <= to; a += 5) {
        band << rimPoint(top, rx, ry, a);
    }
    for (double a = to; a >= from; a -= 5) {
        band << rimPoint(top, rx, ry, a) + QPointF(0, height);
    }
    QPainterPath path;
    path.addPolygon(band);
    path.closeSubpath();
    return path;
}

// A round cream cake with a slice cut out, the slice beside it and a pretzel.
void drawCake(PixelPainter& p) {
    const QPointF top(29, 22);
    constexpr double kRx = 24;
    constexpr double kRy = 8;
    constexpr double kHeight = 20;
    constexpr double kCutFrom = -15;  // the missing slice lies between these angles
    constexpr double kCutTo = 55;
    // cake plate
    p.fillOutlined(ellipsePath(29, 44, 27, 9), V::White, V::DarkGrey);
    p.fill(ellipsePath(29, 44, 26, 8).subtracted(ellipsePath(29, 42, 26, 8)), V::LightGrey);
    // the cut face inside the gap, in layers of sponge and cream
    const QPointF cut = rimPoint(top, kRx, kRy, kCutFrom);
    const QPointF down(0, kHeight);
    p.fillOutlined(polygonPath({top, cut, cut + down, top + down}), V::Yellow, V::Olive);
    for (double level : {6.0, 13.0}) {
        const QPointF shift(0, level);
        p.line((top + shift).toPoint(), (cut + shift).toPoint(), V::White);
        p.line((top + shift + QPointF(0, 1)).toPoint(), (cut + shift + QPointF(0, 1)).toPoint(),
               V::White);
    }
    // the side all round from the cut to the back, with its cream stripes
    const QPainterPath side = sideBand(top, kRx, kRy, kHeight, kCutTo, 180);
    p.fillOutlined(side, V::Yellow, V::Olive);
    for (double level : {6.0, 13.0}) {
        p.fill(side.intersected(sideBand(top + QPointF(0, level), kRx, kRy, 2, kCutTo, 180)),
               V::White);
    }
    p.fill(side.subtracted(ellipsePath(top.x() + 3, top.y() + 12, kRx, 40)), V::Olive);
    // the top: cream, less the missing slice, with cherries along the rim
    QPolygonF gap;
    gap << top;
    for (double a = kCutFrom; a <= kCutTo; a += 5) {
        gap << rimPoint(top, kRx + 2, kRy + 2, a);
    }
    QPainterPath gapPath;
    gapPath.addPolygon(gap);
    gapPath.closeSubpath();
    p.fillOutlined(ellipsePath(top.x(), top.y(), kRx, kRy).subtracted(gapPath), V::White,
                   V::DarkGrey);
    for (double a : {80.0, 115.0, 150.0, 190.0, 230.0, 270.0, 310.0}) {
        const QPointF c = rimPoint(top, kRx - 4, kRy - 2.5, a);
        p.fillOutlined(ellipsePath(c.x(), c.y() - 1, 2.4, 2.2), V::Red, V::DarkRed);
    }
    // the slice on its own plate
    p.fillOutlined(ellipsePath(76, 49, 13, 4), V::White, V::DarkGrey);
    p.fillOutlined(polygonPath({{63.5, 47}, {87, 47}, {87, 33}}), V::Yellow, V::Olive);
    p.line({75, 41}, {86, 37}, V::White);
    p.line({69, 44}, {86, 41}, V::White);
    p.fillOutlined(polygonPath({{63.5, 47}, {87, 33}, {85, 30}, {62, 45}}), V::White, V::DarkGrey);
    p.fillOutlined(ellipsePath(84, 29, 2.6, 2.4), V::Red, V::DarkRed);
    p.pixel(83, 28, V::White);
    // pretzel
    QPainterPath rope;
    rope.moveTo(65, 21);
    rope.cubicTo(70, 15, 78, 5, 82, 6);
    rope.cubicTo(90, 7, 89, 22, 78, 22);
    rope.lineTo(70, 22);
    rope.cubicTo(59, 22, 58, 7, 66, 6);
    rope.cubicTo(70, 5, 78, 15, 83, 21);
    p.fillOutlined(strokePath(rope, 4.6), V::DarkRed, V::Black);
    for (QPoint salt : {QPoint(66, 7), QPoint(81, 7), QPoint(74, 22), QPoint(61, 14),
                        QPoint(87, 14), QPoint(78, 16), QPoint(69, 16)}) {
        p.pixel(salt.x(), salt.y(), V::White);
    }
}

// A bottle of wine, a cocktail glass with an olive, and a long drink with a straw.
void drawDrinks(PixelPainter& p) {
    // bottle: cork, neck, body and label
    p.fillOutlined(rectPath(10.5, 3, 6, 5), V::Olive, V::Black);
    p.fillOutlined(rectPath(10.5, 7, 6, 14), V::DarkGreen, V::Black);
    const QPainterPath body =
        roundedRectPath(5.5, 20, 16, 34, 3).united(ellipsePath(13.5, 23, 8, 6));
    p.fillOutlined(body, V::DarkGreen, V::Black);
    p.fill(rectPath(8, 24, 2, 26), V::Green);
    p.line({12, 9}, {12, 18}, V::Green);
    p.fillOutlined(rectPath(6.5, 32, 14, 12), V::White, V::Olive);
    p.line({9, 35}, {18, 35}, V::Red);
    p.line({9, 38}, {17, 38}, V::Navy);
    p.line({9, 40}, {16, 40}, V::Navy);
    // cocktail glass: drink, glass, stem and foot
    const QPainterPath bowl = polygonPath({{26.5, 10}, {67.5, 10}, {47.5, 32}});
    p.fillOutlined(bowl, V::White, V::DarkGrey);
    p.fill(bowl.intersected(rectPath(0, 14, 93, 30)), V::Cyan);
    p.fill(polygonPath({{30, 14}, {38, 14}, {46, 28}}).intersected(bowl), V::White);
    p.outline(bowl, V::Teal);
    p.line({27, 10}, {67, 10}, V::White);
    p.fillOutlined(rectPath(46.5, 31, 3, 18), V::White, V::DarkGrey);
    p.fillOutlined(ellipsePath(48, 50, 11, 3), V::White, V::DarkGrey);
    // olive on its pick
    p.line({30, 4}, {44, 22}, V::Olive);
    p.fillOutlined(ellipsePath(38, 15, 3.6, 3.2), V::Green, V::DarkGreen);
    p.fillOutlined(ellipsePath(39, 15, 1.4, 1.2), V::Red, V::Red);
    // lemon slice on the rim
    const QPainterPath lemon = ellipsePath(63, 10, 6, 6).subtracted(rectPath(50, 10.5, 30, 10));
    p.fillOutlined(lemon, V::Yellow, V::Olive);
    p.line({63, 5}, {63, 9}, V::White);
    p.line({59, 7}, {62, 9}, V::White);
    p.line({67, 7}, {64, 9}, V::White);
    // long drink with ice cubes and a straw
    const QPainterPath tumbler = roundedRectPath(72.5, 22, 16, 31, 2);
    p.fillOutlined(tumbler, V::White, V::DarkGrey);
    p.fill(tumbler.intersected(rectPath(74, 27, 14, 25)), V::Red);
    p.fill(tumbler.intersected(rectPath(74, 27, 14, 3)), V::Yellow);
    p.fillOutlined(rectPath(75.5, 31, 5, 5), V::White, V::LightGrey);
    p.fillOutlined(rectPath(80.5, 37, 5, 5), V::White, V::LightGrey);
    p.line({75, 38}, {75, 50}, V::Magenta);
    QPainterPath straw;
    straw.moveTo(82, 30);
    straw.lineTo(88, 6);
    p.fillOutlined(strokePath(straw, 2.2), V::Green, V::DarkGreen);
}

using Drawing = void (*)(PixelPainter&);
constexpr std::array<Drawing, kCategoryCount> kDrawings = {
    drawMainCourse, drawCasserole, drawSoup, drawSaladAndDessert, drawCake, drawDrinks,
};

}  // namespace

QImage drawCategoryPicture(int category) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    PixelPainter painter(image);
    drawBevel(painter);
    painter.setClip(kFace);
    kDrawings[static_cast<size_t>(category - 1)](painter);
    return image;
}
