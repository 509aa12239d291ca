#include "ui/LookAndFeel.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace rezepta {

void setUpLookAndFeel(QApplication& app) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixelSize);
    QApplication::setFont(font);
    app.setApplicationName(QStringLiteral("Rezepta"));
}

}  // namespace rezepta
