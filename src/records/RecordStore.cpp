#include "records/RecordStore.h"

#include <new>
#include <string>

namespace rezepta {

namespace {

constexpr std::uint64_t kMinFreeHeap = 80000;
constexpr std::uint64_t kMinFreeBlock = kRecordSize;
constexpr std::size_t kCounterLineLength = 40;
constexpr std::string_view kCaptionPrefix = "Kulinor's  Rezepta v1.2  -  [";

}  // namespace

RecordStore::RecordStore(Platform& platform, MainDisplay& display)
    : platform_(platform), display_(display) {}

RecordStore::~RecordStore() {
    clear();
}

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

bool RecordStore::canAllocateRecord() {
    const HeapInfo heap = platform_.freeHeap();
    return heap.totalFree > kMinFreeHeap && heap.largestBlock > kMinFreeBlock;
}

Record* RecordStore::allocateRecord(std::uint16_t j) {
    Record* record = new (std::nothrow) Record;
    wholeSet.setSlot(j, record);
    return record;
}

void RecordStore::freeRecord(std::uint16_t j) {
    delete wholeSet.slot(j);
    wholeSet.setSlot(j, nullptr);
}

void RecordStore::deleteFromWholeSet(std::uint16_t i) {
    const Record* doomed = wholeSet.slot(i);
    for (std::uint16_t s = selectionSet.count(); s >= 1; --s) {
        if (selectionSet.slot(s) == doomed) {
            selectionSet.removeAt(s);
        }
    }
    if (selectionSet.current() > selectionSet.count()) {
        selectionSet.setCurrent(selectionSet.count());
    }
    freeRecord(i);
    wholeSet.removeAt(i);
}

void RecordStore::clear() {
    for (std::uint16_t j = 1; j <= wholeSet.count(); ++j) {
        freeRecord(j);
    }
    wholeSet.clear();
    selectionSet.clear();
    activeSet = ActiveSet::Whole;
}

void RecordStore::showCurrentRecord() {
    const RecordSet& set = active();
    neighbourIndex = set.current();
    updateCounterLine();
    for (int n = 1; n <= kLineCount; ++n) {
        display_.setLineText(n, set.current() != 0 ? set.at(set.current()).line(n) : "");
    }
}

void RecordStore::updateCounterLine() {
    const RecordSet& set = active();
    const RecordSet& other = selectionActive() ? wholeSet : selectionSet;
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
    setCaption(fileName.empty() ? kVersionTag : fileName.view());
}

}  // namespace rezepta
