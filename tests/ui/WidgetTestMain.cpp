// The main of the widget tests written with GoogleTest: they use the strict
// doubles of tests/support, which report through GoogleTest, and need a
// QApplication with the program's style, font and resources.

#include <gtest/gtest.h>

#include <QApplication>

#include "resources/Resources.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    rezepta::setUpLookAndFeel(app);
    rezepta::initResources();
    return RUN_ALL_TESTS();
}
