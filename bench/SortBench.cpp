// Searching and sorting 250 full records.
//
// Each sort benchmark also replays, on key forms made beforehand, the very
// comparisons that sort made, so the cost of making keys and moving
// references shows beside the bare cost of comparing. Counters per sort:
//   cmp             key comparisons
//   sort_ns_per_cmp the sort's time divided by its comparisons
//   bare_ns_per_cmp the replayed comparisons' time, per comparison
//   vs_bare         sort time / time of the replayed comparisons
// Run with LC_ALL=de_DE.UTF-8, so the language order is German.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/AbortPoll.h"
#include "base/ComposedPlatform.h"
#include "base/SystemServicesWrapper.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PosixPlatform.h"
#include "search/RecordSorter.h"
#include "search/SearchMatcher.h"
#include "search/SortComparison.h"
#include "search/SortKey.h"

namespace rezepta {
namespace {

// The real collator, or one whose collation forms are the texts themselves
// and that records every comparison of them and answers it by another
// comparison.
class RecordingCollation final : public SystemServicesWrapper {
public:
    using SystemServicesWrapper::SystemServicesWrapper;

    void appendCollationForm(std::string& out, std::string_view text) override {
        if (answer_ == nullptr) {
            SystemServicesWrapper::appendCollationForm(out, text);
        } else {
            // The text stands in for its own form, so compareCollationForms receives the key texts
            // themselves and comparedPairs can look them up.
            out += text;
        }
    }
    int compareCollationForms(std::string_view a, std::string_view b, bool caseSensitive) override {
        if (answer_ == nullptr) {
            return SystemServicesWrapper::compareCollationForms(a, b, caseSensitive);
        }
        // The pair is copied before the answer is given, since the list is read after the sort has
        // ended and the views may not last that long.
        capture_->emplace_back(std::string(a), std::string(b));
        return (*answer_)(a, b);
    }

    // From now on compareText records its texts into `capture` and answers
    // as `answer` does.
    void captureInto(std::vector<std::pair<std::string, std::string>>& capture,
                     const SortComparison& answer) {
        // Only the addresses are kept: the list and the rule must outlive every later comparison
        // made through this object.
        capture_ = &capture;
        answer_ = &answer;
    }

private:
    std::vector<std::pair<std::string, std::string>>* capture_ = nullptr;
    // Null means plain forwarding to the wrapped services. This pointer alone selects the mode,
    // and captureInto sets it together with capture_, so capture_ is never used while null.
    const SortComparison* answer_ = nullptr;
};

// A platform without a window: no key is ever down, and no message box is
// expected.
class BenchPlatform final : public ComposedPlatform {
public:
    // The base is constructed before the members, so files_ and window_ are not yet alive here;
    // the base constructor may bind to them but must not call them.
    BenchPlatform() : ComposedPlatform(files_, window_) {}

    void captureInto(std::vector<std::pair<std::string, std::string>>& capture,
                     const SortComparison& answer) {
        files_.captureInto(capture, answer);
    }

private:
    // Declared before files_, which wraps it: members are built in this order and destroyed in
    // reverse.
    PosixPlatform posix_;
    RecordingCollation files_{posix_};
    HeadlessWindow window_;
};

constexpr int kRecords = 250;

// Every line filled to its capacity with words of recipes, in both cases and
// with umlauts; names start with one of a few words, as real names do.
std::vector<Record> fullRecords() {
    static const std::vector<std::string> firsts{"Apfel",     "\xC4pfel", "apfel",   "Birnen",
                                                 "Kartoffel", "Zwiebel",  "K\xE4se", "Gem\xFCse"};
    // A hex escape swallows every hex digit after it, so a literal is split where the next letter
    // is one of a to f, as in "L\xF6" "ffel".
    static const std::vector<std::string> words{"kuchen",
                                                "mit",
                                                "Sahne",
                                                "und",
                                                "Zimt",
                                                "nach",
                                                "Art",
                                                "des",
                                                "Hauses",
                                                "M\xFChle",
                                                "br\xFChe",
                                                "Gro\xDF",
                                                "mutter",
                                                "frisch",
                                                "Ger\xE4uchertes",
                                                "S\xFC\xDF",
                                                "sauer",
                                                "Ei",
                                                "Rahm",
                                                "Speck",
                                                "L\xF6"
                                                "ffel",
                                                "Stra\xDF"
                                                "e"};
    // The fixed seed, with % instead of a library distribution, gives the same records in every
    // run, so figures from different runs compare the same work.
    std::mt19937 random(1992);
    std::vector<Record> records(kRecords);
    for (Record& r : records) {
        for (int n = 1; n <= kLineCount; ++n) {
            std::string line = n == 1 ? firsts[random() % firsts.size()] : "";
            while (line.size() < lineCapacity(n)) {
                // A space goes before each word but the first. The last word may run past the
                // capacity, so the text given to setLine can be longer than the line.
                line += (line.empty() ? "" : " ") + words[random() % words.size()];
            }
            r.setLine(n, line);
        }
    }
    return records;
}

// Built on the first call and then shared by all benchmarks. Record sets hold pointers into this
// vector, so it must not grow or shrink afterwards.
std::vector<Record>& benchRecords() {
    static std::vector<Record> records = fullRecords();
    return records;
}

// Makes a new set that refers to the records in their original order; the records must outlive it.
RecordSet setOver(std::vector<Record>& records) {
    RecordSet set;
    for (Record& r : records) {
        set.append(&r);
    }
    set.setCurrent(1);
    return set;
}

enum class Algorithm { Quicksort, Heapsort };

// One combination to measure. The two numbers are flags, 0 or 1, passed unchanged into
// SortSettings.
struct Scenario {
    Algorithm algorithm;
    std::uint16_t languageOrder;
    std::uint16_t caseSensitive;
    std::array<std::uint8_t, 4> keys;
};

// Sets exactly one of the two algorithm flags; sortOnce relies on this, as it looks at useHeapsort
// alone and otherwise runs quicksort.
SortSettings settingsOf(const Scenario& s) {
    SortSettings settings;
    settings.useQuicksort = s.algorithm == Algorithm::Quicksort ? 1 : 0;
    settings.useHeapsort = s.algorithm == Algorithm::Heapsort ? 1 : 0;
    settings.languageOrder = s.languageOrder;
    settings.caseSensitive = s.caseSensitive;
    settings.sortKey = s.keys;
    return settings;
}

void sortOnce(Platform& platform, RecordSet& set, const SortSettings& settings,
              std::uint64_t* comparisons) {
    RecordSorter sorter(platform, set, settings);
    if (settings.useHeapsort != 0) {
        sorter.heapsort();
    } else {
        sorter.quicksort();
    }
    *comparisons = sorter.comparisons();
}

// The comparisons one sort makes, as pairs of record indices. The sort runs
// through the language-dependent path of a recording platform that answers
// as the scenario's own rule, so it takes exactly the scenario's steps.
std::vector<std::pair<int, int>> comparedPairs(const Scenario& s,
                                               const std::vector<std::string>& keys) {
    std::unordered_map<std::string, int> indexOf;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        // For duplicate keys emplace keeps the first index. That does no harm to the replay,
        // because equal keys have equal forms.
        indexOf.emplace(keys[i], i);
    }
    // The rule needs a platform of its own that does not record. On the recording one, a language
    // comparison would be answered by the rule itself and call itself without end.
    BenchPlatform plain;
    const SortComparison rule(plain, settingsOf(s));
    std::vector<std::pair<std::string, std::string>> texts;
    BenchPlatform recording;
    recording.captureInto(texts, rule);
    SortSettings routed = settingsOf(s);
    // Forces even the byte-order scenarios through the collation calls, where they can be
    // recorded. With languageOrder 0 the recorder still answers by byte order, because the rule
    // was made from the scenario's unchanged settings.
    routed.languageOrder = 1;
    RecordSet set = setOver(benchRecords());
    std::uint64_t comparisons = 0;
    sortOnce(recording, set, routed, &comparisons);
    std::vector<std::pair<int, int>> pairs;
    for (const auto& [a, b] : texts) {
        // at() throws if a recorded text is not one of the keys, so a sort that compared anything
        // but whole keys would not go unnoticed.
        pairs.emplace_back(indexOf.at(a), indexOf.at(b));
    }
    return pairs;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prepares forms and comparison pairs untimed, then in each iteration times one sort and one
// replay of its comparisons. Both thus run under similar conditions, but only the sort's time is
// reported as the iteration's.
void BM_Sort(benchmark::State& state, Scenario scenario) {
    BenchPlatform platform;
    const SortSettings settings = settingsOf(scenario);
    const SortComparison compare(platform, settings);
    std::vector<std::string> keys;
    std::vector<std::string> forms;
    for (const Record& r : benchRecords()) {
        SortKey key;
        key.build(r, settings.sortKey);
        // Copied, because the key lives only for this pass of the loop. keys[i] and forms[i] both
        // belong to record i, which lets the pairs index either.
        keys.emplace_back(key.view());
        compare.appendForm(forms.emplace_back(), key.view());
    }
    const std::vector<std::pair<int, int>> pairs = comparedPairs(scenario, keys);

    std::uint64_t comparisons = 0;
    double sortSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        // Each iteration needs an unsorted set: sorting the previous result again would take other
        // steps than those recorded. Building it stays outside the timed stretch.
        RecordSet set = setOver(benchRecords());
        auto start = std::chrono::steady_clock::now();
        sortOnce(platform, set, settings, &comparisons);
        const double sorted = secondsSince(start);
        benchmark::DoNotOptimize(set);

        start = std::chrono::steady_clock::now();
        // Summing the results and handing the sum to DoNotOptimize keeps the compiler from
        // dropping the replay loop.
        int sink = 0;
        for (const auto& [a, b] : pairs) {
            sink += compare.compareForms(forms[a], forms[b]);
        }
        benchmark::DoNotOptimize(sink);
        bareSeconds += secondsSince(start);
        sortSeconds += sorted;
        state.SetIterationTime(sorted);
    }
    // The ratios mean something only if the replay holds as many comparisons as the measured sort
    // made; otherwise the benchmark ends with an error and no counters.
    if (comparisons != pairs.size()) {
        state.SkipWithError("the replayed comparisons are not the sort's");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double perSort = static_cast<double>(comparisons);
    state.counters["cmp"] = perSort;
    // Total seconds become nanoseconds per comparison: 0.05 s over 100 iterations of 2000
    // comparisons is 250 ns. If the replay took 0.02 s, the bare figure is 100 ns and vs_bare 2.5.
    state.counters["sort_ns_per_cmp"] = sortSeconds / iterations / perSort * 1e9;
    state.counters["bare_ns_per_cmp"] = bareSeconds / iterations / perSort * 1e9;
    state.counters["vs_bare"] = sortSeconds / bareSeconds;
}

void BM_Search(benchmark::State& state, std::uint16_t caseSensitive, std::uint16_t wholeWords) {
    BenchPlatform platform;
    SearchSettings settings;
    // Not in any record: every line of every record is searched.
    settings.searchText.assign("Rhabarber");
    settings.caseSensitive = caseSensitive;
    settings.wholeWords = wholeWords;
    // Made once outside the loop, so preparing the search text is not part of the measured time.
    const SearchMatcher matcher(settings);
    const std::vector<Record>& records = benchRecords();
    for (auto _ : state) {
        int found = 0;
        for (const Record& r : records) {
            // Asked once per record, so the cost of polling for the abort key is included in the
            // search time.
            if (abortRequested(platform, AbortKey::Escape)) {
                break;
            }
            found += matcher.matches(r) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

struct Named {
    const char* name;
    Scenario scenario;
};

const std::array<std::uint8_t, 4> kFourFields{1, 2, 3, 4};
// Names the same field in all four places, in contrast to four different ones.
const std::array<std::uint8_t, 4> kNameFourTimes{1, 1, 1, 1};

int registerAll() {
    // Each pair holds languageOrder, then caseSensitive, in the order the Scenario below takes
    // them.
    const std::array<std::pair<const char*, std::array<std::uint16_t, 2>>, 4> rules{{
        {"LanguageCase", {1, 1}},
        {"Language", {1, 0}},
        {"BytesCase", {0, 1}},
        {"Bytes", {0, 0}},
    }};
    // Two algorithms, four rules and two key choices give 16 sort benchmarks. Heapsort with {1, 0}
    // and the repeated key is called BM_Sort/Heap/Language/NameFourTimes.
    for (Algorithm algorithm : {Algorithm::Quicksort, Algorithm::Heapsort}) {
        for (const auto& [ruleName, rule] : rules) {
            for (const auto& [keysName, keys] : {std::pair{"FourFields", kFourFields},
                                                 std::pair{"NameFourTimes", kNameFourTimes}}) {
                const std::string name = std::string("BM_Sort/") +
                                         (algorithm == Algorithm::Quicksort ? "Quick" : "Heap") +
                                         "/" + ruleName + "/" + keysName;
                // Manual time makes the library use what BM_Sort passes to SetIterationTime;
                // otherwise building the set and the replay would count as well.
                benchmark::RegisterBenchmark(name.c_str(), BM_Sort,
                                             Scenario{algorithm, rule[0], rule[1], keys})
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    // Four search benchmarks, one for each pair of flags: 0 and 1 give
    // BM_Search/NoCase/WholeWords.
    for (std::uint16_t caseSensitive : {0, 1}) {
        for (std::uint16_t wholeWords : {0, 1}) {
            const std::string name = std::string("BM_Search/") +
                                     (caseSensitive != 0 ? "Case" : "NoCase") + "/" +
                                     (wholeWords != 0 ? "WholeWords" : "Anywhere");
            benchmark::RegisterBenchmark(name.c_str(), BM_Search, caseSensitive, wholeWords)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return 0;
}

// Exists for its initializer, which registers the benchmarks during program start-up, before they
// are run; the value itself carries nothing.
const int kRegistered = registerAll();

}  // namespace
}  // namespace rezepta
