#pragma once

// The records of the one loaded category: the whole set, which owns the record
// blocks, the selection set, which only refers to them, which set is active,
// and the state that goes with them. Presents itself through the main
// window's display bindings.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/FixedText.h"
#include "base/Platform.h"
#include "records/MainDisplay.h"
#include "records/RecordSet.h"

namespace rezepta {

inline constexpr std::string_view kVersionTag = "ZT 3/92";
inline constexpr std::string_view kWholeSetName = "Gesamtmenge";
inline constexpr std::string_view kSelectionSetName = "Selektionsmenge";

enum class ActiveSet : std::uint8_t { Whole = 0, Selection = 1 };

class RecordStore {
public:
    RecordStore(Platform& platform, MainDisplay& display);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    std::uint8_t currentCategory = 1;
    RecordSet wholeSet;
    RecordSet selectionSet;
    ActiveSet activeSet = ActiveSet::Whole;
    bool modified = false;
    bool preselectSuffix = false;
    std::uint16_t neighbourIndex = 0;
    PathBuffer fileName;

    RecordSet& active() { return activeSet == ActiveSet::Whole ? wholeSet : selectionSet; }
    const RecordSet& active() const {
        return activeSet == ActiveSet::Whole ? wholeSet : selectionSet;
    }
    RecordSet& inactive() { return activeSet == ActiveSet::Whole ? selectionSet : wholeSet; }
    bool selectionActive() const { return activeSet == ActiveSet::Selection; }
    // "Gesamtmenge" or "Selektionsmenge", after the active set.
    std::string_view activeSetName() const;

    // Line n of the record at position i of the active set; an empty text for
    // a position outside the set or n outside 1 … 10.
    std::string_view lineText(std::uint16_t i, int n) const;

    // More than 80 000 bytes of heap free and a free block larger than 900.
    bool canAllocateRecord();
    // A new block of empty lines in slot j of the whole set (REQUIRES:
    // 1 <= j <= kSetCapacity); the count is not changed. nullptr when the
    // allocation itself fails.
    Record* allocateRecord(std::uint16_t j);
    // Frees the block in slot j of the whole set and empties the slot.
    void freeRecord(std::uint16_t j);
    // Removes the record at position i of the whole set from the program:
    // its references in the selection set go too (the selection's position is
    // lowered to its new count), its block is freed and the whole set closes
    // up. The whole set's position is not changed.
    void deleteFromWholeSet(std::uint16_t i);
    // Frees every block; both sets empty with position 0; whole set active.
    void clear();

    void showCurrentRecord();
    void updateCounterLine();
    void updateSetName();
    // The caption becomes "Kulinor's  Rezepta v1.2  -  [" + text + "]".
    void setCaption(std::string_view text);
    // The caption for the remembered file name, or the version tag when none.
    void setCaptionFromFileName();

    Platform& platform() { return platform_; }
    MainDisplay& display() { return display_; }

private:
    Platform& platform_;
    MainDisplay& display_;
};

}  // namespace rezepta
