// Feeds arbitrary bytes through the whole Load: as the file named in the
// configuration (start-up load), then as a file chosen for Load (replacing,
// or appending to what the start-up load left). A second reader inside the
// target (ReferenceDecoders.h) says which records, how many and which
// category the bytes hold, and which message a load must show; the store
// must agree. Then what was loaded is saved and read back: it must give the
// same records.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "QuietServices.h"
#include "ReferenceDecoders.h"
#include "app/DialogCommands.h"
#include "app/Workspace.h"
#include "records/Category.h"
#include "storage/DataFile.h"

namespace {

using namespace rezepta;
using namespace rezepta::fuzz;

void checkSet(const RecordSet& set) {
    check(set.count() <= kSetCapacity);
    check(set.current() <= set.count());
    check((set.current() == 0) == set.empty());
}

void checkStore(const RecordStore& store) {
    check(isCategoryNumber(store.currentCategory()));
    checkSet(store.wholeSet());
    checkSet(store.selectionSet());
    for (std::uint16_t i = 1; i <= store.wholeSet().count(); ++i) {
        check(store.wholeSet().slot(i) != nullptr);
    }
}

std::vector<std::string_view> recordsOf(const RecordSet& set) {
    std::vector<std::string_view> records;
    for (std::uint16_t i = 1; i <= set.count(); ++i) {
        records.emplace_back(set.at(i).bytes.data(), kRecordSize);
    }
    return records;
}

bool mentions(const std::vector<std::string>& messages, std::string_view start) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.starts_with(start); });
}

// The messages that tell a load's endings apart: the read error when fewer
// records are present than the count asks for (up to the room left; a file
// that ends inside the header fails on the count itself), else the capacity
// notice, which starts with `capacityStart`, when the count is beyond the room.
void checkEnding(const std::vector<std::string>& messages, const ReferenceDataFile& file,
                 std::size_t room, std::string_view capacityStart) {
    const std::size_t asked = file.count ? std::min<std::size_t>(*file.count, room) : 1;
    const bool readError = std::min(file.records.size(), room) < asked;
    check(mentions(messages, "Beim Laden der Datei ist") == readError);
    check(mentions(messages, capacityStart) == (!readError && *file.count > room));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietPlatform platform;
    static QuietDialogs dialogs;
    static QuietDisplay display;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = scratchDirectory() + "eingabe.rzm";
    const std::string saved = scratchDirectory() + "gesichert.rzm";
    writeWholeFile(input, bytes);
    const std::optional<ReferenceDataFile> file = referenceDataFile(bytes);

    Workspace ws(platform, dialogs, display);
    ws.store.rememberFile(input);
    platform.messages.clear();
    startupLoad(ws.platform, ws.store, ws.loadedFile, 0);
    checkStore(ws.store);
    if (file) {
        check(ws.store.currentCategory() == file->category);
        const std::size_t kept = std::min<std::size_t>(file->records.size(), kSetCapacity);
        check(recordsOf(ws.store.wholeSet()) ==
              std::vector(file->records.begin(), file->records.begin() + kept));
        checkEnding(platform.messages, *file, kSetCapacity, "Es wurde die Obergrenze");
    } else {
        check(ws.store.fileName().empty());
        check(ws.store.wholeSet().empty());
        check(mentions(platform.messages, "Die in der Konfigurationsdatei"));
    }

    // The same file through Load: appended (the platform answers Yes) when
    // the start-up load left records of its category with room for more,
    // else replacing them.
    const std::vector<std::string_view> before = recordsOf(ws.store.wholeSet());
    const int categoryBefore = ws.store.currentCategory();
    dialogs.answerFilesWith(input);
    platform.messages.clear();
    loadCommand(ws);
    checkStore(ws.store);
    std::vector<std::string_view> expected = before;
    if (file) {
        const bool append =
            file->category == categoryBefore && !before.empty() && before.size() < kSetCapacity;
        if (!append) {
            expected.clear();
        }
        const std::size_t room = kSetCapacity - expected.size();
        const std::size_t taken = std::min(room, file->records.size());
        expected.insert(expected.end(), file->records.begin(), file->records.begin() + taken);
        check(ws.store.currentCategory() == file->category);
        checkEnding(platform.messages, *file, room, "Sie haben die Obergrenze");
    }
    check(recordsOf(ws.store.wholeSet()) == expected);
    if (ws.store.active().empty()) {
        return 0;
    }

    std::vector<Record> records;
    for (const std::string_view r : expected) {
        records.emplace_back();
        std::copy(r.begin(), r.end(), records.back().bytes.begin());
    }
    check(saveCommand(ws) == SaveOutcome::Written);
    check(platform.written.size() == kDataHeaderSize + records.size() * kRecordSize);
    writeWholeFile(saved, platform.written);

    Workspace again(platform, dialogs, display);
    again.store.rememberFile(saved);
    startupLoad(again.platform, again.store, again.loadedFile, 0);
    check(again.store.currentCategory() == ws.store.currentCategory());
    check(again.store.wholeSet().count() == records.size());
    for (std::uint16_t i = 1; i <= again.store.wholeSet().count(); ++i) {
        check(again.store.wholeSet().at(i).bytes == records[i - 1].bytes);
    }
    return 0;
}
