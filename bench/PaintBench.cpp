// How long one paint of the main window with all its controls takes, on the
// offscreen platform (set QT_QPA_PLATFORM to measure another).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/Headless.h"
#include "platform/HeadlessPlatform.h"
#include "ui/MainWindow.h"

namespace {

using namespace rezepta;

void BM_PaintMainWindow(benchmark::State& state) {
    HeadlessPlatform platform;
    HeadlessDialogs dialogs;
    MainWindow window(platform, dialogs, {});
    window.grab();
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_PaintMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
