#include "storage/ConfigFile.h"

#include <array>
#include <cstring>
#include <memory>
#include <span>

#include "records/Bytes.h"
#include "records/Category.h"
#include "storage/DataFile.h"

namespace rezepta {

namespace {

constexpr std::string_view kTag = "INI";
constexpr std::size_t kTagAt = 14;
constexpr std::size_t kMarkAt = 17;
constexpr std::size_t kCategoryAt = 18;
constexpr std::size_t kPositionAt = 19;
constexpr std::size_t kSearchAt = 21;
constexpr std::size_t kSortAt = 97;
constexpr std::size_t kPrintAt = 113;
constexpr std::size_t kReservedAt = 238;
constexpr std::size_t kFileNameAt = 249;
constexpr std::uint8_t kFormatMark = 0x1A;

static_assert(kTagAt == kFileMagic.size());
static_assert(kMarkAt == kTagAt + kTag.size());
static_assert(kCategoryAt == kMarkAt + 1);
static_assert(kPositionAt == kCategoryAt + 1);
static_assert(kSearchAt == kPositionAt + 2);
static_assert(kSortAt == kSearchAt + SearchSettings::kEncodedLength);
static_assert(kPrintAt == kSortAt + SortSettings::kEncodedLength);
static_assert(kReservedAt == kPrintAt + PrintSettings::kEncodedLength);
static_assert(kFileNameAt == kReservedAt + 11);
static_assert(kConfigFileSize == kFileNameAt + PathBuffer{}.bytes.size());

// The header is read in the pieces that are checked: magic, tag, mark.
constexpr std::array<std::size_t, 3> kHeaderPieces{kFileMagic.size(), kTag.size(), 1};
constexpr std::size_t kHeaderSize = kCategoryAt;
static_assert(kHeaderPieces[0] + kHeaderPieces[1] + kHeaderPieces[2] == kHeaderSize);

// Writing needs this much room on the file system that holds the file.
constexpr std::uint64_t kMinFreeSpace = 512;

using ConfigBytes = std::array<std::byte, kConfigFileSize>;

const NativePath& configFile(Workspace& ws) {
    if (ws.configFile.empty()) {
        ws.configFile = configFileLocation(ws.platform);
    }
    return ws.configFile;
}

NativePath directoryOf(const NativePath& file) {
    return {file.bytes.substr(0, file.bytes.rfind('/') + 1)};
}

template <std::size_t N>
std::span<const std::byte, N> block(const ConfigBytes& bytes, std::size_t at) {
    return std::span<const std::byte, N>(bytes.data() + at, N);
}

template <std::size_t N>
std::span<std::byte, N> block(ConfigBytes& bytes, std::size_t at) {
    return std::span<std::byte, N>(bytes.data() + at, N);
}

bool headerValid(const ConfigBytes& bytes) {
    return std::memcmp(bytes.data(), kFileMagic.data(), kFileMagic.size()) == 0 &&
           std::memcmp(bytes.data() + kTagAt, kTag.data(), kTag.size()) == 0 &&
           getU8(bytes, kMarkAt) == kFormatMark;
}

// Reads the header piece by piece and, when it passes, the whole body.
bool readFile(Platform& platform, const NativePath& path, ConfigBytes& bytes) {
    std::unique_ptr<BinaryReader> in = platform.openReadNative(path);
    if (!in) {
        return false;
    }
    std::size_t at = 0;
    for (std::size_t size : kHeaderPieces) {
        if (!in->read(std::span(bytes).subspan(at, size))) {
            return false;
        }
        at += size;
    }
    if (!headerValid(bytes)) {
        return false;
    }
    platform.setCursor(CursorShape::Busy);
    if (!in->read(std::span(bytes).subspan(kHeaderSize))) {
        platform.setCursor(CursorShape::Arrow);
        return false;
    }
    return true;
}

void applyConfiguration(Workspace& ws, const ConfigBytes& bytes) {
    RecordStore& store = ws.store;
    store.clear();
    store.wholeSet.setCurrent(getU16(bytes, kPositionAt));
    const std::uint8_t categoryNumber = getU8(bytes, kCategoryAt);
    store.currentCategory = isCategoryNumber(categoryNumber) ? categoryNumber : 1;
    ws.search = SearchSettings::decodeFrom(block<SearchSettings::kEncodedLength>(bytes, kSearchAt));
    ws.sort = SortSettings::decodeFrom(block<SortSettings::kEncodedLength>(bytes, kSortAt));
    ws.print = PrintSettings::decodeFrom(block<PrintSettings::kEncodedLength>(bytes, kPrintAt));
    getBytes(bytes, kFileNameAt, store.fileName.bytes);
    store.fileName.bytes.back() = '\0';
}

ConfigBytes encode(const Workspace& ws) {
    ConfigBytes bytes{};
    putBytes(bytes, 0, kFileMagic);
    putBytes(bytes, kTagAt, kTag);
    putU8(bytes, kMarkAt, kFormatMark);
    putU8(bytes, kCategoryAt, ws.store.currentCategory);
    putU16(bytes, kPositionAt, ws.store.wholeSet.current());
    ws.search.encodeTo(block<SearchSettings::kEncodedLength>(bytes, kSearchAt));
    ws.sort.encodeTo(block<SortSettings::kEncodedLength>(bytes, kSortAt));
    ws.print.encodeTo(block<PrintSettings::kEncodedLength>(bytes, kPrintAt));
    // Only the name goes out; what an earlier, longer name left behind its
    // terminator stays in memory.
    putBytes(bytes, kFileNameAt, ws.store.fileName.view());
    return bytes;
}

}  // namespace

bool readConfiguration(Workspace& ws) {
    ConfigBytes bytes{};
    if (!readFile(ws.platform, configFile(ws), bytes)) {
        return false;
    }
    applyConfiguration(ws, bytes);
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
    const ConfigBytes bytes = encode(ws);
    // The user's configuration directory may not exist before the first write.
    ws.platform.makeDirectories(directoryOf(path));
    const std::optional<std::uint64_t> free = ws.platform.freeSpaceNative(path);
    std::unique_ptr<BinaryWriter> out;
    if (free && *free >= kMinFreeSpace) {
        out = ws.platform.createWriteNative(path);
    }
    if (!out || !out->write(bytes) || !out->commit()) {
        ws.platform.messageBox("Konfigurationsdatei kann\rnicht geschrieben werden!",
                               "..Einstellungen sichern..",
                               {MessageIcon::Exclamation, MessageButtons::Ok});
    }
}

}  // namespace rezepta
