/*
 * Loads and saves the record file, with the questions and error messages involved. An interactive
 * load takes two steps: chooseDataFile finds and checks the file and returns a LoadChoice; then,
 * once the store is in the file's category, readDataFile fills the whole set from it. startupLoad
 * does the same in one step for the file name already in the store, and saveDataFile writes the
 * active set. LoadedFile links them: loads record the file's stamp and whether it was taken in
 * completely, and a save over that file asks first when it was partial or has since changed.
 */
#include "storage/DataFile.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/AbortPoll.h"
#include "base/Messages.h"
#include "base/Require.h"
#include "records/Category.h"

namespace rezepta {

namespace {

// Save needs this much room on the file system that will hold the file.
constexpr std::uint64_t kSaveMinFreeSpace = 40;

constexpr std::string_view kLoadCaption = "..Datei laden..";
constexpr std::string_view kSaveCaption = "..Datenbestand speichern..";

constexpr Message kFileMissing{"Angegebene Datei existiert nicht!", kIoErrorCaption,
                               kExclamationStyle};
constexpr Message kConfiguredFileMissing{
    "Die in der Konfigurationsdatei\rangegebene Datei existiert nicht!", kIoErrorCaption,
    kExclamationStyle};
constexpr Message kAppendQuestion{
    "Sollen die zu ladenden Daten an den\rbestehenden Datenbestand angeh\xE4ngt werden?",
    kLoadCaption, kQuestionYesNoCancelStyle};
constexpr Message kLoadReadError{"Beim Laden der Datei ist\rein Fehler aufgetreten!",
                                 kIoErrorCaption, kExclamationStyle};
constexpr Message kLoadAborted{"Manueller Abbruch des Ladevorgangs!", "..Datens\xE4tze laden..",
                               kInformationStyle};
constexpr Message kLoadOutOfMemory{kOutOfMemoryText, "..Daten laden..", kExclamationStyle};
constexpr Message kNothingToSave{
    "Im Datenbestand sind keine\rDatens\xE4tze vorhanden.\rDaher kein Speichern m\xF6glich!",
    kSaveCaption, kInformationStyle};
constexpr Message kKeepNameQuestion{
    "Soll der bisherige Dateiname f\xFCr die zu\rspeichernde Datei beibehalten werden?",
    kSaveCaption, kQuestionYesNoCancelStyle};
constexpr Message kCannotWrite{"Angegebene Datei kann\rnicht geschrieben werden!", kIoErrorCaption,
                               kExclamationStyle};
constexpr Message kWriteError{"Beim Speichern der Datei\rist ein Fehler aufgetreten!",
                              kIoErrorCaption, kExclamationStyle};
constexpr Message kSaveAborted{"Manueller Abbruch des Schreibvorgangs!",
                               "..Datens\xE4tze speichern..", kInformationStyle};
// The octal \374 is the same byte as \xFC. A hex escape takes in every hex digit that follows, so
// "\xFCberschrieben" would swallow the b and the e; an octal escape ends after three digits.
constexpr Message kPartlyLoadedQuestion{
    "Die Datei wurde nur zum Teil geladen.\rSoll sie trotzdem mit den geladenen\rDatens\xE4tzen "
    "\374berschrieben werden?",
    kSaveCaption, kQuestionYesNoDefaultNoStyle};
constexpr Message kChangedQuestion{
    "Die Datei wurde inzwischen von einem\randeren Programm ge\xE4ndert.\rSoll sie trotzdem "
    "\374berschrieben werden?",
    kSaveCaption, kQuestionYesNoDefaultNoStyle};

constexpr std::string_view kWrongFormat =
    "Angegebene Datei weist nicht\rkorrektes 'rz*_1.00 Format' auf!";
constexpr std::string_view kConfiguredWrongFormat =
    "Die in der Konfigurationsdatei\rangegebene Datei weist nicht\rkorrektes 'rz*_1.00 Format' auf!";

constexpr std::string_view kNoMoreData = "Keine weitere Aufnahme von\rneuen Daten m\xF6glich!";
const std::string kLoadCapacity = capacityReachedText(kSetCapacity, kNoMoreData);
const std::string kStartupCapacity = "Es wurde die Obergrenze an \rDatens\xE4tzen (" +
                                     decimal(kSetCapacity) + ") erreicht.\r" +
                                     std::string(kNoMoreData);

void showError(Platform& platform, std::string_view text) {
    platform.messageBox(text, kIoErrorCaption, kExclamationStyle);
}

// Reads the 18 bytes that decide whether a file is a data file; the category
// whose code it carries, or nothing when the read or a test fails.
std::optional<int> readHeaderCategory(BinaryReader& in) {
    // The read leaves `in` right behind these bytes, which is where readRecordCount must continue,
    // so the two are called in this order on one reader.
    std::array<std::byte, kDataHeaderCheckedSize> head{};
    if (!in.read(head)) {
        return std::nullopt;
    }
    return decodeHeaderCategory(head);
}

// Skips the widths and reads the record count; nothing when the file ends.
std::optional<std::uint16_t> readRecordCount(BinaryReader& in) {
    std::array<std::byte, kDataHeaderRestSize> rest{};
    if (!in.read(rest)) {
        return std::nullopt;
    }
    DataFileHeader header;
    decodeHeaderRest(rest, header);
    return header.count;
}

// Why a record loop stopped before its last slot.
enum class LoadStop { ReadError, Aborted, OutOfMemory };

// Fills slots first … last of the whole set from `in`, one block per record,
// polling the abort keys after each (REQUIRES: the whole set holds first - 1
// records). Afterwards the whole set ends at the last slot kept; a block that
// was read when the loop stopped is freed again. Nothing when every slot was
// filled.
std::optional<LoadStop> fillRecords(Platform& platform, RecordStore& store, BinaryReader& in,
                                    std::uint16_t first, std::uint16_t last) {
    // When last is below first, as with a file of no records or a set already full, the loop does
    // not run and the load counts as complete.
    for (std::uint16_t j = first; j <= last; ++j) {
        Record* record = store.canAllocateRecord() ? store.appendNewRecord() : nullptr;
        if (record == nullptr) {
            return LoadStop::OutOfMemory;
        }
        const bool read = in.read(std::as_writable_bytes(std::span(record->bytes)));
        // The read is tested first, so a failed one counts as a read error and the keys are not
        // polled. The block just appended sits in slot j, because the set held j - 1 records
        // before; deleting j removes it and keeps the earlier ones.
        if (!read || abortRequested(platform, AbortKey::Escape)) {
            store.deleteFromWholeSet(j);
            return read ? LoadStop::Aborted : LoadStop::ReadError;
        }
    }
    return std::nullopt;
}

// How Load stops early: its message, and whether the message comes before the
// display is brought up to date, and after the arrow cursor has returned.
struct EarlyEnding {
    Message message;
    bool messageBeforeDisplay;
    bool arrowBeforeMessage;
};

// Indexed by LoadStop.
constexpr std::array<EarlyEnding, 3> kEarlyEndings{{
    {kLoadReadError, false, true},
    {kLoadAborted, true, true},
    {kLoadOutOfMemory, true, false},
}};

// The enumerators' order is the index: ReadError 0, Aborted 1, OutOfMemory 2. A new LoadStop needs
// its table row at the same place.
const EarlyEnding& earlyEnding(LoadStop stop) {
    return kEarlyEndings[static_cast<std::size_t>(stop)];
}

// Position 1, or 0 when empty.
void positionAtFirst(RecordSet& set) {
    set.setCurrent(set.empty() ? 0 : 1);
}

// A complete load shows the capacity message first, when records were left out, and then brings
// record, set name and caption up to date. An early stop puts its message before or after that
// update, as its EarlyEnding says. Both ways end with the arrow cursor.
void finishLoad(Platform& platform, RecordStore& store, std::optional<LoadStop> stop,
                bool overCapacity) {
    if (!stop) {
        if (overCapacity) {
            platform.setCursor(CursorShape::Arrow);
            platform.messageBox(kLoadCapacity, kLoadCaption, kInformationStyle);
        }
        positionAtFirst(store.active());
        store.showCurrentRecord();
        store.updateSetName();
        store.setCaption(store.fileName().view());
        platform.setCursor(CursorShape::Arrow);
        return;
    }
    const EarlyEnding& ending = earlyEnding(*stop);
    const auto report = [&] {
        if (ending.arrowBeforeMessage) {
            platform.setCursor(CursorShape::Arrow);
        }
        show(platform, ending.message);
    };
    if (ending.messageBeforeDisplay) {
        report();
    }
    positionAtFirst(store.active());
    if (!store.wholeSet().empty()) {
        store.setCaption(store.fileName().view());
    }
    store.showCurrentRecord();
    store.updateSetName();
    if (!ending.messageBeforeDisplay) {
        report();
    }
    platform.setCursor(CursorShape::Arrow);
}

// Opens the chosen file again after the category switch and checks its header
// once more: a Save started from the switch's question may have replaced it.
// Adopts the category the file now carries. nullptr after reporting a file
// that can no longer be read.
std::unique_ptr<BinaryReader> reopenAfterSwitch(Platform& platform, RecordStore& store,
                                                std::string_view path) {
    auto in = platform.openRead(path);
    if (!in) {
        platform.setCursor(CursorShape::Arrow);
        show(platform, kFileMissing);
        return nullptr;
    }
    const std::optional<int> fileCategory = readHeaderCategory(*in);
    if (!fileCategory) {
        in.reset();
        platform.setCursor(CursorShape::Arrow);
        showError(platform, kWrongFormat);
        return nullptr;
    }
    if (*fileCategory != store.currentCategory()) {
        store.display().drawCategoryHighlight(store.currentCategory(), *fileCategory, nullptr);
        store.adoptCategory(*fileCategory);
    }
    return in;
}

}  // namespace

// Returns nothing on cancel, a missing file or a wrong header, with the arrow cursor back if the
// busy one had been set. On success the cursor stays busy, and the load that follows sets the
// arrow when it ends.
std::optional<LoadChoice> chooseDataFile(Platform& platform, const RecordStore& store,
                                         FileChooser& files, bool narrowMask) {
    std::string mask(kGeneralFileMask);
    if (narrowMask) {
        mask.back() = category(store.currentCategory()).suffixLetter;
    }
    LoadChoice choice;
    choice.path.assign(mask);
    if (!files.chooseFile(FileDialogForm::Open, choice.path)) {
        return std::nullopt;
    }

    platform.setCursor(CursorShape::Busy);
    choice.file = platform.openRead(choice.path.view());
    if (!choice.file) {
        platform.setCursor(CursorShape::Arrow);
        show(platform, kFileMissing);
        return std::nullopt;
    }
    const std::optional<int> fileCategory = readHeaderCategory(*choice.file);
    if (!fileCategory) {
        choice.file.reset();
        platform.setCursor(CursorShape::Arrow);
        showError(platform, kWrongFormat);
        return std::nullopt;
    }
    choice.category = *fileCategory;

    const RecordSet& whole = store.wholeSet();
    // The question needs the same category, records to append to and room for more. Otherwise it
    // is not asked and append keeps its initial value.
    if (choice.category == store.currentCategory() && !whole.empty() && !whole.full()) {
        const MessageResult answer = show(platform, kAppendQuestion);
        if (answer == MessageResult::Cancel) {
            choice.file.reset();
            platform.setCursor(CursorShape::Arrow);
            return std::nullopt;
        }
        choice.append = answer == MessageResult::Yes;
    }
    // An appending load keeps its reader, already past the checked header bytes, and readDataFile
    // goes on from there. For a replacing load the null file tells readDataFile to open and check
    // again.
    if (!choice.append) {
        // The switch may save the current data into the very file chosen here:
        // the file is closed while it runs and read afterwards as it stands.
        choice.file.reset();
    }
    return choice;
}

void readDataFile(Platform& platform, RecordStore& store, LoadChoice choice, LoadedFile& loaded) {
    // The category switch has to be finished before this call; the records are added behind
    // whatever the whole set still holds.
    REZEPTA_REQUIRE(store.currentCategory() == choice.category);
    std::unique_ptr<BinaryReader> in = std::move(choice.file);
    if (!in) {
        in = reopenAfterSwitch(platform, store, choice.path.view());
        if (!in) {
            return;
        }
    }
    const std::string_view path = choice.path.view();
    store.rememberFile(path);

    platform.setCursor(CursorShape::Busy);
    store.activate(ActiveSet::Whole);
    // The first free slot. With 120 records held and 50 in the file, first is 121 and total 170;
    // last is 170 or kSetCapacity, whichever is smaller. An empty set gives first = 1.
    const std::uint16_t first = static_cast<std::uint16_t>(store.wholeSet().count() + 1);
    if (choice.append) {
        store.markModified();
    } else {
        store.markSaved();
    }
    // Taken before the records are read, so a write that comes during the load can still show up
    // as a change when saving.
    const std::optional<FileStamp> stamp = in->stamp();
    const std::optional<std::uint16_t> fileCount = readRecordCount(*in);
    if (!fileCount) {
        in.reset();
        loaded.remember(path, stamp, true);
        finishLoad(platform, store, LoadStop::ReadError, false);
        return;
    }
    const unsigned total = first - 1u + *fileCount;
    const auto last = static_cast<std::uint16_t>(std::min<unsigned>(total, kSetCapacity));
    const std::optional<LoadStop> stop = fillRecords(platform, store, *in, first, last);
    in.reset();
    // A load is partial when it stopped early or when records beyond the capacity were left in the
    // file; either makes saveDataFile ask before overwriting it.
    loaded.remember(path, stamp, stop || total > kSetCapacity);
    finishLoad(platform, store, stop, total > kSetCapacity);
}

// Works in a fixed order: settle the name, ask about a partial or changed file, gather the bytes
// in memory, write, commit, and only then update `loaded` and the store. A return before the
// commit leaves the store's file name and saved mark untouched. A refused question gives
// Cancelled, while Escape during the gathering gives Failed, like the write errors.
SaveOutcome saveDataFile(Platform& platform, RecordStore& store, FileChooser& files,
                         LoadedFile& loaded) {
    const RecordSet& set = store.active();
    if (set.empty()) {
        show(platform, kNothingToSave);
        return SaveOutcome::Cancelled;
    }

    PathBuffer name = store.fileName();
    const char suffix = category(store.currentCategory()).suffixLetter;
    bool chooseName = true;
    if (!name.empty()) {
        const MessageResult answer = show(platform, kKeepNameQuestion);
        if (answer == MessageResult::Cancel) {
            return SaveOutcome::Cancelled;
        }
        chooseName = answer != MessageResult::Yes;
    }
    if (chooseName) {
        name.assign(std::string("*.rz") + suffix);
        if (!files.chooseFile(FileDialogForm::Save, name)) {
            return SaveOutcome::Cancelled;
        }
    }

    const CursorShape cursorBefore = platform.cursor();
    platform.setCursor(CursorShape::Busy);
    // The arrow returns only if it was showing before the busy cursor was set; a caller that came
    // in with another shape is left with the busy one.
    const auto giveUp = [&] {
        if (cursorBefore == CursorShape::Arrow) {
            platform.setCursor(CursorShape::Arrow);
        }
    };
    const auto fail = [&](const Message& message) {
        giveUp();
        show(platform, message);
        return SaveOutcome::Failed;
    };

    const std::size_t length = name.view().size();
    // A name that still ends in the wildcard gets the category's letter: with a suffix letter s,
    // "kuchen.rz*" becomes "kuchen.rzs". The length test guards the index against an empty name.
    if (length > 0 && name.bytes[length - 1] == '*') {
        name.bytes[length - 1] = suffix;
    }
    const std::string path = name.str();
    // Both overwrite questions apply when the target is the file `loaded` remembers; for another
    // path neither is asked.
    const bool overLoaded = loaded.names(path);
    if (overLoaded && loaded.partial() &&
        show(platform, kPartlyLoadedQuestion) != MessageResult::Yes) {
        giveUp();
        return SaveOutcome::Cancelled;
    }
    const std::optional<std::uint64_t> free = platform.freeSpace(path);
    std::unique_ptr<BinaryWriter> out;
    // An unknown amount of free space counts as too little: out stays null and the save ends with
    // kCannotWrite.
    if (free && *free >= kSaveMinFreeSpace) {
        out = platform.createWrite(path);
    }
    // The writer holds the file against other saves; it is let go while the
    // question is open, and the question comes again when yet another
    // program writes the file meanwhile.
    std::optional<FileStamp> agreed;
    // Suppose the file was loaded with stamp A and now bears B. B differs from the empty `agreed`,
    // so the question comes; after Yes the file is opened again. If it still bears B the loop
    // ends, while C asks once more. A reopening that fails also ends the loop, and the null writer
    // is reported below.
    while (out && overLoaded && loaded.changedInto(out->replaced()) && out->replaced() != agreed) {
        agreed = out->replaced();
        out.reset();
        if (show(platform, kChangedQuestion) != MessageResult::Yes) {
            giveUp();
            return SaveOutcome::Cancelled;
        }
        out = platform.createWrite(path);
    }
    if (!out) {
        return fail(kCannotWrite);
    }

    // The file is gathered whole and written at once: one system call
    // instead of one per record. Nothing is written before the last record
    // is in, so an abort leaves nothing behind either.
    DataFileHeader header;
    header.category = store.currentCategory();
    header.count = set.count();
    std::vector<std::byte> bytes;
    // Reserved to the final size, so the appends need not reallocate. The braces widen the count
    // to size_t before the multiplication.
    bytes.reserve(kDataHeaderSize + std::size_t{set.count()} * kRecordSize);
    const auto append = [&bytes](std::span<const std::byte> part) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    };
    append(header.encode());
    for (std::uint16_t i = 1; i <= set.count(); ++i) {
        append(std::as_bytes(std::span(set.at(i).bytes)));
        if (abortRequested(platform, AbortKey::Escape)) {
            out.reset();
            return fail(kSaveAborted);
        }
    }
    if (!out->write(bytes) || !out->commit()) {
        out.reset();
        return fail(kWriteError);
    }
    // The stamp has to be asked of the writer before it is released. Remembering it keeps the next
    // save from taking this one for another program's change.
    loaded.remember(path, out->written(), false);
    out.reset();

    store.rememberFile(name.view());
    store.markSaved();
    store.setCaption(name.view());
    if (cursorBefore == CursorShape::Arrow) {
        platform.setCursor(CursorShape::Arrow);
    }
    return SaveOutcome::Written;
}

void startupLoad(Platform& platform, RecordStore& store, LoadedFile& loaded,
                 std::uint16_t position) {
    // Slots are filled from 1 below, which fillRecords allows only for an empty set.
    REZEPTA_REQUIRE(store.wholeSet().empty());
    store.activate(ActiveSet::Whole);
    RecordSet& whole = store.active();

    // The file name must already be in the store. A missing file or a wrong header makes the store
    // forget it, so that it does not go on naming a file that was not loaded.
    std::unique_ptr<BinaryReader> in = platform.openRead(store.fileName().view());
    if (!in) {
        show(platform, kConfiguredFileMissing);
        store.forgetFile();
        whole.setCurrent(0);
        return;
    }
    const std::optional<int> fileCategory = readHeaderCategory(*in);
    if (!fileCategory) {
        in.reset();
        store.forgetFile();
        showError(platform, kConfiguredWrongFormat);
        whole.setCurrent(0);
        return;
    }
    store.adoptCategory(*fileCategory);

    const std::optional<FileStamp> stamp = in->stamp();
    const std::optional<std::uint16_t> fileCount = readRecordCount(*in);
    // A missing count becomes 0 so that the capacity test stays false; the stop is then a read
    // error.
    const std::uint16_t n = fileCount.value_or(0);
    const std::optional<LoadStop> stop =
        fileCount ? fillRecords(platform, store, *in, 1, std::min(n, kSetCapacity))
                  : LoadStop::ReadError;
    in.reset();
    loaded.remember(store.fileName().view(), stamp, stop || n > kSetCapacity);
    if (stop) {
        show(platform, earlyEnding(*stop).message);
        if (!whole.empty()) {
            store.setCaption(store.fileName().view());
        }
    } else if (n > kSetCapacity) {
        platform.messageBox(kStartupCapacity, kLoadCaption, kInformationStyle);
    }
    // The wanted position may lie beyond the records, for instance 12 after a load that stopped at
    // 9, so it is stored first and then brought into range.
    whole.setCurrent(position);
    whole.clampCurrent();
}

}  // namespace rezepta
