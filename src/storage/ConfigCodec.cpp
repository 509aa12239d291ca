/*
 * Converts settings between structs and fixed byte positions. The search, sort and print blocks
 * are described by constexpr tables that pair an offset and a size with a struct member, and one
 * table serves both encoding and decoding, so the two directions cannot drift apart.
 * encodeConfiguration and decodeConfiguration place these blocks, the header, the category, the
 * position and the file name at offsets whose chain is checked at compile time. Decoding tests the
 * header first and gives nullopt on a mismatch; the numbers behind it are taken as stored, without
 * range checks.
 */
#include "storage/ConfigCodec.h"

#include <cstring>

#include "base/Bytes.h"
#include "base/FieldTable.h"
#include "storage/DataFileCodec.h"

namespace rezepta {

namespace {

// An entry starts where the one before it ends: 56 + 2 = 58, up to 64 + 12 = 76, the block's size.
// Inserting or resizing a member shifts the offsets after it, and files written with the old
// layout would then be read wrongly.
constexpr auto kSearchTable = fieldTable<SearchSettings, kSearchSettingsSize>(
    field(0, 56, &SearchSettings::searchText), field(56, 2, &SearchSettings::caseSensitive),
    field(58, 2, &SearchSettings::wholeWords), field(60, 2, &SearchSettings::fromStart),
    field(62, 2, &SearchSettings::fromCurrent), field(64, 12, &SearchSettings::searchField));
static_assert(kSearchTable.isContiguous());

constexpr auto kSortTable = fieldTable<SortSettings, kSortSettingsSize>(
    field(0, 2, &SortSettings::useQuicksort), field(2, 2, &SortSettings::useHeapsort),
    field(4, 2, &SortSettings::ascending), field(6, 2, &SortSettings::descending),
    field(8, 2, &SortSettings::caseSensitive), field(10, 2, &SortSettings::languageOrder),
    field(12, 4, &SortSettings::sortKey));
static_assert(kSortTable.isContiguous());

// The 81-byte title puts the 16-bit members from pageLines on at odd offsets, 85, 87 and so on, so
// the block cannot be read by laying an ordinary struct over it. The last entry ends at 113 + 12 =
// 125.
constexpr auto kPrintTable = fieldTable<PrintSettings, kPrintSettingsSize>(
    field(0, 81, &PrintSettings::title), field(81, 1, &PrintSettings::leftMargin),
    field(82, 1, &PrintSettings::topMargin), field(83, 1, &PrintSettings::bottomMargin),
    field(84, 1, &PrintSettings::copies), field(85, 2, &PrintSettings::pageLines),
    field(87, 2, &PrintSettings::firstRecord), field(89, 2, &PrintSettings::lastRecord),
    field(91, 2, &PrintSettings::formatList), field(93, 2, &PrintSettings::formatForm),
    field(95, 2, &PrintSettings::formatLabels), field(97, 2, &PrintSettings::formatMailMerge),
    field(99, 2, &PrintSettings::toPrinter), field(101, 2, &PrintSettings::toAsciiFile),
    field(103, 2, &PrintSettings::toAnsiFile), field(105, 2, &PrintSettings::withFieldNames),
    field(107, 2, &PrintSettings::withLineNumbers), field(109, 2, &PrintSettings::withPageNumbers),
    field(111, 2, &PrintSettings::singleSheet), field(113, 12, &PrintSettings::printField));
static_assert(kPrintTable.isContiguous());

constexpr std::string_view kTag = "INI";
constexpr std::uint8_t kFormatMark = 0x1A;
constexpr std::size_t kTagAt = 14;
constexpr std::size_t kMarkAt = 17;
constexpr std::size_t kCategoryAt = 18;
constexpr std::size_t kPositionAt = 19;
constexpr std::size_t kSearchAt = 21;
constexpr std::size_t kSortAt = 97;
constexpr std::size_t kPrintAt = 113;
constexpr std::size_t kReservedAt = 238;
constexpr std::size_t kReservedSize = 11;
constexpr std::size_t kFileNameAt = 249;

// Each offset is tied to the end of what precedes it, for example kSortAt = 21 + 76 = 97 and
// kPrintAt = 97 + 16 = 113. Changing one size stops the build until the offsets behind it follow.
static_assert(kTagAt == kFileMagic.size());
static_assert(kMarkAt == kTagAt + kTag.size());
static_assert(kCategoryAt == kMarkAt + 1 && kCategoryAt == kConfigHeaderSize);
static_assert(kPositionAt == kCategoryAt + 1);
static_assert(kSearchAt == kPositionAt + 2);
static_assert(kSortAt == kSearchAt + kSearchSettingsSize);
static_assert(kPrintAt == kSortAt + kSortSettingsSize);
static_assert(kReservedAt == kPrintAt + kPrintSettingsSize);
static_assert(kFileNameAt == kReservedAt + kReservedSize);
static_assert(kConfigFileSize == kFileNameAt + sizeof(PathBuffer));

// A view of N bytes from `at` on, with the length in its type as the block functions demand.
// Neither subspan nor first has to check its bounds, so at + N must not exceed the file size.
template <std::size_t N>
std::span<const std::byte, N> block(std::span<const std::byte, kConfigFileSize> bytes,
                                    std::size_t at) {
    return bytes.subspan(at).template first<N>();
}

template <std::size_t N>
std::span<std::byte, N> block(ConfigBytes& bytes, std::size_t at) {
    return std::span(bytes).subspan(at).template first<N>();
}

}  // namespace

bool isConfigHeader(std::span<const std::byte, kConfigHeaderSize> header) {
    return std::memcmp(header.data(), kFileMagic.data(), kFileMagic.size()) == 0 &&
           std::memcmp(header.data() + kTagAt, kTag.data(), kTag.size()) == 0 &&
           getU8(header, kMarkAt) == kFormatMark;
}

ConfigBytes encodeConfiguration(const Configuration& config) {
    // The zeros set here are final for bytes 238 … 248, which no later line writes, and for what
    // follows the file name.
    ConfigBytes bytes{};
    putBytes(bytes, 0, kFileMagic);
    putBytes(bytes, kTagAt, kTag);
    putU8(bytes, kMarkAt, kFormatMark);
    putU8(bytes, kCategoryAt, config.category);
    putU16(bytes, kPositionAt, config.position);
    encodeSearchSettings(config.search, block<kSearchSettingsSize>(bytes, kSearchAt));
    encodeSortSettings(config.sort, block<kSortSettingsSize>(bytes, kSortAt));
    encodePrintSettings(config.print, block<kPrintSettingsSize>(bytes, kPrintAt));
    // Only the name goes out; what an earlier, longer name left behind its
    // terminator stays in memory.
    putBytes(bytes, kFileNameAt, config.fileName.view());
    return bytes;
}

std::optional<Configuration> decodeConfiguration(
    std::span<const std::byte, kConfigFileSize> bytes) {
    if (!isConfigHeader(bytes.first<kConfigHeaderSize>())) {
        return std::nullopt;
    }
    Configuration config;
    config.category = getU8(bytes, kCategoryAt);
    config.position = getU16(bytes, kPositionAt);
    config.search = decodeSearchSettings(block<kSearchSettingsSize>(bytes, kSearchAt));
    config.sort = decodeSortSettings(block<kSortSettingsSize>(bytes, kSortAt));
    config.print = decodePrintSettings(block<kPrintSettingsSize>(bytes, kPrintAt));
    getBytes(bytes, kFileNameAt, config.fileName.bytes);
    // A stored name that fills all 80 bytes has no terminator; overwriting the last byte cuts it
    // to 79 and makes it end inside the buffer.
    config.fileName.bytes.back() = '\0';
    return config;
}

void encodeSearchSettings(const SearchSettings& settings,
                          std::span<std::byte, kSearchSettingsSize> out) {
    kSearchTable.encode(settings, out);
}

SearchSettings decodeSearchSettings(std::span<const std::byte, kSearchSettingsSize> in) {
    return kSearchTable.decode(in);
}

void encodeSortSettings(const SortSettings& settings, std::span<std::byte, kSortSettingsSize> out) {
    kSortTable.encode(settings, out);
}

SortSettings decodeSortSettings(std::span<const std::byte, kSortSettingsSize> in) {
    return kSortTable.decode(in);
}

void encodePrintSettings(const PrintSettings& settings,
                         std::span<std::byte, kPrintSettingsSize> out) {
    kPrintTable.encode(settings, out);
}

PrintSettings decodePrintSettings(std::span<const std::byte, kPrintSettingsSize> in) {
    return kPrintTable.decode(in);
}

}  // namespace rezepta
