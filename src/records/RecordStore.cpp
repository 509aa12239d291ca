/*
 * Owns the record blocks and keeps two tables of plain pointers to them, so a freed block must
 * also leave both tables. The functions that change the sets draw nothing; the caller follows them
 * with showCurrentRecord, updateCounterLine or updateSetName, which send the active set's state to
 * the display.
 */
#include "records/RecordStore.h"

#include <algorithm>
#include <new>
#include <string>

#include "records/Category.h"

namespace rezepta {

namespace {

constexpr std::uint64_t kMinFreeHeap = 80000;
constexpr std::uint64_t kMinFreeBlock = kRecordSize;
constexpr std::size_t kCounterLineLength = 40;
constexpr std::string_view kCaptionPrefix = "Kulinor's  Rezepta v1.2  -  [";

}  // namespace

RecordStore::RecordStore(Platform& platform, MainDisplay& display)
    : platform_(platform), display_(display) {}

std::string_view RecordStore::activeSetName() const {
    return selectionActive() ? kSelectionSetName : kWholeSetName;
}

std::string_view RecordStore::lineText(std::uint16_t i, int n) const {
    const RecordSet& set = active();
    if (i < 1 || i > set.count()) {
        return {};
    }
    return set.at(i).line(n);
}

void RecordStore::adoptCategory(int n) {
    REZEPTA_REQUIRE(isCategoryNumber(n));
    currentCategory_ = static_cast<std::uint8_t>(n);
}

bool RecordStore::takeSuffixPreselection() {
    const bool requested = preselectSuffix_;
    preselectSuffix_ = false;
    return requested;
}

void RecordStore::activate(ActiveSet set) {
    activeSet_ = set;
}

void RecordStore::replaceSelection(const RecordSet& result) {
    REZEPTA_REQUIRE(!result.empty());
    // Only pointers are copied, and the position that came with the result is replaced by 1.
    selectionSet_ = result;
    selectionSet_.setCurrent(1);
    activeSet_ = ActiveSet::Selection;
}

void RecordStore::addToSelection(std::uint16_t i) {
    REZEPTA_REQUIRE(!selectionSet_.full());
    selectionSet_.append(wholeSet_.slot(i));
    // The first record added moves the position off 0, which is reserved for an empty set.
    if (selectionSet_.current() == 0) {
        selectionSet_.setCurrent(1);
    }
}

// The position is not adjusted, so the caller must lower it when it now exceeds the count.
void RecordStore::removeFromSelection(std::uint16_t i) {
    selectionSet_.removeAt(i);
}

void RecordStore::dropSelection() {
    selectionSet_.clear();
    activeSet_ = ActiveSet::Whole;
}

bool RecordStore::canAllocateRecord() {
    const HeapInfo heap = platform_.freeHeap();
    // The largest block is tested separately because a fragmented heap can have plenty free in
    // total but no piece big enough.
    return heap.totalFree > kMinFreeHeap && heap.largestBlock > kMinFreeBlock;
}

Record* RecordStore::appendNewRecord() {
    REZEPTA_REQUIRE(!wholeSet_.full());
    // The blocks are packed at the front, so the entry at the count is the first empty one.
    std::unique_ptr<Record>& block = blocks_[wholeSet_.count()];
    block.reset(new (std::nothrow) Record);
    if (block) {
        wholeSet_.append(block.get());
    }
    return block.get();
}

void RecordStore::deleteFromWholeSet(std::uint16_t i) {
    const Record* doomed = wholeSet_.slot(i);
    // Running downwards keeps the closing up from skipping an entry, and finds every reference if
    // a record was selected more than once.
    for (std::uint16_t s = selectionSet_.count(); s >= 1; --s) {
        if (selectionSet_.slot(s) == doomed) {
            selectionSet_.removeAt(s);
        }
    }
    if (selectionSet_.current() > selectionSet_.count()) {
        selectionSet_.setCurrent(selectionSet_.count());
    }
    // The blocks stay packed: the last one takes the freed block's place.
    const auto used = blocks_.begin() + wholeSet_.count();
    // The owner is sought by address, since sorting a set changes its order but not that of the
    // blocks.
    const auto owner = std::find_if(blocks_.begin(), used,
                                    [doomed](const auto& block) { return block.get() == doomed; });
    // With five blocks and the second one freed, the fifth moves into its place and the first four
    // stay filled. The pointer in the whole set dangles until removeAt, which moves pointers
    // without following them.
    owner->reset();
    std::swap(*owner, *(used - 1));
    wholeSet_.removeAt(i);
}

void RecordStore::clear() {
    for (std::unique_ptr<Record>& block : blocks_) {
        block.reset();
    }
    wholeSet_.clear();
    selectionSet_.clear();
    activeSet_ = ActiveSet::Whole;
}

void RecordStore::showCurrentRecord() {
    // The position must already be within the set, as at() requires; 0 blanks all ten lines.
    const RecordSet& set = active();
    ++recordShows_;
    updateCounterLine();
    for (int n = 1; n <= kLineCount; ++n) {
        display_.setLineText(n, set.current() != 0 ? set.at(set.current()).line(n) : "");
    }
}

void RecordStore::updateCounterLine() {
    const RecordSet& set = active();
    const RecordSet& other = selectionActive() ? wholeSet_ : selectionSet_;
    // For example "3/12 (5)": record 3 of 12 in the active set, with 5 in the other.
    std::string text =
        decimal(set.current()) + "/" + decimal(set.count()) + " (" + decimal(other.count()) + ")";
    if (text.size() > kCounterLineLength) {
        text.resize(kCounterLineLength);
    }
    display_.setCounterLine(text);
}

void RecordStore::updateSetName() {
    display_.setSetName(activeSetName());
}

void RecordStore::setCaption(std::string_view text) {
    std::string caption(kCaptionPrefix);
    caption += text;
    caption += ']';
    display_.setCaption(caption);
}

void RecordStore::setCaptionFromFileName() {
    setCaption(fileName_.empty() ? kVersionTag : fileName_.view());
}

}  // namespace rezepta
