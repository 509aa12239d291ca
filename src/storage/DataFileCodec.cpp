/*
 * Turns a category data file held in memory into header values and records, and back.
 * decodeDataFile() has decodeHeaderCategory() judge the first 18 bytes, hands what follows to
 * decodeHeaderRest() and then copies out the records; encodeDataFile() writes the same layout
 * through DataFileHeader::encode(). Both directions share the offsets below, so changing one
 * alters reading and writing together. Nothing is kept between calls.
 */
#include "storage/DataFileCodec.h"

#include <cstring>

#include "base/Bytes.h"
#include "base/Require.h"
#include "records/Category.h"

namespace rezepta {

namespace {

constexpr std::size_t kCodeAt = 14;
constexpr std::size_t kCodeSize = 2;
constexpr std::size_t kMarkAt = 16;
constexpr std::size_t kFieldCountAt = 17;
constexpr std::size_t kWidthsAt = 18;
constexpr std::size_t kCountAt = 24;
constexpr std::uint8_t kFormatMark = 0x1A;
constexpr std::uint8_t kFileFieldCount = 6;

// The fields follow one another without a gap: 14 + 2 = 16, then 17, 18, 18 + 6 = 24 and 24 + 2 =
// 26. Moving or resizing one stops the build until the others agree.
static_assert(kCodeAt == kFileMagic.size());
static_assert(kMarkAt == kCodeAt + kCodeSize);
static_assert(kFieldCountAt == kMarkAt + 1);
static_assert(kWidthsAt == kFieldCountAt + 1 && kWidthsAt == kDataHeaderCheckedSize);
static_assert(kCountAt == kWidthsAt + kFieldWidths.size());
static_assert(kDataHeaderSize == kCountAt + 2);
static_assert(kFieldWidths.size() == kFileFieldCount);

}  // namespace

std::array<std::byte, kDataHeaderSize> DataFileHeader::encode() const {
    std::array<std::byte, kDataHeaderSize> head{};
    putBytes(head, 0, kFileMagic);
    putBytes(head, kCodeAt, rezepta::category(category).code);
    putU8(head, kMarkAt, kFormatMark);
    putU8(head, kFieldCountAt, kFileFieldCount);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        putU8(head, kWidthsAt + i, widths[i]);
    }
    putU16(head, kCountAt, count);
    return head;
}

std::optional<int> decodeHeaderCategory(std::span<const std::byte> head) {
    if (head.size() < kDataHeaderCheckedSize) {
        return std::nullopt;
    }
    if (std::memcmp(head.data(), kFileMagic.data(), kFileMagic.size()) != 0 ||
        getU8(head, kMarkAt) != kFormatMark || getU8(head, kFieldCountAt) != kFileFieldCount) {
        return std::nullopt;
    }
    std::array<char, kCodeSize> code{};
    getBytes(head, kCodeAt, code);
    return categoryOfCode(std::string_view(code.data(), code.size()));
}

void decodeHeaderRest(std::span<const std::byte> rest, DataFileHeader& header) {
    REZEPTA_REQUIRE(rest.size() >= kDataHeaderRestSize);
    for (std::size_t i = 0; i < header.widths.size(); ++i) {
        // `rest` begins at byte 18 of the file, so the widths are its bytes 0 to 5 and the count
        // starts at 24 - 18 = 6.
        header.widths[i] = getU8(rest, kWidthsAt - kDataHeaderCheckedSize + i);
    }
    header.count = getU16(rest, kCountAt - kDataHeaderCheckedSize);
}

DecodedDataFile decodeDataFile(std::span<const std::byte> file) {
    DecodedDataFile result;
    const std::optional<int> fileCategory = decodeHeaderCategory(file);
    if (!fileCategory) {
        result.error = DataFileError::NotADataFile;
        return result;
    }
    if (file.size() < kDataHeaderSize) {
        result.error = DataFileError::NoCount;
        return result;
    }
    DataFileContent content;
    content.header.category = *fileCategory;
    decodeHeaderRest(file.subspan(kDataHeaderCheckedSize), content.header);

    const std::size_t body = file.size() - kDataHeaderSize;
    // The count is believed only as far as the bytes reach, so a wrong one cannot make the copy
    // run past the end. With a count of 3 in a file of 2000 bytes, body is 1974 and 1974 / 900
    // gives 2 records; the 174 bytes of the third are not returned.
    const std::size_t present = std::min<std::size_t>(content.header.count, body / kRecordSize);
    content.records.resize(present);
    for (std::size_t i = 0; i < present; ++i) {
        getBytes(file, kDataHeaderSize + i * kRecordSize, content.records[i].bytes);
    }
    if (present < content.header.count) {
        result.error = DataFileError::Truncated;
    } else {
        // Surplus bytes are reported, not refused: decodeRecovery() recognises its trailer by this
        // number.
        content.trailingBytes = body - present * kRecordSize;
    }
    result.content = std::move(content);
    return result;
}

std::vector<std::byte> encodeDataFile(int category, std::span<const Record> records) {
    DataFileHeader header;
    header.category = category;
    header.count = static_cast<std::uint16_t>(records.size());
    std::vector<std::byte> bytes(kDataHeaderSize + records.size() * kRecordSize);
    const auto head = header.encode();
    std::memcpy(bytes.data(), head.data(), head.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        putBytes(bytes, kDataHeaderSize + i * kRecordSize, records[i].bytes);
    }
    return bytes;
}

}  // namespace rezepta
