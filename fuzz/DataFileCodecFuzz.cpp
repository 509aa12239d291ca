// Feeds arbitrary bytes to the data-file codec. A second reader inside the
// target (ReferenceDecoders.h) says whether they are a data file, its
// category, its count and the whole records present; the codec must agree
// and name the same failure. Encoding the records again must give the file
// a Save writes: the standard widths and the number of records as count.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ReferenceDecoders.h"
#include "storage/DataFileCodec.h"

namespace {

using namespace rezepta;
using namespace rezepta::fuzz;

std::string_view asText(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
    const std::string_view bytes = asText(file);
    const std::optional<ReferenceDataFile> reference = referenceDataFile(bytes);
    const DecodedDataFile decoded = decodeDataFile(file);

    if (!reference) {
        check(decoded.error == DataFileError::NotADataFile && !decoded.content);
        return 0;
    }
    if (!reference->count) {
        check(decoded.error == DataFileError::NoCount && !decoded.content);
        return 0;
    }
    check(decoded.content.has_value());
    const DataFileContent& content = *decoded.content;
    check(content.header.category == reference->category);
    check(content.header.count == *reference->count);
    check(content.records.size() == reference->records.size());
    for (std::size_t i = 0; i < content.records.size(); ++i) {
        check(asText(std::as_bytes(std::span(content.records[i].bytes))) == reference->records[i]);
    }
    const bool truncated = reference->records.size() < *reference->count;
    check((decoded.error == DataFileError::Truncated) == truncated);
    if (!truncated) {
        check(content.trailingBytes == size - 26 - 900 * reference->records.size());
    }

    const std::vector<std::byte> encoded = encodeDataFile(content.header.category, content.records);
    std::string expected(bytes.substr(0, 18));
    expected += std::string_view("\x46\x19\x28\x23\x78\x78", 6);
    expected += static_cast<char>(reference->records.size() & 0xFF);
    expected += static_cast<char>(reference->records.size() >> 8);
    for (const std::string_view record : reference->records) {
        expected += record;
    }
    check(asText(encoded) == expected);
    return 0;
}
