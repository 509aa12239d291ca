#include "search/RecordSorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "search/SortKey.h"
#include "support/ScriptedPlatform.h"

namespace rezepta::test {
namespace {

enum class Algorithm { Quicksort, Heapsort };
enum class Rule { Bytes, BytesIgnoringCase, Language, LanguageIgnoringCase };

const char* ruleName(Rule r) {
    switch (r) {
        case Rule::Bytes:
            return "Bytes";
        case Rule::BytesIgnoringCase:
            return "BytesIgnoringCase";
        case Rule::Language:
            return "Language";
        case Rule::LanguageIgnoringCase:
            return "LanguageIgnoringCase";
    }
    return "?";
}

SortSettings settingsFor(Algorithm a, Rule r, bool descending) {
    SortSettings s;
    s.useQuicksort = a == Algorithm::Quicksort ? 1 : 0;
    s.useHeapsort = a == Algorithm::Heapsort ? 1 : 0;
    s.ascending = descending ? 0 : 1;
    s.descending = descending ? 1 : 0;
    s.languageOrder = r == Rule::Language || r == Rule::LanguageIgnoringCase ? 1 : 0;
    s.caseSensitive = r == Rule::Bytes || r == Rule::Language ? 1 : 0;
    s.sortKey = {1, 2, kNoSortField, kNoSortField};
    return s;
}

// The platform double, counting the language-dependent comparisons of the
// keys' collation forms, and the forms made.
class CountingPlatform : public ScriptedPlatform {
public:
    void appendCollationForm(std::string& out, std::string_view text) override {
        ++forms;
        ScriptedPlatform::appendCollationForm(out, text);
    }
    int compareCollationForms(std::string_view a, std::string_view b, bool caseSensitive) override {
        ++calls;
        return ScriptedPlatform::compareCollationForms(a, b, caseSensitive);
    }
    std::uint64_t forms = 0;
    std::uint64_t calls = 0;
};

// Records over names (line 1) and a set referring to them in that order.
struct Fixture {
    explicit Fixture(const std::vector<std::string>& names) : records(names.size()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            records[i].setLine(1, names[i]);
            set.append(&records[i]);
        }
        set.setCurrent(records.empty() ? 0 : 1);
    }
    std::vector<const Record*> order() const {
        std::vector<const Record*> out;
        for (std::uint16_t i = 1; i <= set.count(); ++i) {
            out.push_back(set.slot(i));
        }
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Record* r : order()) {
            out.emplace_back(r->line(1));
        }
        return out;
    }
    bool isPermutation() const {
        std::vector<const Record*> want;
        for (const Record& r : records) {
            want.push_back(&r);
        }
        return std::is_permutation(want.begin(), want.end(), order().begin());
    }

    std::vector<Record> records;
    RecordSet set;
};

void run(RecordSorter& sorter, Algorithm a) {
    if (a == Algorithm::Quicksort) {
        sorter.quicksort();
    } else {
        sorter.heapsort();
    }
}

// Names with shared prefixes, both cases, umlauts and repeats.
std::vector<std::string> randomNames(int n, unsigned seed, bool distinct) {
    static const std::vector<std::string> pieces{"apfel", "Apfel", "\xC4pfel", "birne",
                                                 "Birne", "\xF6l", "Zwiebel",  "zucker",
                                                 " ",     "-",     "\xDF",     "2"};
    std::mt19937 random(seed);
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < n) {
        std::string name;
        const int parts = 1 + static_cast<int>(random() % 3);
        for (int p = 0; p < parts; ++p) {
            name += pieces[random() % pieces.size()];
        }
        if (distinct) {
            name.append(" ").append(std::to_string(names.size()));
        }
        names.push_back(name);
    }
    return names;
}

struct OrderCase {
    Algorithm algorithm;
    Rule rule;
    int size;
};

std::string orderCaseName(const testing::TestParamInfo<OrderCase>& info) {
    return std::string(info.param.algorithm == Algorithm::Quicksort ? "Quick" : "Heap") +
           ruleName(info.param.rule) + std::to_string(info.param.size);
}

std::vector<OrderCase> orderCases() {
    std::vector<OrderCase> cases;
    for (Algorithm a : {Algorithm::Quicksort, Algorithm::Heapsort}) {
        for (Rule r :
             {Rule::Bytes, Rule::BytesIgnoringCase, Rule::Language, Rule::LanguageIgnoringCase}) {
            for (int n : {1, 2, 3, 17, 100, 249, 250}) {
                cases.push_back({a, r, n});
            }
        }
    }
    return cases;
}

class SortOrderTest : public testing::TestWithParam<OrderCase> {};

// The keys come out as std::stable_sort puts them, under the same comparison.
TEST_P(SortOrderTest, MatchesAnIndependentReferenceOrder) {
    const OrderCase& c = GetParam();
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        ScriptedPlatform platform;
        Fixture f(randomNames(c.size, 7u + static_cast<unsigned>(c.size), false));
        const SortSettings settings = settingsFor(c.algorithm, c.rule, descending);
        const SortComparison compare(platform, settings);
        std::vector<std::string> reference = f.names();
        std::stable_sort(reference.begin(), reference.end(),
                         [&](const std::string& a, const std::string& b) {
                             return descending ? compare(b, a) < 0 : compare(a, b) < 0;
                         });
        RecordSorter sorter(platform, f.set, settings);
        run(sorter, c.algorithm);
        ASSERT_TRUE(f.isPermutation());
        const std::vector<std::string> sorted = f.names();
        ASSERT_EQ(sorted.size(), reference.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            // Equal keys may stand in any order, so compare keys, not names.
            EXPECT_EQ(compare(sorted[i], reference[i]), 0) << "position " << i + 1;
        }
    }
}

// With distinct keys, descending is the exact reverse of ascending.
TEST_P(SortOrderTest, DescendingReversesAscending) {
    const OrderCase& c = GetParam();
    ScriptedPlatform platform;
    const std::vector<std::string> names = randomNames(c.size, 99u, true);
    Fixture up(names);
    Fixture down(names);
    RecordSorter ascending(platform, up.set, settingsFor(c.algorithm, c.rule, false));
    RecordSorter descending(platform, down.set, settingsFor(c.algorithm, c.rule, true));
    run(ascending, c.algorithm);
    run(descending, c.algorithm);
    std::vector<std::string> reversed = down.names();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(up.names(), reversed);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortOrderTest, testing::ValuesIn(orderCases()), orderCaseName);

struct NamesCase {
    Rule rule;
    std::vector<std::string> sorted;
};

class FruitNamesTest : public testing::TestWithParam<std::tuple<Algorithm, NamesCase>> {};

TEST_P(FruitNamesTest, FollowTheComparisonRule) {
    const auto& [algorithm, c] = GetParam();
    ScriptedPlatform platform;
    Fixture f({"Zwiebel", "\xC4pfel", "Birne", "apfel"});
    SortSettings s = settingsFor(algorithm, c.rule, false);
    s.sortKey = {1, kNoSortField, kNoSortField, kNoSortField};
    RecordSorter sorter(platform, f.set, s);
    run(sorter, algorithm);
    EXPECT_EQ(f.names(), c.sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FruitNamesTest,
    testing::Combine(
        testing::Values(Algorithm::Quicksort, Algorithm::Heapsort),
        testing::Values(
            NamesCase{Rule::BytesIgnoringCase, {"apfel", "Birne", "Zwiebel", "\xC4pfel"}},
            NamesCase{Rule::Bytes, {"Birne", "Zwiebel", "apfel", "\xC4pfel"}},
            NamesCase{Rule::Language, {"apfel", "\xC4pfel", "Birne", "Zwiebel"}},
            NamesCase{Rule::LanguageIgnoringCase, {"apfel", "\xC4pfel", "Birne", "Zwiebel"}})),
    [](const testing::TestParamInfo<std::tuple<Algorithm, NamesCase>>& info) {
        return std::string(std::get<0>(info.param) == Algorithm::Quicksort ? "Quick" : "Heap") +
               ruleName(std::get<1>(info.param).rule);
    });

// The order of German names under the German rules of the language-dependent
// comparison, as ICU gives them: umlauts after their plain letters, ß as
// ss, and with case told apart lower case before upper case and ß after SS.
TEST(GermanNamesTest, SortInTheKnownOrder) {
    struct Case {
        Rule rule;
        std::vector<std::string> sorted;
    };
    // No two names of a case are equal under its rule: the order is one.
    const Case cases[] = {
        {Rule::LanguageIgnoringCase,
         {"apfel", "\xC4pfel", "Apfelmus", "birne", "Birnen", "Mus", "Muse", "Mu\xDF",
          "\xF6"
          "de",
          "ol", "\xD6l", "Oliven",
          "Stra\xDF"
          "e",
          "Strassen",
          "\xDC"
          "bel",
          "Uhr", "zucker", "Zwiebel"}},
        {Rule::Language,
         {"apfel", "Apfel", "\xE4pfel", "\xC4pfel", "Apfelmus", "Mus", "MUSS", "Mu\xDF", "ol", "Ol",
          "\xF6l", "\xD6l", "STRASSE",
          "Stra\xDF"
          "e",
          "zucker", "Zucker"}},
    };
    const char* previous = std::getenv("LC_ALL");
    const std::string kept = previous != nullptr ? previous : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    for (const Case& c : cases) {
        for (Algorithm a : {Algorithm::Quicksort, Algorithm::Heapsort}) {
            for (bool descending : {false, true}) {
                ScriptedPlatform platform;
                std::vector<std::string> shuffled = c.sorted;
                std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
                Fixture f(shuffled);
                SortSettings s = settingsFor(a, c.rule, descending);
                s.sortKey = {1, kNoSortField, kNoSortField, kNoSortField};
                RecordSorter sorter(platform, f.set, s);
                run(sorter, a);
                std::vector<std::string> expected = c.sorted;
                if (descending) {
                    std::reverse(expected.begin(), expected.end());
                }
                EXPECT_EQ(f.names(), expected)
                    << ruleName(c.rule) << (a == Algorithm::Quicksort ? " Quick" : " Heap")
                    << (descending ? " descending" : " ascending");
            }
        }
    }
    if (previous != nullptr) {
        ::setenv("LC_ALL", kept.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

// Inputs on which a careless Quicksort or Heapsort turns quadratic.
enum class Shape { Sorted, Reversed, Equal, Random };

struct BoundCase {
    Algorithm algorithm;
    Shape shape;
};

std::vector<std::string> shaped(Shape shape, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        names.push_back(shape == Shape::Equal ? "Eintopf" : std::to_string(1000 + i));
    }
    if (shape == Shape::Reversed) {
        std::reverse(names.begin(), names.end());
    }
    if (shape == Shape::Random) {
        std::shuffle(names.begin(), names.end(), std::mt19937(5));
    }
    return names;
}

std::string boundCaseName(const testing::TestParamInfo<BoundCase>& info) {
    static const char* shapes[] = {"Sorted", "Reversed", "Equal", "Random"};
    return std::string(info.param.algorithm == Algorithm::Quicksort ? "Quick" : "Heap") +
           shapes[static_cast<int>(info.param.shape)];
}

class ComparisonBoundTest : public testing::TestWithParam<BoundCase> {};

// Heapsort: each sift level makes at most two comparisons, the build costs at
// most 2n and each of the n - 1 later sifts at most 2·log2 n, so 2n·log2 n + 2n
// holds for every input. Quicksort with the middle pivot halves these inputs,
// so each of its log2 n levels compares every record with a pivot about once
// (1.39·n·log2 n on average for random input); 2n·log2 n leaves room for
// that and is far below the n²/2 of a degenerate run (31 125 at n = 250).
TEST_P(ComparisonBoundTest, StaysWithinNLogN) {
    const BoundCase& c = GetParam();
    for (int n : {50, 250}) {
        CountingPlatform platform;
        Fixture f(shaped(c.shape, n));
        SortSettings s = settingsFor(c.algorithm, Rule::Language, false);
        s.sortKey = {1, kNoSortField, kNoSortField, kNoSortField};
        RecordSorter sorter(platform, f.set, s);
        run(sorter, c.algorithm);
        const double log2n = std::log2(n);
        const double bound =
            c.algorithm == Algorithm::Heapsort ? 2 * n * log2n + 2 * n : 2 * n * log2n;
        EXPECT_LE(static_cast<double>(platform.calls), bound) << "n = " << n;
        EXPECT_EQ(sorter.comparisons(), platform.calls) << "n = " << n;
        EXPECT_EQ(platform.forms, static_cast<std::uint64_t>(n)) << "one form per record";
        const std::vector<std::string> sorted = f.names();
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << "n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComparisonBoundTest,
                         testing::Values(BoundCase{Algorithm::Quicksort, Shape::Sorted},
                                         BoundCase{Algorithm::Quicksort, Shape::Reversed},
                                         BoundCase{Algorithm::Quicksort, Shape::Equal},
                                         BoundCase{Algorithm::Quicksort, Shape::Random},
                                         BoundCase{Algorithm::Heapsort, Shape::Sorted},
                                         BoundCase{Algorithm::Heapsort, Shape::Reversed},
                                         BoundCase{Algorithm::Heapsort, Shape::Equal},
                                         BoundCase{Algorithm::Heapsort, Shape::Random}),
                         boundCaseName);

const std::string kAborted = "Manueller Abbruch des Sortiervorgangs!";
const std::string kCaption = "..Datens\xE4tze sortieren..";

struct AbortCase {
    const char* name;
    Algorithm algorithm;
    AbortKey key;
    int poll;  // Heapsort of 100 polls 50 times while it builds its heap
};

class SortAbortTest : public testing::TestWithParam<AbortCase> {};

TEST_P(SortAbortTest, StopsOnceWithAPartialOrder) {
    const AbortCase& c = GetParam();
    ScriptedPlatform platform;
    Fixture f(shaped(Shape::Random, 100));
    const std::vector<std::string> before = f.names();
    SortSettings s = settingsFor(c.algorithm, Rule::Bytes, false);
    s.sortKey = {1, kNoSortField, kNoSortField, kNoSortField};
    platform.pressFromPoll(c.key, c.poll);
    platform.expectMessage(kAborted, kCaption, kInfoOk);
    RecordSorter sorter(platform, f.set, s);
    run(sorter, c.algorithm);
    EXPECT_TRUE(sorter.aborted());
    EXPECT_EQ(platform.polls(c.key), c.poll);
    EXPECT_TRUE(f.isPermutation());
    const std::vector<std::string> partial = f.names();
    EXPECT_NE(partial, before);
    EXPECT_FALSE(std::is_sorted(partial.begin(), partial.end()));

    // The aborted sorter does nothing more: no poll, no comparison, no swap.
    const std::uint64_t comparisons = sorter.comparisons();
    run(sorter, c.algorithm);
    EXPECT_EQ(platform.polls(c.key), c.poll);
    EXPECT_EQ(sorter.comparisons(), comparisons);
    EXPECT_EQ(f.names(), partial);

    // Once the key is up again, a new sort completes the order.
    platform.pressFromPoll(c.key, 1000000);
    RecordSorter again(platform, f.set, s);
    run(again, c.algorithm);
    EXPECT_FALSE(again.aborted());
    const std::vector<std::string> done = f.names();
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortAbortTest,
    testing::Values(
        AbortCase{"QuickEscape", Algorithm::Quicksort, AbortKey::Escape, 4},
        AbortCase{"QuickRightButton", Algorithm::Quicksort, AbortKey::RightMouseButton, 4},
        AbortCase{"HeapBuildEscape", Algorithm::Heapsort, AbortKey::Escape, 4},
        AbortCase{"HeapBuildRightButton", Algorithm::Heapsort, AbortKey::RightMouseButton, 4},
        AbortCase{"HeapSortPhaseEscape", Algorithm::Heapsort, AbortKey::Escape, 60}),
    [](const testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

// Traced by hand: the first pass around the pivot "3" gives 2 1 3 | 7 6 5 4;
// the smaller left part comes first, its pass gives 1 2 3, and the abort test
// of its first sub-call stops the sort before the right part is touched.
TEST(QuicksortTraceTest, SmallerPartFirstUpToTheAbort) {
    ScriptedPlatform platform;
    Fixture f({"5", "1", "7", "3", "6", "2", "4"});
    SortSettings s = settingsFor(Algorithm::Quicksort, Rule::Bytes, false);
    platform.pressFromPoll(AbortKey::Escape, 3);
    platform.expectMessage(kAborted, kCaption, kInfoOk);
    RecordSorter sorter(platform, f.set, s);
    sorter.quicksort();
    EXPECT_EQ(f.names(), (std::vector<std::string>{"1", "2", "3", "7", "6", "5", "4"}));
}

struct TieCase {
    const char* name;
    Algorithm algorithm;
    bool descending;
    std::string order;  // line 2 of the records afterwards
};

class TieTest : public testing::TestWithParam<TieCase> {};

// Three records with equal keys, traced by hand. Heapsort: the parent stays
// on ties and the right child never displaces an equal left one, so only the
// two root swaps of the sort phase move anything (abc -> cba -> bca).
// Quicksort: the scans stop on equal keys and swap 1 with 3.
TEST_P(TieTest, EqualKeysMoveAsTheStepsSay) {
    const TieCase& c = GetParam();
    ScriptedPlatform platform;
    Fixture f({"Ei", "Ei", "Ei"});
    f.records[0].setLine(2, "a");
    f.records[1].setLine(2, "b");
    f.records[2].setLine(2, "c");
    SortSettings s = settingsFor(c.algorithm, Rule::Bytes, c.descending);
    s.sortKey = {1, kNoSortField, kNoSortField, kNoSortField};
    RecordSorter sorter(platform, f.set, s);
    run(sorter, c.algorithm);
    std::string order;
    for (std::uint16_t i = 1; i <= f.set.count(); ++i) {
        order += f.set.at(i).line(2);
    }
    EXPECT_EQ(order, c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TieTest,
    testing::Values(TieCase{"HeapAscending", Algorithm::Heapsort, false, "bca"},
                    TieCase{"HeapDescending", Algorithm::Heapsort, true, "bca"},
                    TieCase{"QuickAscending", Algorithm::Quicksort, false, "cba"},
                    TieCase{"QuickDescending", Algorithm::Quicksort, true, "cba"}),
    [](const testing::TestParamInfo<TieCase>& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    std::uint16_t ascending;
    std::uint16_t descending;
    std::array<std::uint8_t, 4> keys;
};

class DamagedSettingsTest : public testing::TestWithParam<std::tuple<Algorithm, DamagedCase>> {};

// Settings no dialog produces, from an altered configuration file: the sort
// ends and keeps exactly the set's records.
TEST_P(DamagedSettingsTest, EndsWithinTheSet) {
    const auto& [algorithm, c] = GetParam();
    for (int n : {1, 2, 9, 250}) {
        ScriptedPlatform platform;
        Fixture f(randomNames(n, 3, false));
        SortSettings s = settingsFor(algorithm, Rule::Bytes, false);
        s.ascending = c.ascending;
        s.descending = c.descending;
        s.sortKey = c.keys;
        RecordSorter sorter(platform, f.set, s);
        run(sorter, algorithm);
        EXPECT_TRUE(f.isPermutation()) << "n = " << n;
        EXPECT_EQ(f.set.count(), n);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsTest,
    testing::Combine(testing::Values(Algorithm::Quicksort, Algorithm::Heapsort),
                     testing::Values(DamagedCase{"NoDirection", 0, 0, {1, 2, 3, 4}},
                                     DamagedCase{"BothDirections", 1, 1, {1, 2, 3, 4}},
                                     DamagedCase{"KeysOutOfRange", 1, 0, {0, 6, 200, 255}},
                                     DamagedCase{"NoDirectionNoKeys", 0, 0, {9, 9, 9, 9}})),
    [](const testing::TestParamInfo<std::tuple<Algorithm, DamagedCase>>& info) {
        return std::string(std::get<0>(info.param) == Algorithm::Quicksort ? "Quick" : "Heap") +
               std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace rezepta::test
