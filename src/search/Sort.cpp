#include "search/Sort.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "base/Messages.h"
#include "records/RecordOperations.h"
#include "search/RecordSorter.h"

namespace rezepta {

namespace {

constexpr std::string_view kNoSort = "Daher kein Sortieren m\xF6glich!";

// The six option values, in the order of the dialog's first six buttons.
constexpr std::array<std::uint16_t SortSettings::*, 6> kOptions{
    &SortSettings::useQuicksort, &SortSettings::useHeapsort,   &SortSettings::ascending,
    &SortSettings::descending,   &SortSettings::caseSensitive, &SortSettings::languageOrder};

// Where each key's column starts in the dialog state, and how many rows it
// has (column 1 lacks the "kein Feld" row).
struct KeyColumn {
    std::size_t first;
    std::uint8_t rows;
};
constexpr std::array<KeyColumn, 4> kKeyColumns{{{kOptions.size(), 4}, {10, 5}, {15, 5}, {20, 5}}};
static_assert(kKeyColumns.back().first + kKeyColumns.back().rows ==
              std::tuple_size_v<decltype(SortDialogState::buttons)>);
static_assert(kKeyColumns[1].rows == kNoSortField);

// The settings the dialog's buttons stand for. A column without a chosen
// button yields key 0, which adds nothing to a sort key.
void applyDialogState(const SortDialogState& state, SortSettings& s) {
    const auto& b = state.buttons;
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        s.*kOptions[i] = b[i];
    }
    for (std::size_t k = 0; k < kKeyColumns.size(); ++k) {
        s.sortKey[k] = 0;
        for (std::uint8_t row = 1; row <= kKeyColumns[k].rows; ++row) {
            if (b[kKeyColumns[k].first + row - 1] != 0) {
                s.sortKey[k] = row;
                break;
            }
        }
    }
}

}  // namespace

SortDialogState buildSortDialogState(const SortSettings& settings) {
    SortDialogState state;
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        state.buttons[i] = settings.*kOptions[i];
    }
    for (std::size_t k = 0; k < kKeyColumns.size(); ++k) {
        const std::uint8_t row = settings.sortKey[k];
        if (row >= 1 && row <= kKeyColumns[k].rows) {
            state.buttons[kKeyColumns[k].first + row - 1] = 1;
        }
    }
    return state;
}

bool canSort(RecordStore& store) {
    return !refuseOnEmptySet(store, kSortCaption, kNoSort);
}

void sortRecords(Platform& platform, RecordStore& store, const SortDialogState& dialog,
                 SortSettings& settings) {
    platform.setCursor(CursorShape::Busy);
    applyDialogState(dialog, settings);
    RecordSorter sorter(platform, store.active(), settings);
    if (settings.useHeapsort != 0) {
        sorter.heapsort();
    } else {
        sorter.quicksort();
    }
    store.markModified();
    store.showCurrentRecord();
    platform.setCursor(CursorShape::Arrow);
}

}  // namespace rezepta
