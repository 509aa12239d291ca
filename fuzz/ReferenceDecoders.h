#pragma once

// Second readers of the two file formats for the fuzz targets' oracles:
// written from the documented layouts alone, byte offsets spelled out, with
// nothing taken from the program's codecs. A target compares what the
// program loaded with what these say the bytes hold.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/PrintSettings.h"
#include "records/SearchSettings.h"
#include "records/SortSettings.h"

namespace rezepta::fuzz {

inline unsigned byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

inline std::uint16_t wordAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(byteAt(bytes, at) | (byteAt(bytes, at + 1) << 8));
}

// What a data file holds: the whole records that are present, up to the
// count.
struct ReferenceDataFile {
    int category = 0;                       // 1 … 6
    std::optional<std::uint16_t> count;     // nothing: the file ends inside the header
    std::vector<std::string_view> records;  // 900 bytes each
};

// Nothing when the first 18 bytes refuse the file.
inline std::optional<ReferenceDataFile> referenceDataFile(std::string_view bytes) {
    if (bytes.size() < 18 || bytes.substr(0, 14) != "Rezepta_01.00_" || byteAt(bytes, 16) != 0x1A ||
        byteAt(bytes, 17) != 6) {
        return std::nullopt;
    }
    constexpr std::array<std::string_view, 6> kCodes{"MT", "AP", "SE", "SD", "KG", "GC"};
    const auto code = std::find(kCodes.begin(), kCodes.end(), bytes.substr(14, 2));
    if (code == kCodes.end()) {
        return std::nullopt;
    }
    ReferenceDataFile file;
    file.category = static_cast<int>(code - kCodes.begin()) + 1;
    if (bytes.size() < 26) {
        return file;
    }
    file.count = wordAt(bytes, 24);
    for (std::size_t i = 0; i < *file.count && 26 + (i + 1) * 900 <= bytes.size(); ++i) {
        file.records.push_back(bytes.substr(26 + i * 900, 900));
    }
    return file;
}

// What a configuration file holds; the settings blocks as their bytes.
struct ReferenceConfig {
    unsigned category = 0;
    std::uint16_t position = 0;
    std::string_view search;    // 76 bytes
    std::string_view sort;      // 16
    std::string_view print;     // 125
    std::string_view fileName;  // up to its NUL, at most 79 characters
};

// Nothing when the header refuses the file or the file ends before byte 329.
inline std::optional<ReferenceConfig> referenceConfig(std::string_view bytes) {
    if (bytes.size() < 329 || bytes.substr(0, 17) != "Rezepta_01.00_INI" ||
        byteAt(bytes, 17) != 0x1A) {
        return std::nullopt;
    }
    ReferenceConfig config;
    config.category = byteAt(bytes, 18);
    config.position = wordAt(bytes, 19);
    config.search = bytes.substr(21, 76);
    config.sort = bytes.substr(97, 16);
    config.print = bytes.substr(113, 125);
    const std::string_view name = bytes.substr(249, 79);
    config.fileName = name.substr(0, std::min(name.find('\0'), name.size()));
    return config;
}

// The settings fields at the offsets of their tables, to compare with the
// program's records member by member.
struct SearchFields {
    std::string_view text;                // the whole 56-byte slot
    std::array<std::uint16_t, 10> words;  // caseSensitive … fromCurrent, fields 1 … 6
};

inline SearchFields searchFields(std::string_view block) {
    SearchFields f{block.substr(0, 56), {}};
    for (std::size_t i = 0; i < 10; ++i) {
        f.words[i] = wordAt(block, 56 + 2 * i);
    }
    return f;
}

struct SortFields {
    std::array<std::uint16_t, 6> words;  // useQuicksort … languageOrder
    std::array<unsigned, 4> keys;
};

inline SortFields sortFields(std::string_view block) {
    SortFields f{};
    for (std::size_t i = 0; i < 6; ++i) {
        f.words[i] = wordAt(block, 2 * i);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        f.keys[k] = byteAt(block, 12 + k);
    }
    return f;
}

struct PrintFields {
    std::string_view title;               // the whole 81-byte slot
    std::array<unsigned, 4> bytes;        // leftMargin, topMargin, bottomMargin, copies
    std::array<std::uint16_t, 20> words;  // pageLines … singleSheet, fields 1 … 6
};

inline PrintFields printFields(std::string_view block) {
    PrintFields f{block.substr(0, 81), {}, {}};
    for (std::size_t i = 0; i < 4; ++i) {
        f.bytes[i] = byteAt(block, 81 + i);
    }
    for (std::size_t i = 0; i < 20; ++i) {
        f.words[i] = wordAt(block, 85 + 2 * i);
    }
    return f;
}

template <std::size_t N>
std::string_view slotOf(const FixedText<N>& text) {
    return {text.bytes.data(), N};
}

// Whether the program's settings records hold what the blocks' bytes say.
inline bool sameSearch(const SearchSettings& s, std::string_view block) {
    const SearchFields f = searchFields(block);
    const auto& d = s.searchField;
    return slotOf(s.searchText) == f.text &&
           f.words == std::array<std::uint16_t, 10>{s.caseSensitive,
                                                    s.wholeWords,
                                                    s.fromStart,
                                                    s.fromCurrent,
                                                    d[0],
                                                    d[1],
                                                    d[2],
                                                    d[3],
                                                    d[4],
                                                    d[5]};
}

inline bool sameSort(const SortSettings& s, std::string_view block) {
    const SortFields f = sortFields(block);
    return f.words == std::array<std::uint16_t, 6>{s.useQuicksort,  s.useHeapsort,
                                                   s.ascending,     s.descending,
                                                   s.caseSensitive, s.languageOrder} &&
           f.keys ==
               std::array<unsigned, 4>{s.sortKey[0], s.sortKey[1], s.sortKey[2], s.sortKey[3]};
}

inline bool samePrint(const PrintSettings& s, std::string_view block) {
    const PrintFields f = printFields(block);
    const auto& p = s.printField;
    return slotOf(s.title) == f.title &&
           f.bytes ==
               std::array<unsigned, 4>{s.leftMargin, s.topMargin, s.bottomMargin, s.copies} &&
           f.words == std::array<std::uint16_t, 20>{s.pageLines,
                                                    s.firstRecord,
                                                    s.lastRecord,
                                                    s.formatList,
                                                    s.formatForm,
                                                    s.formatLabels,
                                                    s.formatMailMerge,
                                                    s.toPrinter,
                                                    s.toAsciiFile,
                                                    s.toAnsiFile,
                                                    s.withFieldNames,
                                                    s.withLineNumbers,
                                                    s.withPageNumbers,
                                                    s.singleSheet,
                                                    p[0],
                                                    p[1],
                                                    p[2],
                                                    p[3],
                                                    p[4],
                                                    p[5]};
}

}  // namespace rezepta::fuzz
