/*
 * Rasterises shapes onto a QImage without antialiasing, so a pixel is either fully painted in one
 * VGA colour or left alone. Callers work in design units, which the painter multiplies by scale_.
 * At scale 1 rectangles and lines write pixels directly; at other scales they become paths and go
 * through drawShape, as the fill and outline methods do at any scale. The path helpers at the end
 * build shapes in design units. Writes stay within clip_, which never reaches beyond the canvas.
 */
#include "PixelPainter.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The edge width is the scale rounded to whole pixels, but at least 1 so that small icons keep
// their outlines: scale 0.5 gives 1, 1.5 gives 2 and 8 gives 8.
PixelPainter::PixelPainter(QImage& canvas, double scale)
    : canvas_(canvas),
      clip_(canvas.rect()),
      scale_(scale),
      edgeWidth_(std::max(1, static_cast<int>(std::lround(scale)))) {}

// Takes design units and replaces the earlier clip instead of narrowing it. A scaled clip grows
// outward to whole pixels.
void PixelPainter::setClip(const QRect& clip) {
    const QRect scaled = scale_ == 1.0 ? clip
                                       : QRectF(clip.x() * scale_, clip.y() * scale_,
                                                clip.width() * scale_, clip.height() * scale_)
                                             .toAlignedRect();
    clip_ = scaled.intersected(canvas_.rect());
}

bool PixelPainter::inClip(int x, int y) const {
    return clip_.contains(x, y);
}

// Takes canvas pixels, already scaled, unlike the public drawing methods.
void PixelPainter::setCanvasPixel(int x, int y, Vga colour) {
    if (inClip(x, y)) {
        canvas_.setPixel(x, y, vgaRgb(colour));
    }
}

void PixelPainter::pixel(int x, int y, Vga colour) {
    fillRect(QRect(x, y, 1, 1), colour);
}

void PixelPainter::fillRect(const QRect& rect, Vga colour) {
    if (scale_ != 1.0) {
        fill(rectPath(rect.x(), rect.y(), rect.width(), rect.height()), colour);
        return;
    }
    // If nothing overlaps, the intersection is empty and neither loop runs.
    const QRect area = rect.intersected(clip_);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            canvas_.setPixel(x, y, vgaRgb(colour));
        }
    }
}

void PixelPainter::fill(const QPainterPath& shape, Vga colour) {
    drawShape(shape, &colour, nullptr);
}

void PixelPainter::fillOutlined(const QPainterPath& shape, Vga fill, Vga outline) {
    drawShape(shape, &fill, &outline);
}

void PixelPainter::outline(const QPainterPath& shape, Vga colour) {
    drawShape(shape, nullptr, &colour);
}

// Either colour may be null: without an edge colour the fill reaches the border, without a fill
// colour the interior stays untouched. The edge is taken from the shape's own pixels, so an
// outline never enlarges it.
void PixelPainter::drawShape(const QPainterPath& designShape, const Vga* fill, const Vga* edge) {
    const QPainterPath shape =
        scale_ == 1.0 ? designShape : QTransform::fromScale(scale_, scale_).map(designShape);
    // A margin around the bounds so that the edge test sees outside.
    const QRect bounds = shape.boundingRect().toAlignedRect().adjusted(-edgeWidth_, -edgeWidth_,
                                                                       edgeWidth_, edgeWidth_);
    const int width = bounds.width();
    const int height = bounds.height();
    std::vector<bool> inside(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A pixel belongs to the shape if its centre does: a span from 2 to 5 covers pixels 2,
            // 3 and 4.
            const QPointF centre(bounds.left() + x + 0.5, bounds.top() + y + 0.5);
            inside[static_cast<size_t>(y * width + x)] = shape.contains(centre);
        }
    }
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               inside[static_cast<size_t>(y * width + x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!at(x, y)) {
                continue;
            }
            bool onEdge = false;
            // With edge width 2, the second pixel in from a border still counts as edge, since its
            // neighbour at distance 2 is outside.
            for (int d = 1; d <= edgeWidth_ && !onEdge; ++d) {
                onEdge = !at(x - d, y) || !at(x + d, y) || !at(x, y - d) || !at(x, y + d);
            }
            const Vga* colour = onEdge && edge != nullptr ? edge : fill;
            if (colour != nullptr) {
                setCanvasPixel(bounds.left() + x, bounds.top() + y, *colour);
            }
        }
    }
}

// Draws both end points; equal ones give a single pixel.
void PixelPainter::line(QPoint a, QPoint b, Vga colour) {
    if (scale_ != 1.0) {
        // The pixels the one-pixel line would cover, as a stroke.
        QPainterPath path;
        path.moveTo(QPointF(a) + QPointF(0.5, 0.5));
        path.lineTo(QPointF(b) + QPointF(0.5, 0.5));
        // After scaling, the stroke is never thinner than one pixel: at scale 0.5 the width is 2
        // units, which maps to 1 pixel.
        fill(strokePath(path, std::max(1.0, 1.0 / scale_)), colour);
        return;
    }
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int stepX = a.x() < b.x() ? 1 : -1;
    const int stepY = a.y() < b.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = a;
    while (true) {
        setCanvasPixel(p.x(), p.y(), colour);
        if (p == b) {
            return;
        }
        // Both tests need the error from before either step. From (0,0) to (2,1) the error starts
        // at 1, so x and y both advance to (1,1), then x alone to (2,1).
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            p.rx() += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            p.ry() += stepY;
        }
    }
}

QPainterPath ellipsePath(double cx, double cy, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath rectPath(double left, double top, double width, double height) {
    QPainterPath path;
    path.addRect(left, top, width, height);
    return path;
}

QPainterPath roundedRectPath(double left, double top, double width, double height, double radius) {
    QPainterPath path;
    path.addRoundedRect(left, top, width, height, radius, radius);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Round caps extend the stroke by half its width beyond open ends.
QPainterPath strokePath(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}
