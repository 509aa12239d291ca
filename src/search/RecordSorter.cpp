#include "search/RecordSorter.h"

#include <string_view>
#include <utility>

#include "base/AbortPoll.h"
#include "base/Messages.h"
#include "search/SortKey.h"

namespace rezepta {

namespace {

constexpr std::string_view kAborted = "Manueller Abbruch des Sortiervorgangs!";

}  // namespace

RecordSorter::RecordSorter(Platform& platform, RecordSet& set, const SortSettings& settings)
    : platform_(platform), set_(set), settings_(settings), comparison_(platform, settings) {}

bool RecordSorter::abortRequested() {
    if (!aborted_ && rezepta::abortRequested(platform_, AbortKey::Escape)) {
        aborted_ = true;
        platform_.messageBox(kAborted, kSortCaption, kInformationStyle);
    }
    return aborted_;
}

// The forms go into one text first and are cut out of it once it stops
// growing.
void RecordSorter::makeKeys() {
    const std::uint16_t n = set_.count();
    std::array<std::size_t, kSetCapacity + 1> ends{};
    keyText_.clear();
    SortKey key;
    for (std::uint16_t p = 1; p <= n; ++p) {
        key.build(set_.at(p), settings_.sortKey);
        comparison_.appendForm(keyText_, key.view());
        ends[p] = keyText_.size();
        keyOfPosition_[p - 1] = static_cast<std::uint16_t>(p - 1);
    }
    keys_.clear();
    for (std::uint16_t p = 1; p <= n; ++p) {
        keys_.emplace_back(keyText_.data() + ends[p - 1], ends[p] - ends[p - 1]);
    }
}

int RecordSorter::compareTo(int a, std::string_view key) {
    ++comparisons_;
    return comparison_.compareForms(keyAt(a), key);
}

int RecordSorter::compare(int a, int b) {
    return compareTo(a, keyAt(b));
}

void RecordSorter::swap(int a, int b) {
    set_.swap(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
    std::swap(keyOfPosition_[a - 1], keyOfPosition_[b - 1]);
}

void RecordSorter::quicksort() {
    makeKeys();
    quicksort(1, set_.count());
}

// The pivot's key is taken once and held while the swaps move its record.
// Each scan stops at the latest where the other scan made its last swap, so
// neither leaves left … right.
void RecordSorter::quicksort(int left, int right) {
    if (abortRequested() || left >= right) {
        return;
    }
    const std::string_view pivot = keyAt((left + right) / 2);
    // Ascending: the left scan passes keys below the pivot; descending: above.
    const int sign = settings_.descending != 0 ? -1 : 1;
    int i = left;
    int j = right;
    do {
        while (sign * compareTo(i, pivot) < 0) {
            ++i;
        }
        while (sign * compareTo(j, pivot) > 0) {
            --j;
        }
        if (i <= j) {
            swap(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    if (j - left < right - i) {
        quicksort(left, j);
        quicksort(i, right);
    } else {
        quicksort(i, right);
        quicksort(left, j);
    }
}

void RecordSorter::heapsort() {
    makeKeys();
    const int n = set_.count();
    for (int k = n / 2; k >= 1; --k) {
        if (abortRequested()) {
            return;
        }
        sift(k, n);
    }
    for (int m = n; m >= 2; --m) {
        if (abortRequested()) {
            return;
        }
        swap(1, m);
        sift(1, m - 1);
    }
}

// Ties keep the parent above its children and prefer the left child. With
// neither direction set the entry always moves to its left child, which
// still ends at the heap's bottom.
void RecordSorter::sift(int a, int b) {
    const int left = 2 * a;
    if (left > b) {
        return;
    }
    const bool ascending = settings_.ascending != 0;
    const bool descending = settings_.descending != 0;
    int best = left;
    if (ascending) {
        best = compare(a, left) >= 0 ? a : left;
    } else if (descending) {
        best = compare(a, left) <= 0 ? a : left;
    }
    if (left + 1 <= b) {
        if (ascending) {
            best = compare(left + 1, best) > 0 ? left + 1 : best;
        } else if (descending) {
            best = compare(left + 1, best) < 0 ? left + 1 : best;
        }
    }
    if (best != a) {
        swap(a, best);
        sift(best, b);
    }
}

}  // namespace rezepta
