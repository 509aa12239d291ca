// Printing 250 full records in the form layout into an ASCII file (code page
// 850), beside its floor: a plain loop writing the very same lines, one
// write() each with its CR LF, to the same kind of file. Both count lines and
// bytes; the engine's time over the floor's is the figure that matters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "app/Headless.h"
#include "app/Workspace.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PosixFiles.h"
#include "print/PrintLayout.h"
#include "print/PrintOutput.h"

namespace rezepta {
namespace {

constexpr int kRecords = 250;

// Line n of record i filled to its capacity with words, umlauts among them;
// every third line of the multi-line fields split by "|".
std::string fullLine(int i, int n) {
    static const std::vector<std::string> words{"Kartoffeln",
                                                "Zwiebeln",
                                                "K\xE4"
                                                "se",
                                                "Sahne",
                                                "Gem\xFC"
                                                "se",
                                                "schmoren",
                                                "kurz",
                                                "aufkochen",
                                                "W\xFC"
                                                "rze",
                                                "Salz",
                                                "Pfeffer",
                                                "\xF6"
                                                "l"};
    std::string line;
    for (std::size_t w = static_cast<std::size_t>(i + n); line.size() < lineCapacity(n); ++w) {
        line += words[w % words.size()];
        line += ' ';
    }
    line.resize(lineCapacity(n));
    if (n >= 5 && (i + n) % 3 == 0) {
        line[line.size() / 2] = '|';
    }
    return line;
}

// A directory of its own, removed when the program ends.
struct BenchDirectory {
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rezepta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const char* name) const { return (path / name).string(); }

    std::filesystem::path path;
};

BenchDirectory& benchDirectory() {
    static BenchDirectory dir;
    return dir;
}

// A workspace with 250 full records, set to print them all as forms with
// title, names, line and page numbers into an ASCII file.
struct FormRun {
    explicit FormRun(std::string target)
        : path(std::move(target)), dialogs(path), ws(platform, dialogs, display) {
        for (int i = 1; i <= kRecords; ++i) {
            Record* r = ws.store.appendNewRecord();
            for (int n = 1; n <= kLineCount; ++n) {
                r->setLine(n, fullLine(i, n));
            }
        }
        ws.store.active().setCurrent(1);
        ws.print.title.assign(
            "Men\xFC"
            "s & Tellergerichte: #D!");
        ws.print.toPrinter = 0;
        ws.print.toAsciiFile = 1;
        ws.print.firstRecord = 1;
        ws.print.lastRecord = kRecords;
    }

    void run() {
        const std::optional<PrintLayout> layout = preparePrintLayout(ws.print, ws.store);
        if (!layout) {
            throw std::logic_error("no field to print");
        }
        ws.print.pageLines = std::max(ws.print.pageLines, layout->minPageLines);
        runPrintOutput(printJobOf(ws), *layout);
    }

    std::string path;
    HeadlessPlatform platform;
    HeadlessDialogs dialogs;
    HeadlessDisplay display;
    Workspace ws;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of an output, without their CR LF.
std::vector<std::string> linesOf(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find("\r\n", at);
        lines.push_back(output.substr(at, end + 2 - at));
        at = end + 2;
    }
    return lines;
}

void setCounters(benchmark::State& state, std::size_t lines, std::size_t bytes) {
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_FormLayoutIntoFile(benchmark::State& state) {
    FormRun form(benchDirectory().file("formular.asc"));
    for (auto _ : state) {
        form.run();
    }
    const std::string output = readAll(form.path);
    setCounters(state, linesOf(output).size(), output.size());
}
BENCHMARK(BM_FormLayoutIntoFile)->Unit(benchmark::kMillisecond);

void BM_FloorSameLinesIntoFile(benchmark::State& state) {
    FormRun form(benchDirectory().file("vorlage.asc"));
    form.run();
    const std::string output = readAll(form.path);
    const std::vector<std::string> lines = linesOf(output);
    const std::string path = benchDirectory().file("boden.asc");
    for (auto _ : state) {
        const std::unique_ptr<TextOutput> out = createPosixTextFile(path);
        for (const std::string& line : lines) {
            out->write(line);
        }
        out->close();
    }
    if (readAll(path) != output) {
        state.SkipWithError("the floor wrote other bytes than the engine");
    }
    setCounters(state, lines.size(), output.size());
}
BENCHMARK(BM_FloorSameLinesIntoFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rezepta
