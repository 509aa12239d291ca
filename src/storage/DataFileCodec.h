#pragma once

// The byte layout of category data files: a 26-byte header and 900-byte
// records, all numbers little-endian.
//
//  offset  size   content
//       0    14   magic "Rezepta_01.00_"
//      14     2   category code ("MT", "AP", "SE", "SD", "KG", "GC")
//      16     1   0x1A
//      17     1   number of fields: 6
//      18     6   field widths 70, 25, 40, 35, 120, 120 (never checked)
//      24     2   record count n
//      26   900n  the records, in set order
//
// A file of n records is exactly 26 + 900n bytes long. A reader decides on
// the first 18 bytes whether it accepts a file, then takes the widths and the
// count as one block of 8. Pure: no files, no messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/Record.h"

namespace rezepta {

inline constexpr std::string_view kFileMagic = "Rezepta_01.00_";
inline constexpr std::size_t kDataHeaderSize = 26;
inline constexpr std::size_t kDataHeaderCheckedSize = 18;
inline constexpr std::size_t kDataHeaderRestSize = kDataHeaderSize - kDataHeaderCheckedSize;
inline constexpr std::array<std::uint8_t, 6> kFieldWidths{70, 25, 40, 35, 120, 120};

// The 26 header bytes as values.
struct DataFileHeader {
    int category = 1;  // 1 … 6
    std::array<std::uint8_t, 6> widths = kFieldWidths;
    std::uint16_t count = 0;

    std::array<std::byte, kDataHeaderSize> encode() const;
};

// The category of the first 18 bytes of a file: nothing when fewer than 18
// bytes are given, the magic differs, byte 16 is not 0x1A, byte 17 is not 6
// or the code is none of the six. Bytes past the 18th are not looked at.
std::optional<int> decodeHeaderCategory(std::span<const std::byte> head);

// The widths and the count, from the 8 bytes after the checked ones.
// REQUIRES: rest.size() >= kDataHeaderRestSize.
void decodeHeaderRest(std::span<const std::byte> rest, DataFileHeader& header);

// A whole data file read into values.
struct DataFileContent {
    DataFileHeader header;
    std::vector<Record> records;    // as many as the file holds, at most header.count
    std::size_t trailingBytes = 0;  // bytes after the last counted record
};

enum class DataFileError {
    NotADataFile,  // shorter than 18 bytes or a wrong header
    NoCount,       // accepted header, but the file ends before the count
    Truncated,     // fewer whole records than the count says
};

struct DecodedDataFile {
    std::optional<DataFileContent> content;  // also set when Truncated: the records present
    std::optional<DataFileError> error;
};

// Decodes a whole file: header checks first, then the count, then as many
// records as the count says and the file holds.
DecodedDataFile decodeDataFile(std::span<const std::byte> file);

// The bytes of a file with this category and these records; the count is
// records.size(), which must not exceed 65535.
std::vector<std::byte> encodeDataFile(int category, std::span<const Record> records);

}  // namespace rezepta
