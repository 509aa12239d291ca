// Converting 10,000 MealMaster recipes into category files, beside its
// floor: reading the same input file once into memory.
//
//   Convert  the whole command: the input read and recognised, every recipe
//            parsed and fitted into a record, 40 category files of 250
//            records written through the atomic writer (fsync, rename).
//   Floor    one read of the input file into a string.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "platform/HeadlessPlatform.h"

namespace rezepta {
namespace {

constexpr int kRecipes = 10000;

std::string recipeText(int i) {
    const std::string n = std::to_string(i);
    return "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
           " \n"
           "      Title: Kartoffelsuppe Nr. " +
           n +
           "\n"
           " Categories: Suppen, Hausmannskost\n"
           "      Yield: 4 Personen\n"
           " \n"
           "      1 kg  mehligkochende Kartoffeln\n"
           "      1    Bund Suppengr\xC3\xBCn\n"
           "      2    Zwiebeln\n"
           "    1,2 l  Fleischbr\xC3\xBChe\n"
           "      4    Wiener W\xC3\xBCrstchen\n"
           "    100 ml Sahne\n"
           "           Salz, Pfeffer, Majoran\n"
           "           -und etwas Petersilie\n"
           " \n"
           "  Kartoffeln und Suppengr\xC3\xBCn sch\xC3\xA4len und w\xC3\xBCrfeln, Zwiebeln in\n"
           "  Butter and\xC3\xBCnsten.\n"
           " \n"
           "  Gem\xC3\xBCse zugeben, mit Br\xC3\xBChe auff\xC3\xBCllen und 25 Minuten weich "
           "kochen.\n"
           " \n"
           "  Die H\xC3\xA4lfte p\xC3\xBCrieren, Sahne und Majoran einr\xC3\xBChren, "
           "W\xC3\xBCrstchen\n"
           "  darin erw\xC3\xA4rmen.\n"
           " \n"
           "  Source: Rezept " +
           n +
           " aus Omas Kochbuch\n"
           "MMMMM\n\n";
}

class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rezepta-convert-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
        std::ofstream out(input(), std::ios::binary);
        for (int i = 1; i <= kRecipes; ++i) {
            out << recipeText(i);
        }
        if (!out) {
            std::abort();
        }
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string input() const { return (path_ / "sammlung.mmf").string(); }
    std::string output() const { return (path_ / "suppen.rzs").string(); }

private:
    std::filesystem::path path_;
};

void BM_ConvertMealMasterToCategoryFiles(benchmark::State& state) {
    const BenchDirectory dir;
    HeadlessPlatform platform;
    const std::vector<std::string> args{"--to", "rzs", dir.input(), "-o", dir.output()};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (convert::runConvert(args, platform, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    state.counters["recipes"] = kRecipes;
}
BENCHMARK(BM_ConvertMealMasterToCategoryFiles)->Unit(benchmark::kMillisecond);

void BM_ReadInputOnce(benchmark::State& state) {
    const BenchDirectory dir;
    for (auto _ : state) {
        std::ifstream in(dir.input(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadInputOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rezepta
