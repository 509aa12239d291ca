// Feeds arbitrary bytes to the data-file readers as the file named in the
// configuration and as a file chosen for Load (replacing or appending), then
// saves what was loaded and reads the saved file back: it must give the same
// records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuietServices.h"
#include "records/Category.h"
#include "records/Workspace.h"
#include "storage/DataFile.h"

namespace {

using namespace rezepta;
using namespace rezepta::fuzz;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void checkSet(const RecordSet& set) {
    check(set.count() <= kSetCapacity);
    check(set.current() <= set.count());
    check((set.current() == 0) == set.empty());
}

void checkStore(const RecordStore& store) {
    check(isCategoryNumber(store.currentCategory));
    checkSet(store.wholeSet);
    checkSet(store.selectionSet);
    for (std::uint16_t i = 1; i <= store.wholeSet.count(); ++i) {
        check(store.wholeSet.slot(i) != nullptr);
    }
}

std::vector<Record> recordsOf(const RecordSet& set) {
    std::vector<Record> records;
    for (std::uint16_t i = 1; i <= set.count(); ++i) {
        records.push_back(set.at(i));
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietPlatform platform;
    static QuietDialogs dialogs;
    static QuietDisplay display;
    const std::string input = scratchDirectory() + "eingabe.rzm";
    const std::string saved = scratchDirectory() + "gesichert.rzm";
    writeWholeFile(input, std::string_view(reinterpret_cast<const char*>(data), size));

    Workspace ws(platform, dialogs, display);
    ws.store.fileName.assign(input);
    startupLoad(ws);
    checkStore(ws.store);

    dialogs.answerFilesWith(input);
    loadDataFile(ws);
    checkStore(ws.store);
    if (ws.store.active().empty()) {
        return 0;
    }

    const std::vector<Record> records = recordsOf(ws.store.active());
    check(saveDataFile(ws) == SaveOutcome::Written);
    check(platform.written.size() == kDataHeaderSize + records.size() * kRecordSize);
    writeWholeFile(saved, platform.written);

    Workspace again(platform, dialogs, display);
    again.store.fileName.assign(saved);
    startupLoad(again);
    check(again.store.currentCategory == ws.store.currentCategory);
    const std::vector<Record> reread = recordsOf(again.store.wholeSet);
    check(reread.size() == records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        check(reread[i].bytes == records[i].bytes);
    }
    return 0;
}
