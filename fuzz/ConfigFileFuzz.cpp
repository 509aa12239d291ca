// Feeds arbitrary bytes to the configuration reader, with a small data file
// that a configuration may name: kNamedDataFile, at a fixed place so that the
// seed corpus can name it. A second reader inside the target
// (ReferenceDecoders.h) says whether the bytes are a configuration and what
// it holds; the workspace must agree, and the file written from it must carry
// the same settings blocks byte for byte. The written file read back must
// give the same state.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "storage/ConfigFile.h"
#include "storage/DataFile.h"

namespace {

using namespace rezepta;
using namespace rezepta::fuzz;

constexpr const char* kNamedDataDirectory = "/tmp/rezepta-config-fuzz";
constexpr const char* kNamedDataFile = "/tmp/rezepta-config-fuzz/daten.rzm";

// Puts a data file of category 3 with three records at kNamedDataFile (whole,
// also when several runs share it) and makes the directory the configuration
// is written back into.
void prepareScratch() {
    std::string file(kFileMagic);
    file += "SE\x1A\x06";
    for (unsigned char width : kFieldWidths) {
        file += static_cast<char>(width);
    }
    file += std::string("\x03\x00", 2);
    for (int i = 1; i <= 3; ++i) {
        Record record;
        record.setLine(1, "Suppe " + std::to_string(i));
        file.append(record.bytes.data(), record.bytes.size());
    }
    ::mkdir(kNamedDataDirectory, 0755);
    const std::string staged = std::string(kNamedDataFile) + "." + std::to_string(::getpid());
    writeWholeFile(staged, file);
    if (std::rename(staged.c_str(), kNamedDataFile) != 0 ||
        ::mkdir((scratchDirectory() + "zurueck").c_str(), 0700) != 0) {
        std::abort();
    }
}

void checkStore(const RecordStore& store) {
    check(isCategoryNumber(store.currentCategory()));
    check(store.wholeSet().current() <= store.wholeSet().count());
    check(store.selectionSet().empty());
    check(store.activeSet() == ActiveSet::Whole);
    check(store.fileName().bytes.back() == '\0');
}

// The category as stored when it is one of 1 … 6, else 1; then the data file
// named: kNamedDataFile loads its three records of category 3 and the stored
// position is brought into 1 … 3; no name loads nothing; any other name may
// fail (and is forgotten) or load what it names.
void checkAgainstReference(const Workspace& ws, const ReferenceConfig& config,
                           const std::vector<std::string>& messages) {
    const RecordStore& store = ws.store;
    check(sameSearch(ws.search, config.search));
    check(sameSort(ws.sort, config.sort));
    check(samePrint(ws.print, config.print));
    const unsigned category = config.category >= 1 && config.category <= 6 ? config.category : 1;
    if (config.fileName.empty()) {
        check(store.fileName().empty());
        check(store.currentCategory() == category);
        check(store.wholeSet().empty() && store.wholeSet().current() == 0);
        check(messages.empty());
    } else if (config.fileName == kNamedDataFile) {
        check(store.fileName().view() == kNamedDataFile);
        check(store.currentCategory() == 3);
        check(store.wholeSet().count() == 3);
        check(store.wholeSet().current() == std::clamp<unsigned>(config.position, 1, 3));
        check(messages.empty());
    } else if (store.fileName().empty()) {
        check(store.currentCategory() == category);
        check(store.wholeSet().empty());
        check(!messages.empty());
    } else {
        check(store.fileName().view() == config.fileName);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietPlatform platform;
    static QuietDialogs dialogs;
    static QuietDisplay display;
    static const bool prepared = (prepareScratch(), true);
    (void)prepared;
    writeWholeFile(scratchDirectory() + "Rezepta.ini",
                   std::string_view(reinterpret_cast<const char*>(data), size));

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<ReferenceConfig> config = referenceConfig(bytes);

    Workspace ws(platform, dialogs, display);
    ws.configFile = NativePath{scratchDirectory() + "Rezepta.ini"};
    platform.messages.clear();
    if (!readConfiguration(ws)) {
        check(!config);
        check(platform.messages.empty());
        return 0;
    }
    check(config.has_value());
    checkStore(ws.store);
    checkAgainstReference(ws, *config, platform.messages);

    writeConfiguration(ws);
    check(platform.written.size() == kConfigFileSize);
    check(std::string_view(platform.written).substr(21, 217) == bytes.substr(21, 217));
    check(std::string_view(platform.written).substr(238, 11) == std::string(11, '\0'));
    writeWholeFile(scratchDirectory() + "zurueck/Rezepta.ini", platform.written);
    Workspace again(platform, dialogs, display);
    again.configFile = NativePath{scratchDirectory() + "zurueck/Rezepta.ini"};
    check(readConfiguration(again));
    check(again.store.currentCategory() == ws.store.currentCategory());
    check(again.store.wholeSet().current() == ws.store.wholeSet().current());
    check(again.store.wholeSet().count() == ws.store.wholeSet().count());
    check(again.store.fileName() == ws.store.fileName());
    check(again.search == ws.search);
    check(again.sort == ws.sort);
    check(again.print == ws.print);
    return 0;
}
