// Feeds arbitrary bytes to the configuration reader, with a small data file
// that a configuration may name: kNamedDataFile, at a fixed place so that the
// seed corpus can name it. A configuration that was accepted is written again
// and read back: it must give the same state.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "QuietServices.h"
#include "records/Category.h"
#include "records/Workspace.h"
#include "storage/ConfigFile.h"
#include "storage/DataFile.h"

namespace {

using namespace rezepta;
using namespace rezepta::fuzz;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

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
    check(isCategoryNumber(store.currentCategory));
    check(store.wholeSet.current() <= store.wholeSet.count());
    check(store.selectionSet.empty());
    check(store.activeSet == ActiveSet::Whole);
    check(store.fileName.bytes.back() == '\0');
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

    Workspace ws(platform, dialogs, display);
    ws.configFile = NativePath{scratchDirectory() + "Rezepta.ini"};
    if (!readConfiguration(ws)) {
        return 0;
    }
    checkStore(ws.store);

    writeConfiguration(ws);
    check(platform.written.size() == kConfigFileSize);
    writeWholeFile(scratchDirectory() + "zurueck/Rezepta.ini", platform.written);
    Workspace again(platform, dialogs, display);
    again.configFile = NativePath{scratchDirectory() + "zurueck/Rezepta.ini"};
    check(readConfiguration(again));
    check(again.store.currentCategory == ws.store.currentCategory);
    check(again.store.wholeSet.current() == ws.store.wholeSet.current());
    check(again.store.wholeSet.count() == ws.store.wholeSet.count());
    check(again.store.fileName == ws.store.fileName);
    check(again.search == ws.search);
    check(again.sort == ws.sort);
    check(again.print == ws.print);
    return 0;
}
