#include "storage/ConfigFile.h"

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "records/Category.h"
#include "records/Messages.h"
#include "storage/ConfigCodec.h"
#include "storage/DataFile.h"

namespace rezepta {

namespace {

// The header is read in the pieces that are checked: magic, tag, mark.
constexpr std::array<std::size_t, 3> kHeaderPieces{14, 3, 1};
static_assert(kHeaderPieces[0] + kHeaderPieces[1] + kHeaderPieces[2] == kConfigHeaderSize);

// Writing needs this much room on the file system that holds the file.
constexpr std::uint64_t kMinFreeSpace = 512;

const NativePath& configFile(Workspace& ws) {
    if (ws.configFile.empty()) {
        ws.configFile = configFileLocation(ws.platform);
    }
    return ws.configFile;
}

NativePath directoryOf(const NativePath& file) {
    return {file.bytes.substr(0, file.bytes.rfind('/') + 1)};
}

// Reads the header piece by piece and, when it passes, the whole body.
std::optional<Configuration> readFile(Platform& platform, const NativePath& path) {
    std::unique_ptr<BinaryReader> in = platform.openReadNative(path);
    if (!in) {
        return std::nullopt;
    }
    ConfigBytes bytes{};
    std::size_t at = 0;
    for (std::size_t size : kHeaderPieces) {
        if (!in->read(std::span(bytes).subspan(at, size))) {
            return std::nullopt;
        }
        at += size;
    }
    if (!isConfigHeader(std::span(bytes).first<kConfigHeaderSize>())) {
        return std::nullopt;
    }
    platform.setCursor(CursorShape::Busy);
    if (!in->read(std::span(bytes).subspan(kConfigHeaderSize))) {
        platform.setCursor(CursorShape::Arrow);
        return std::nullopt;
    }
    return decodeConfiguration(bytes);
}

void applyConfiguration(Workspace& ws, const Configuration& config) {
    RecordStore& store = ws.store;
    store.clear();
    store.wholeSet.setCurrent(config.position);
    store.currentCategory = isCategoryNumber(config.category) ? config.category : 1;
    ws.search = config.search;
    ws.sort = config.sort;
    ws.print = config.print;
    store.fileName = config.fileName;
}

Configuration configurationOf(const Workspace& ws) {
    return {.category = ws.store.currentCategory,
            .position = ws.store.wholeSet.current(),
            .search = ws.search,
            .sort = ws.sort,
            .print = ws.print,
            .fileName = ws.store.fileName};
}

}  // namespace

bool readConfiguration(Workspace& ws, std::string_view dataFile) {
    const std::optional<Configuration> config = readFile(ws.platform, configFile(ws));
    if (!config) {
        return false;
    }
    applyConfiguration(ws, *config);
    if (!dataFile.empty()) {
        // The stored position belongs to the configured file.
        ws.store.fileName.assign(dataFile);
        ws.store.wholeSet.setCurrent(0);
    }
    if (ws.store.fileName.empty()) {
        ws.store.wholeSet.setCurrent(0);
    } else {
        startupLoad(ws);
    }
    ws.platform.setCursor(CursorShape::Arrow);
    return true;
}

void writeConfiguration(Workspace& ws) {
    const NativePath& path = configFile(ws);
    const ConfigBytes bytes = encodeConfiguration(configurationOf(ws));
    // The user's configuration directory may not exist before the first write.
    ws.platform.makeDirectories(directoryOf(path));
    const std::optional<std::uint64_t> free = ws.platform.freeSpaceNative(path);
    std::unique_ptr<BinaryWriter> out;
    if (free && *free >= kMinFreeSpace) {
        out = ws.platform.createWriteNative(path);
    }
    if (!out || !out->write(bytes) || !out->commit()) {
        ws.platform.messageBox("Konfigurationsdatei kann\rnicht geschrieben werden!",
                               "..Einstellungen sichern..", kExclamationStyle);
    }
}

}  // namespace rezepta
