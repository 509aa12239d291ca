#include "storage/ConfigFile.h"

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "base/Messages.h"
#include "records/Category.h"
#include "storage/ConfigCodec.h"
#include "storage/DataFileCodec.h"

namespace rezepta {

namespace {

// The header is read in the pieces that are checked: magic, tag, mark.
constexpr std::array<std::size_t, 3> kHeaderPieces{kFileMagic.size(),
                                                   kConfigHeaderSize - kFileMagic.size() - 1, 1};

// Writing needs this much room on the file system that holds the file.
constexpr std::uint64_t kMinFreeSpace = 512;

NativePath directoryOf(const NativePath& file) {
    return {file.bytes.substr(0, file.bytes.rfind('/') + 1)};
}

}  // namespace

// Reads the header piece by piece and, when it passes, the whole body.
std::optional<Configuration> readConfigurationFile(Platform& platform, const NativePath& path) {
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

void writeConfigurationFile(Platform& platform, const NativePath& path,
                            const Configuration& config) {
    const ConfigBytes bytes = encodeConfiguration(config);
    // The user's configuration directory may not exist before the first write.
    platform.makeDirectories(directoryOf(path));
    const std::optional<std::uint64_t> free = platform.freeSpaceNative(path);
    std::unique_ptr<BinaryWriter> out;
    if (free && *free >= kMinFreeSpace) {
        out = platform.createWriteNative(path);
    }
    if (!out || !out->write(bytes) || !out->commit()) {
        platform.messageBox("Konfigurationsdatei kann\rnicht geschrieben werden!",
                            "..Einstellungen sichern..", kExclamationStyle);
    }
}

}  // namespace rezepta
