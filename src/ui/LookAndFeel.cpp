/*
 * Installs the style and font for the whole application and builds a palette from that style
 * instead of the desktop theme, so setUpLookAndFeel() has to run before fixedDesignPalette().
 */
#include "ui/LookAndFeel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace rezepta {

void setUpLookAndFeel(QApplication& app) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels rather than points, so that the text keeps its size whatever the screen's DPI.
    font.setPixelSize(kFontPixelSize);
    QApplication::setFont(font);
    app.setApplicationName(QStringLiteral("Rezepta"));
}

QPalette fixedDesignPalette() {
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

}  // namespace rezepta
