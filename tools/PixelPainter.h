#pragma once

// Crisp pixel drawing in the VGA colours on an ARGB32 canvas. Shapes are
// QPainterPaths sampled at pixel centres, so every pixel is exactly one palette
// colour and a shape's edge never turns into a blend the palette cannot hold.

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <initializer_list>

#include "VgaPalette.h"

class PixelPainter {
public:
    // Coordinates are in units of `scale` canvas pixels, so that one drawing
    // serves several sizes; outlines and lines are then about `scale` pixels
    // wide. REQUIRES: canvas is Format_ARGB32 and outlives the painter;
    // scale > 0.
    explicit PixelPainter(QImage& canvas, double scale = 1.0);

    // Limits every later drawing operation to clip (initially the whole canvas).
    void setClip(const QRect& clip);

    void pixel(int x, int y, Vga colour);
    void fillRect(const QRect& rect, Vga colour);
    // Sets every pixel whose centre lies inside shape.
    void fill(const QPainterPath& shape, Vga colour);
    // Like fill, with the shape's own edge pixels (those with a neighbour
    // outside the shape, left, right, above or below) in outline.
    void fillOutlined(const QPainterPath& shape, Vga fill, Vga outline);
    // Only the edge pixels of shape, as fillOutlined draws them.
    void outline(const QPainterPath& shape, Vga colour);
    // A one-pixel line from a to b, both ends included.
    void line(QPoint a, QPoint b, Vga colour);

private:
    bool inClip(int x, int y) const;
    void setCanvasPixel(int x, int y, Vga colour);
    void drawShape(const QPainterPath& shape, const Vga* fill, const Vga* edge);

    QImage& canvas_;
    QRect clip_;
    double scale_;
    // How many pixels of a shape's edge count as its outline.
    int edgeWidth_;
};

QPainterPath ellipsePath(double cx, double cy, double rx, double ry);
QPainterPath rectPath(double left, double top, double width, double height);
QPainterPath roundedRectPath(double left, double top, double width, double height, double radius);
QPainterPath polygonPath(std::initializer_list<QPointF> points);
// The area a pen of width covers along path.
QPainterPath strokePath(const QPainterPath& path, double width);
