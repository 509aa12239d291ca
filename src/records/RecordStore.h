#pragma once

// The records of the one loaded category: the whole set, whose record blocks
// the store owns, the selection set, which only refers to them, which set is
// active, and the state that goes with them (the category, the remembered
// file name, whether the data has changed). Presents itself through the main
// window's display bindings.

#include <array>
#include <cstdint>
#include <memory>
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
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // The category (1 … 6) whose data the store holds.
    std::uint8_t currentCategory() const { return currentCategory_; }
    const RecordSet& wholeSet() const { return wholeSet_; }
    const RecordSet& selectionSet() const { return selectionSet_; }
    ActiveSet activeSet() const { return activeSet_; }
    bool selectionActive() const { return activeSet_ == ActiveSet::Selection; }
    // Whether the data has changed since it was last loaded or saved.
    bool modified() const { return modified_; }
    // The remembered data-file name; empty when no file is named.
    const PathBuffer& fileName() const { return fileName_; }
    // Whether the next Load narrows its mask to the current category.
    bool suffixPreselected() const { return preselectSuffix_; }

    // The active set, to move in, sort and edit records in place.
    RecordSet& active() { return selectionActive() ? selectionSet_ : wholeSet_; }
    const RecordSet& active() const { return selectionActive() ? selectionSet_ : wholeSet_; }
    // "Gesamtmenge" or "Selektionsmenge", after the active set.
    std::string_view activeSetName() const;

    // Line n of the record at position i of the active set; an empty text for
    // a position outside the set or n outside 1 … 10.
    std::string_view lineText(std::uint16_t i, int n) const;

    // The store now holds the data of category n. REQUIRES: isCategoryNumber(n).
    void adoptCategory(int n);
    void rememberFile(std::string_view name) { fileName_.assign(name); }
    void forgetFile() { fileName_.assign(""); }
    void markModified() { modified_ = true; }
    // The data is as the file named by fileName() holds it (just saved
    // there, or being read from there in place of the previous data): it
    // counts as unchanged.
    void markSaved() { modified_ = false; }
    // The next Load narrows its file mask to the current category's suffix.
    void requestSuffixPreselection() { preselectSuffix_ = true; }
    // Whether a narrowed mask was requested; the request is used up.
    bool takeSuffixPreselection();

    // Makes the whole set, or the selection set, the active one. The
    // operations activate the selection set only while it holds records.
    void activate(ActiveSet set);
    // The selection becomes `result` at position 1 and the active set.
    // REQUIRES: `result` is not empty and refers only to records of the
    // whole set.
    void replaceSelection(const RecordSet& result);
    // Appends the record at position i of the whole set to the selection,
    // whose position becomes 1 when it was 0. REQUIRES: 1 <= i <=
    // wholeSet().count() and !selectionSet().full().
    void addToSelection(std::uint16_t i);
    // Removes the record at position i of the selection from it; the record
    // stays in the whole set. REQUIRES: 1 <= i <= selectionSet().count().
    void removeFromSelection(std::uint16_t i);
    // Empties the selection set; the whole set becomes active.
    void dropSelection();

    // More than 80 000 bytes of heap free and a free block larger than 900.
    bool canAllocateRecord();
    // A new block of empty lines appended to the whole set, whose position is
    // not changed; nullptr, and nothing changed, when the allocation itself
    // fails. REQUIRES: !wholeSet().full().
    Record* appendNewRecord();
    // Removes the record at position i of the whole set from the program:
    // its references in the selection set go too (the selection's position is
    // lowered to its new count), its block is freed and the whole set closes
    // up. The whole set's position is not changed.
    // REQUIRES: 1 <= i <= wholeSet().count().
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
    // Counts the displays of the current record: it changes whenever
    // showCurrentRecord() runs.
    std::uint32_t recordShows() const { return recordShows_; }

    Platform& platform() { return platform_; }
    MainDisplay& display() { return display_; }

private:
    Platform& platform_;
    MainDisplay& display_;
    std::uint8_t currentCategory_ = 1;
    RecordSet wholeSet_;
    RecordSet selectionSet_;
    ActiveSet activeSet_ = ActiveSet::Whole;
    bool modified_ = false;
    bool preselectSuffix_ = false;
    PathBuffer fileName_;
    std::uint32_t recordShows_ = 0;
    // The blocks of the whole set's records, in no particular order: the
    // first wholeSet_.count() hold one each, the rest are empty.
    std::array<std::unique_ptr<Record>, kSetCapacity> blocks_;
};

}  // namespace rezepta
