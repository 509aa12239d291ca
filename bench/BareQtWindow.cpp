// The floor of the end-to-end start-up measurement (EndToEndBench.cpp): a Qt
// Widgets program with the program's style and font that shows a message box
// titled "Minimal" and, once it is answered, a window of the main window's
// client size titled "Minimal Fenster". It does nothing else.

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "app/MainGeometry.h"
#include "ui/LookAndFeel.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rezepta::setUpLookAndFeel(app);
    QMessageBox::information(nullptr, QStringLiteral("Minimal"),
                             QStringLiteral("Rezepta Version 1.2"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Fenster"));
    window.setFixedSize(rezepta::kClientWidth, rezepta::kClientHeight);
    window.show();
    return QApplication::exec();
}
