// Draws the program's bitmaps, icons and busy cursor and writes them as indexed
// PNGs in the sixteen VGA colours into the directory given as the only
// argument. The output is committed under src/resources/; to regenerate it:
//
//   cmake -S tools -B build-tools && cmake --build build-tools
//   ./build-tools/draw_bitmaps src/resources
//
// Needs Qt 6 Gui and the DejaVu fonts (fonts-dejavu-core). Runs without a
// display: unless QT_QPA_PLATFORM is set, it uses the offscreen platform.

#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

#include "Pictures.h"
#include "VgaPalette.h"

namespace {

struct Output {
    QString fileName;
    std::function<QImage()> draw;
};

std::vector<Output> outputs() {
    std::vector<Output> list;
    for (int category = 1; category <= kCategoryCount; ++category) {
        list.push_back({QStringLiteral("btn-%1.png").arg(category),
                        [category] { return drawCategoryPicture(category); }});
    }
    for (int category = 1; category <= kCategoryCount; ++category) {
        list.push_back({QStringLiteral("titel-%1.png").arg(category),
                        [category] { return drawCategoryTitle(category); }});
    }
    list.push_back({QStringLiteral("programm.png"), [] { return drawProgramIcon(); }});
    for (int size : kThemeIconSizes) {
        list.push_back(
            {QStringLiteral("rezepta-%1.png").arg(size), [size] { return drawProgramIcon(size); }});
    }
    list.push_back({QStringLiteral("zt_icon.png"), drawDecorativeIcon});
    list.push_back({QStringLiteral("busy.png"), drawBusyCursor});
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_bitmaps OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.exists()) {
        std::fprintf(stderr, "draw_bitmaps: no directory %s\n", argv[1]);
        return 1;
    }
    for (const Output& output : outputs()) {
        const QImage drawing = output.draw();
        if (drawing.isNull() ||
            !saveIndexedPng(reduceToVga(drawing), directory.filePath(output.fileName))) {
            return 1;
        }
    }
    return 0;
}
