/*
 * Packs unsaved records into a recovery copy and unpacks them again. The front part is left to
 * encodeDataFile() and decodeDataFile(); only the trailer of marker, file name and partial flag is
 * handled here, in the same order both ways.
 */
#include "storage/RecoveryFile.h"

#include <algorithm>

#include "storage/DataFileCodec.h"

namespace rezepta {

static_assert(kRecoveryTrailerSize == 89);

std::vector<std::byte> encodeRecovery(const RecoveryContent& content) {
    std::vector<std::byte> bytes = encodeDataFile(content.category, content.records);
    const auto marker = std::as_bytes(std::span(kRecoveryMarker));
    bytes.insert(bytes.end(), marker.begin(), marker.end());
    const auto name = std::as_bytes(std::span(content.dataFile.bytes));
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(std::byte{content.partial ? std::uint8_t{1} : std::uint8_t{0}});
    return bytes;
}

std::optional<RecoveryContent> decodeRecovery(std::span<const std::byte> file) {
    const DecodedDataFile decoded = decodeDataFile(file);
    // A truncated file also yields content, so the error is tested as well. A plain data file has
    // 0 trailing bytes, not 89, and is refused here.
    if (decoded.error || !decoded.content ||
        decoded.content->trailingBytes != kRecoveryTrailerSize) {
        return std::nullopt;
    }
    const std::span<const std::byte> trailer = file.last(kRecoveryTrailerSize);
    const auto marker = std::as_bytes(std::span(kRecoveryMarker));
    if (!std::equal(marker.begin(), marker.end(), trailer.begin())) {
        return std::nullopt;
    }
    RecoveryContent content;
    content.category = decoded.content->header.category;
    content.records = decoded.content->records;
    const std::span<const std::byte> name =
        trailer.subspan(marker.size(), PathBuffer::capacity() + 1);
    std::transform(name.begin(), name.end(), content.dataFile.bytes.begin(),
                   [](std::byte b) { return static_cast<char>(b); });
    // The name comes from the file and might fill its field without a NUL; the last byte is forced
    // so that the text ends inside the buffer.
    content.dataFile.bytes.back() = '\0';
    content.partial = trailer.back() != std::byte{0};
    return content;
}

}  // namespace rezepta
