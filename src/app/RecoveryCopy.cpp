/*
 * Keeps the unsaved records in a recovery file named after the process, and offers a file left by
 * an ended process for restoring. Repeated calls of tick encode the whole set, compare it with the
 * last snapshot in seen_, and write it once it has stayed unchanged for kQuietTime. written_
 * mirrors what this process last wrote successfully. restoredFrom_ names the copy the records came
 * from, which stays on disk until a new copy replaces it or nothing is unsaved any more.
 */
#include "app/RecoveryCopy.h"

#include <algorithm>
#include <string>

#include "base/Charset.h"
#include "base/FilePaths.h"
#include "base/Messages.h"
#include "records/Category.h"
#include "storage/DataFileCodec.h"
#include "storage/RecoveryFile.h"

namespace rezepta {

namespace {

// The constructor builds names from these two parts and ownerOf takes them apart. After a change
// to either, copies already on disk would no longer be recognised.
constexpr std::string_view kPrefix = "sicherung-";
constexpr std::string_view kSuffix = ".rzr";
constexpr std::string_view kRestoreCaption = "..Datenbestand wiederherstellen..";

// A recovery copy is never larger than a full set and its trailer.
constexpr std::uint64_t kLargestCopy =
    kDataHeaderSize + std::uint64_t{kSetCapacity} * kRecordSize + kRecoveryTrailerSize;

// The process id in a copy's name "sicherung-PID.rzr"; nothing for another name.
std::optional<std::uint64_t> ownerOf(std::string_view name) {
    // The length must exceed 14, prefix and suffix together, so that at least one digit remains;
    // all_of below would accept an empty run and yield id 0.
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) ||
        name.size() <= kPrefix.size() + kSuffix.size()) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Nineteen digits always fit in 64 bits, while twenty could overflow the sum below.
    if (digits.size() > 19 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    for (const char c : digits) {
        id = id * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return id;
}

NativePath inDirectory(const NativePath& directory, std::string_view name) {
    return {directory.bytes + "/" + std::string(name)};
}

// Kind and size are checked before the buffer is allocated, so a stray large file under a matching
// name costs no memory.
std::optional<RecoveryContent> readCopy(Platform& platform, const NativePath& path) {
    const std::optional<FileStatus> status = platform.fileStatus(path);
    if (!status || status->kind != FileKind::Regular || status->stamp.size > kLargestCopy) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(status->stamp.size);
    const auto in = platform.openReadNative(path);
    if (!in || !in->read(bytes)) {
        return std::nullopt;
    }
    return decodeRecovery(bytes);
}

// The question that offers a copy of records belonging to `dataFile`.
std::string restoreQuestion(std::string_view dataFile) {
    // An empty name means that the records have never belonged to a file. A hex escape runs on
    // through following hex digits, so a letter from a to f directly after one would need a split
    // literal.
    const std::string what =
        dataFile.empty() ? std::string("neuen Datens\xE4tzen") : printableName(dataFile);
    return "Es gibt eine Sicherungskopie nicht\rgespeicherter \xC4nderungen an\r" + what +
           ".\rSoll sie wiederhergestellt werden?";
}

}  // namespace

// Without a state directory both paths stay empty, which turns off write and offerRestore. The
// directory itself is created only when a copy is written.
RecoveryCopy::RecoveryCopy(Workspace& ws) : ws_(ws) {
    const NativePath state = ws.platform.userStateDirectory();
    if (!state.empty()) {
        directory_ = {state.bytes + "/rezepta"};
        own_ =
            inDirectory(directory_, std::string(kPrefix) + std::to_string(ws.platform.processId()) +
                                        std::string(kSuffix));
    }
}

// An emptied set has nothing to recover even when it is modified, so tick then removes the copy.
bool RecoveryCopy::unsaved() const {
    return ws_.store.modified() && !ws_.store.wholeSet().empty();
}

// Takes the whole set, not the active one, so a selection does not shorten the copy. Record
// numbers start at 1.
std::vector<std::byte> RecoveryCopy::snapshot() const {
    const RecordSet& whole = ws_.store.wholeSet();
    RecoveryContent content;
    content.category = ws_.store.currentCategory();
    content.records.reserve(whole.count());
    for (std::uint16_t i = 1; i <= whole.count(); ++i) {
        content.records.push_back(whole.at(i));
    }
    content.dataFile = ws_.store.fileName();
    // The partial mark counts only while loadedFile still refers to the store's current file name.
    content.partial = ws_.loadedFile.names(ws_.store.fileName().view()) && ws_.loadedFile.partial();
    return encodeRecovery(content);
}

// Failure is silent and leaves written_ as it was, so the next tick with the same records tries
// again.
void RecoveryCopy::write(const std::vector<std::byte>& bytes) {
    if (own_.empty() || !ws_.platform.makeDirectories(directory_)) {
        return;
    }
    const auto out = ws_.platform.createWriteNative(own_);
    if (out && out->write(bytes) && out->commit()) {
        written_ = bytes;
        // A copy left under this process's id is the one just written.
        if (restoredFrom_ && *restoredFrom_ != own_) {
            // The restored copy goes only after the new one is committed; a failed write thus
            // never costs the user the older copy.
            ws_.platform.removeNative(*restoredFrom_);
        }
        restoredFrom_.reset();
    }
}

void RecoveryCopy::tick(std::chrono::steady_clock::time_point now) {
    if (!unsaved()) {
        remove();
        return;
    }
    std::vector<std::byte> bytes = snapshot();
    // Each change restarts the quiet time, so continuous typing delays the write. Comparing
    // encoded bytes also notices a changed category or file name.
    if (bytes != seen_) {
        seen_ = std::move(bytes);
        changedAt_ = now;
        return;
    }
    if (seen_ != written_ && now - changedAt_ >= kQuietTime) {
        write(seen_);
    }
}

// Writes without waiting for the quiet time. With nothing unsaved it leaves existing copies to
// remove().
void RecoveryCopy::writeNow() {
    if (!unsaved()) {
        return;
    }
    const std::vector<std::byte> bytes = snapshot();
    if (bytes != written_) {
        write(bytes);
    }
}

// Each mark is cleared only when its file is gone, so a failed removal is repeated on the next
// tick. Without a mark no file is touched, which keeps idle ticks cheap.
void RecoveryCopy::remove() {
    if (!written_.empty() && ws_.platform.removeNative(own_)) {
        written_.clear();
    }
    if (restoredFrom_ && ws_.platform.removeNative(*restoredFrom_)) {
        restoredFrom_.reset();
    }
    // Otherwise the same records, modified again later, would match the old snapshot and be
    // written without a new quiet time.
    seen_.clear();
}

// Looks through all copies first and then asks about the newest only; older candidates stay on
// disk. It must run before this process writes its own copy, which would otherwise count as left
// behind.
void RecoveryCopy::offerRestore() {
    if (directory_.empty()) {
        return;
    }
    const auto names = ws_.platform.listFilesNative(directory_);
    if (!names) {
        return;
    }
    std::optional<NativePath> newest;
    std::int64_t newestTime = 0;
    for (const std::string& name : *names) {
        const std::optional<std::uint64_t> owner = ownerOf(name);
        // A copy of another running process is still in use. One under this process's own id is
        // accepted, since ids are reused and it stems from an earlier run.
        if (!owner || (*owner != ws_.platform.processId() && ws_.platform.processRunning(*owner))) {
            continue;
        }
        const NativePath copy = inDirectory(directory_, name);
        const std::optional<FileStatus> copyStatus = ws_.platform.fileStatus(copy);
        const std::optional<RecoveryContent> content = readCopy(ws_.platform, copy);
        // An unreadable copy is passed over but not deleted.
        if (!copyStatus || !content) {
            continue;
        }
        // The stored name is in the ANSI character set, the native path in UTF-8. A missing data
        // file gives no status, so its copy stays a candidate.
        const std::optional<FileStatus> dataStatus =
            content->dataFile.empty()
                ? std::nullopt
                : ws_.platform.fileStatus({ansiToUtf8(content->dataFile.view())});
        if (dataStatus && dataStatus->stamp.modifiedNs >= copyStatus->stamp.modifiedNs) {
            // Saved since: the copy holds nothing the file lacks.
            ws_.platform.removeNative(copy);
            continue;
        }
        if (!newest || copyStatus->stamp.modifiedNs > newestTime) {
            newest = copy;
            newestTime = copyStatus->stamp.modifiedNs;
        }
    }
    if (!newest) {
        return;
    }
    // Only the path was kept from the search, so the copy is read again and may have vanished
    // meanwhile.
    const std::optional<RecoveryContent> content = readCopy(ws_.platform, *newest);
    if (!content) {
        return;
    }
    const MessageResult answer = ws_.platform.messageBox(restoreQuestion(content->dataFile.view()),
                                                         kRestoreCaption, kQuestionYesNoStyle);
    // Any answer but Yes deletes the copy for good, so it is not offered again.
    if (answer != MessageResult::Yes) {
        ws_.platform.removeNative(*newest);
        return;
    }
    RecordStore& store = ws_.store;
    // The store is emptied first, so the copy replaces its records instead of being added to them.
    store.clear();
    store.adoptCategory(content->category);
    const std::size_t count = std::min<std::size_t>(content->records.size(), kSetCapacity);
    for (std::size_t i = 0; i < count; ++i) {
        Record* record = store.appendNewRecord();
        // No room for another record ends the restoring with those already taken over.
        if (record == nullptr) {
            break;
        }
        *record = content->records[i];
    }
    // Record numbers start at 1, and 0 stands for no current record.
    store.active().setCurrent(store.wholeSet().empty() ? 0 : 1);
    store.rememberFile(content->dataFile.view());
    // Without this mark unsaved() could be false, and the next tick would delete the copy just
    // restored.
    store.markModified();
    const std::optional<FileStatus> dataStatus =
        content->dataFile.empty() ? std::nullopt
                                  : ws_.platform.fileStatus({ansiToUtf8(content->dataFile.view())});
    // Remembers the data file's stamp as it is now, or none when the file is missing or unnamed,
    // with the partial mark from the copy.
    ws_.loadedFile.remember(content->dataFile.view(),
                            dataStatus ? std::optional(dataStatus->stamp) : std::nullopt,
                            content->partial);
    // Nothing is deleted yet: until write() commits a new copy, this file is the only one holding
    // the restored changes.
    restoredFrom_ = *newest;
}

}  // namespace rezepta
