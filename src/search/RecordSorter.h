#pragma once

// Quicksort and Heapsort over the positions of one record set, by the sort
// key and comparison the sort options give. Only the references in the set
// move. Before each step the abort keys are polled; once the user aborts, one
// message is shown and no further step runs, so the set keeps the partial
// order it has reached. Each record's key, in the form its comparison
// compares, is made once per sort, not once per comparison.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "records/RecordSet.h"
#include "records/SortSettings.h"
#include "search/SortComparison.h"

namespace rezepta {

class RecordSorter {
public:
    // `settings` is copied; `platform` and `set` must outlive the sorter.
    RecordSorter(Platform& platform, RecordSet& set, const SortSettings& settings);

    // Positions 1 … count, descending when `descending` is set, otherwise
    // ascending.
    void quicksort();
    // Positions 1 … count, in the direction of `ascending` (preferred) or
    // `descending`; with neither set the records end in no particular order
    // but the set keeps exactly its records.
    void heapsort();

    bool aborted() const { return aborted_; }
    // Key comparisons made so far.
    std::uint64_t comparisons() const { return comparisons_; }

private:
    // True once the user has aborted; polls only until then.
    bool abortRequested();
    // Makes the key of every record of the set, in the set's order.
    void makeKeys();
    // The key of the record at position p.
    std::string_view keyAt(int p) const { return keys_[keyOfPosition_[p - 1]]; }
    // Compares the key of the record at position a with `key`.
    int compareTo(int a, std::string_view key);
    // Compares the keys of the records at positions a and b.
    int compare(int a, int b);
    // Exchanges the records at positions a and b, and their keys.
    void swap(int a, int b);
    void quicksort(int left, int right);
    void sift(int a, int b);

    Platform& platform_;
    RecordSet& set_;
    SortSettings settings_;
    SortComparison comparison_;
    // The keys of the records in their compared form, one after the other
    // in `keyText_`; for each position the index of its record's key, which
    // swaps move with the record.
    std::string keyText_;
    std::vector<std::string_view> keys_;
    std::array<std::uint16_t, kSetCapacity> keyOfPosition_{};
    bool aborted_ = false;
    std::uint64_t comparisons_ = 0;
};

}  // namespace rezepta
