#pragma once

// The byte layout of a recovery copy: the records that were not saved, as a
// data file of their category (storage/DataFileCodec.h), and after the last
// record a trailer that names the data file they belong to.
//
//  offset       size  content
//  0            26+900n  a data file of n records
//  26+900n       8   marker "Rezepta\x1A"
//  34+900n      80   the data file's name, Windows-1252, NUL-terminated;
//                    empty when the records have none yet
//  114+900n      1   1 when that file was loaded only in part, else 0
//
// Pure: no files, no messages.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/FixedText.h"
#include "records/Record.h"

namespace rezepta {

inline constexpr std::string_view kRecoveryMarker{"Rezepta\x1A", 8};
inline constexpr std::size_t kRecoveryTrailerSize = kRecoveryMarker.size() + 80 + 1;

struct RecoveryContent {
    int category = 1;
    std::vector<Record> records;
    PathBuffer dataFile;
    bool partial = false;
};

std::vector<std::byte> encodeRecovery(const RecoveryContent& content);
// Nothing unless `file` is a whole data file followed by exactly a trailer.
std::optional<RecoveryContent> decodeRecovery(std::span<const std::byte> file);

}  // namespace rezepta
