#pragma once

// The byte layout of "Rezepta.ini", 329 bytes, as pure functions between the
// bytes and the values they hold. Nothing here touches files or the user.
//
//  offset  size  content
//       0    14  magic "Rezepta_01.00_"
//      14     3  "INI"
//      17     1  0x1A
//      18     1  currentCategory
//      19     2  the whole set's current position, little-endian
//      21    76  SearchSettings
//      97    16  SortSettings
//     113   125  PrintSettings
//     238    11  reserved, written as zeros, ignored when read
//     249    80  fileName, NUL-terminated
//
// SearchSettings, 76 bytes:
//       0    56  searchText, NUL-terminated, at most 55 characters
//      56     2  caseSensitive
//      58     2  wholeWords
//      60     2  fromStart
//      62     2  fromCurrent
//      64    12  searchField[1..6], six 16-bit flags
//
// SortSettings, 16 bytes:
//       0     2  useQuicksort
//       2     2  useHeapsort
//       4     2  ascending
//       6     2  descending
//       8     2  caseSensitive
//      10     2  languageOrder
//      12     4  sortKey[1..4], 8-bit: field 1 … 4, or 5 for none
//
// PrintSettings, 125 bytes:
//       0    81  title, NUL-terminated, at most 80 characters
//      81     1  leftMargin
//      82     1  topMargin
//      83     1  bottomMargin
//      84     1  copies
//      85     2  pageLines
//      87     2  firstRecord
//      89     2  lastRecord
//      91     2  formatList
//      93     2  formatForm
//      95     2  formatLabels
//      97     2  formatMailMerge
//      99     2  toPrinter
//     101     2  toAsciiFile
//     103     2  toAnsiFile
//     105     2  withFieldNames
//     107     2  withLineNumbers
//     109     2  withPageNumbers
//     111     2  singleSheet
//     113    12  printField[1..6]

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/FixedText.h"
#include "records/PrintSettings.h"
#include "records/SearchSettings.h"
#include "records/SortSettings.h"

namespace rezepta {

inline constexpr std::size_t kConfigFileSize = 329;
// Magic, "INI" and the format byte: what a reader checks before the rest.
inline constexpr std::size_t kConfigHeaderSize = 18;

inline constexpr std::size_t kSearchSettingsSize = 76;
inline constexpr std::size_t kSortSettingsSize = 16;
inline constexpr std::size_t kPrintSettingsSize = 125;

// The values "Rezepta.ini" carries, as they stand in the file: the category
// is not brought into range here.
struct Configuration {
    std::uint8_t category = 1;
    std::uint16_t position = 0;
    SearchSettings search;
    SortSettings sort;
    PrintSettings print;
    PathBuffer fileName;

    bool operator==(const Configuration&) const = default;
};

using ConfigBytes = std::array<std::byte, kConfigFileSize>;

// True when the bytes open with the magic, "INI" and 0x1A, exactly.
bool isConfigHeader(std::span<const std::byte, kConfigHeaderSize> header);

// The 329 bytes of `config`: zeros in the reserved bytes and behind the file
// name's terminator.
ConfigBytes encodeConfiguration(const Configuration& config);

// The values of a whole file; nullopt when its header is not the
// configuration file's. Reserved bytes and bytes behind the file name's
// terminator are ignored; the file name always ends within its 80 bytes.
std::optional<Configuration> decodeConfiguration(std::span<const std::byte, kConfigFileSize> bytes);

// The settings blocks, byte for byte as the settings hold them.
void encodeSearchSettings(const SearchSettings& settings,
                          std::span<std::byte, kSearchSettingsSize> out);
SearchSettings decodeSearchSettings(std::span<const std::byte, kSearchSettingsSize> in);
void encodeSortSettings(const SortSettings& settings, std::span<std::byte, kSortSettingsSize> out);
SortSettings decodeSortSettings(std::span<const std::byte, kSortSettingsSize> in);
void encodePrintSettings(const PrintSettings& settings,
                         std::span<std::byte, kPrintSettingsSize> out);
PrintSettings decodePrintSettings(std::span<const std::byte, kPrintSettingsSize> in);

}  // namespace rezepta
