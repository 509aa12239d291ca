#include <QApplication>

#include "ui/Application.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return rezepta::runApplication(app);
}
