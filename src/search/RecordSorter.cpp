#include "search/RecordSorter.h"

#include <string_view>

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

int RecordSorter::compareTo(int a, std::string_view key) {
    SortKey own;
    own.build(set_.at(static_cast<std::uint16_t>(a)), settings_.sortKey);
    ++comparisons_;
    return comparison_(own.view(), key);
}

int RecordSorter::compare(int a, int b) {
    SortKey other;
    other.build(set_.at(static_cast<std::uint16_t>(b)), settings_.sortKey);
    return compareTo(a, other.view());
}

void RecordSorter::quicksort() {
    quicksort(1, set_.count());
}

// The pivot's key is taken once and held while the swaps move its record.
// Each scan stops at the latest where the other scan made its last swap, so
// neither leaves left … right.
void RecordSorter::quicksort(int left, int right) {
    if (abortRequested() || left >= right) {
        return;
    }
    SortKey pivot;
    pivot.build(set_.at(static_cast<std::uint16_t>((left + right) / 2)), settings_.sortKey);
    // Ascending: the left scan passes keys below the pivot; descending: above.
    const int sign = settings_.descending != 0 ? -1 : 1;
    int i = left;
    int j = right;
    do {
        while (sign * compareTo(i, pivot.view()) < 0) {
            ++i;
        }
        while (sign * compareTo(j, pivot.view()) > 0) {
            --j;
        }
        if (i <= j) {
            set_.swap(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j));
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
        set_.swap(1, static_cast<std::uint16_t>(m));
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
        set_.swap(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(best));
        sift(best, b);
    }
}

}  // namespace rezepta
