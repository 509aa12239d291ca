// The floor of the start-up measurement (StartupBench.cpp): a Qt Widgets
// program with the program's style and font that shows one dialog titled
// "Minimal", with a label and a button, and does nothing else.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/LookAndFeel.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rezepta::setUpLookAndFeel(app);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Rezepta Version 1.2")));
    auto* button = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    return dialog.exec();
}
