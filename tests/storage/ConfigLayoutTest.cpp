// The bytes of "Rezepta.ini" and of its settings blocks against images laid
// out by hand. Every field gets a value of its own, distinct in both bytes,
// so that two fields that trade places, or a field in the wrong byte order,
// show as a difference.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "app/DialogCommands.h"
#include "storage/ConfigCodec.h"
#include "storage/ConfigFile.h"
#include "storage/ConfigImage.h"
#include "storage/StorageTestSupport.h"

namespace rezepta::test {
namespace {

// The offsets where two strings first differ, for failure output.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    // Sizes are compared first, so the loop may index both strings with the same `i`.
    if (actual.size() != expected.size()) {
        return "size " + std::to_string(actual.size()) + " instead of " +
               std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return "first difference at offset " + std::to_string(i);
        }
    }
    return "equal";
}

template <std::size_t N>
std::string asString(const std::array<std::byte, N>& bytes) {
    // The explicit length keeps embedded zeros; building from the pointer alone would end at the
    // first one.
    return {reinterpret_cast<const char*>(bytes.data()), N};
}

// `N` cannot be deduced from the string and has to be given by the caller. EXPECT_EQ does not stop
// the function, so the loop checks both lengths: a short string leaves zeros at the end and a long
// one is cut.
template <std::size_t N>
std::array<std::byte, N> asBytes(const std::string& s) {
    std::array<std::byte, N> bytes{};
    EXPECT_EQ(s.size(), N);
    for (std::size_t i = 0; i < N && i < s.size(); ++i) {
        bytes[i] = static_cast<std::byte>(s[i]);
    }
    return bytes;
}

// Pairs settings with their exact bytes. The tests use a pair in both directions, encoding
// `settings` and decoding `bytes`.
template <typename Settings>
struct BlockCase {
    const char* name;
    Settings settings;
    std::string bytes;
};

// Low bytes are odd and high bytes the next even number, so in little-endian order the words from
// offset 56 on read 01, 02, 03 up to 14 hex. Swapped bytes would turn 01 02 into 02 01. Values
// above 1 also show that flags keep their full 16 bits.
SearchSettings distinctSearch() {
    SearchSettings s;
    s.searchText.assign("Zwiebel");
    s.caseSensitive = 0x0201;
    s.wholeWords = 0x0403;
    s.fromStart = 0x0605;
    s.fromCurrent = 0x0807;
    s.searchField = {0x0A09, 0x0C0B, 0x0E0D, 0x100F, 0x1211, 0x1413};
    return s;
}

// The six words and four single-byte keys together give the sixteen bytes 01 to 10 hex without a
// gap.
SortSettings distinctSort() {
    SortSettings s;
    s.useQuicksort = 0x0201;
    s.useHeapsort = 0x0403;
    s.ascending = 0x0605;
    s.descending = 0x0807;
    s.caseSensitive = 0x0A09;
    s.languageOrder = 0x0C0B;
    s.sortKey = {0x0D, 0x0E, 0x0F, 0x10};
    return s;
}

PrintSettings distinctPrint() {
    PrintSettings s;
    s.title.assign("Kochbuch #D!");
    s.leftMargin = 0x11;
    // The four single-byte fields lie between the 81-byte title and the first word at offset 85,
    // so a wrong width here would shift the fields behind them.
    s.topMargin = 0x12;
    s.bottomMargin = 0x13;
    s.copies = 0x14;
    s.pageLines = 0x0201;
    s.firstRecord = 0x0403;
    s.lastRecord = 0x0605;
    s.formatList = 0x0807;
    s.formatForm = 0x0A09;
    s.formatLabels = 0x0C0B;
    s.formatMailMerge = 0x0E0D;
    s.toPrinter = 0x100F;
    s.toAsciiFile = 0x1211;
    s.toAnsiFile = 0x1413;
    s.withFieldNames = 0x1615;
    s.withLineNumbers = 0x1817;
    s.withPageNumbers = 0x1A19;
    s.singleSheet = 0x1C1B;
    s.printField = {0x1E1D, 0x201F, 0x2221, 0x2423, 0x2625, 0x2827};
    return s;
}

// The offsets are written out instead of calling searchBlock, so that helper is not needed to be
// right. Bytes not named are expected to be zero. handLaidFile takes entry 1, so the order of the
// entries matters here and in the next two tables.
const BlockCase<SearchSettings> kSearchCases[] = {
    {"Defaults", SearchSettings{},
     ByteImage(76)
         .u16(60, 1)
         .u16(64, 1)
         .u16(66, 1)
         .u16(68, 1)
         .u16(70, 1)
         .u16(72, 1)
         .u16(74, 1)
         .str()},
    {"DistinctFields", distinctSearch(),
     ByteImage(76)
         .raw(0, "Zwiebel")
         .u16(56, 0x0201)
         .u16(58, 0x0403)
         .u16(60, 0x0605)
         .u16(62, 0x0807)
         .u16(64, 0x0A09)
         .u16(66, 0x0C0B)
         .u16(68, 0x0E0D)
         .u16(70, 0x100F)
         .u16(72, 0x1211)
         .u16(74, 0x1413)
         .str()},
};

// By default quicksort, ascending and language order are 1 and the keys run from 1 to 4; heapsort,
// descending and caseSensitive show only as zeros.
const BlockCase<SortSettings> kSortCases[] = {
    {"Defaults", SortSettings{},
     ByteImage(16).u16(0, 1).u16(4, 1).u16(10, 1).u8(12, 1).u8(13, 2).u8(14, 3).u8(15, 4).str()},
    {"DistinctFields", distinctSort(),
     ByteImage(16)
         .u16(0, 0x0201)
         .u16(2, 0x0403)
         .u16(4, 0x0605)
         .u16(6, 0x0807)
         .u16(8, 0x0A09)
         .u16(10, 0x0C0B)
         .u8(12, 0x0D)
         .u8(13, 0x0E)
         .u8(14, 0x0F)
         .u8(15, 0x10)
         .str()},
};

// Zero defaults such as lastRecord at offset 89 are left out. The last word starts at 123 and
// fills the block to its 125 bytes.
const BlockCase<PrintSettings> kPrintCases[] = {
    {"Defaults", PrintSettings{},
     ByteImage(125)
         .u8(81, 5)
         .u8(82, 1)
         .u8(83, 1)
         .u8(84, 1)
         .u16(85, 64)
         .u16(87, 1)
         .u16(93, 1)
         .u16(99, 1)
         .u16(105, 1)
         .u16(107, 1)
         .u16(109, 1)
         .u16(111, 1)
         .u16(113, 1)
         .u16(115, 1)
         .u16(117, 1)
         .u16(119, 1)
         .u16(121, 1)
         .u16(123, 1)
         .str()},
    {"DistinctFields", distinctPrint(),
     ByteImage(125)
         .raw(0, "Kochbuch #D!")
         .u8(81, 0x11)
         .u8(82, 0x12)
         .u8(83, 0x13)
         .u8(84, 0x14)
         .u16(85, 0x0201)
         .u16(87, 0x0403)
         .u16(89, 0x0605)
         .u16(91, 0x0807)
         .u16(93, 0x0A09)
         .u16(95, 0x0C0B)
         .u16(97, 0x0E0D)
         .u16(99, 0x100F)
         .u16(101, 0x1211)
         .u16(103, 0x1413)
         .u16(105, 0x1615)
         .u16(107, 0x1817)
         .u16(109, 0x1A19)
         .u16(111, 0x1C1B)
         .u16(113, 0x1E1D)
         .u16(115, 0x201F)
         .u16(117, 0x2221)
         .u16(119, 0x2423)
         .u16(121, 0x2625)
         .u16(123, 0x2827)
         .str()},
};

// Encoder and decoder are each held against the fixed bytes. A plain round trip would miss a
// mistake that both make alike, such as two fields swapped in both directions.
TEST(SettingsLayoutTest, SearchSettingsBlock) {
    for (const auto& c : kSearchCases) {
        SCOPED_TRACE(c.name);
        std::array<std::byte, kSearchSettingsSize> out{};
        encodeSearchSettings(c.settings, out);
        EXPECT_EQ(asString(out), c.bytes) << firstDifference(asString(out), c.bytes);
        EXPECT_EQ(decodeSearchSettings(asBytes<kSearchSettingsSize>(c.bytes)), c.settings);
    }
}

TEST(SettingsLayoutTest, SortSettingsBlock) {
    for (const auto& c : kSortCases) {
        // Names the table entry in failure messages, which would otherwise point to the same line
        // for both entries.
        SCOPED_TRACE(c.name);
        std::array<std::byte, kSortSettingsSize> out{};
        encodeSortSettings(c.settings, out);
        EXPECT_EQ(asString(out), c.bytes) << firstDifference(asString(out), c.bytes);
        EXPECT_EQ(decodeSortSettings(asBytes<kSortSettingsSize>(c.bytes)), c.settings);
    }
}

TEST(SettingsLayoutTest, PrintSettingsBlock) {
    for (const auto& c : kPrintCases) {
        SCOPED_TRACE(c.name);
        std::array<std::byte, kPrintSettingsSize> out{};
        encodePrintSettings(c.settings, out);
        EXPECT_EQ(asString(out), c.bytes) << firstDifference(asString(out), c.bytes);
        // The comparison is on whole settings, so a field that the decoder skipped would keep its
        // default and differ from the distinct values.
        EXPECT_EQ(decodePrintSettings(asBytes<kPrintSettingsSize>(c.bytes)), c.settings);
    }
}

// The second assign overwrites only "lang" with "neu" and a NUL, so "e alte Suche" remains behind
// it: 4 + 12 = 16 bytes, then the old terminator as the 17th. The length 16 is passed because the
// literal contains a NUL. The file-name field follows another rule and is written without such
// leftovers.
TEST(SettingsLayoutTest, TextSlotsKeepTheirBytesBehindTheTerminator) {
    SearchSettings search;
    search.searchText.assign("lange alte Suche");
    search.searchText.assign("neu");
    std::array<std::byte, kSearchSettingsSize> out{};
    encodeSearchSettings(search, out);
    EXPECT_EQ(asString(out).substr(0, 17), std::string("neu\0e alte Suche", 16) + '\0');
}

// The whole file, laid out by hand with literal offsets: the header, the
// category, the position, the three blocks, zeros for the reserved bytes and
// the file name.
std::string handLaidFile(const std::string& name) {
    // The parts join without gaps: 21 + 76 = 97, 97 + 16 = 113, 113 + 125 = 238. The eleven
    // reserved bytes follow, then the name at 249 with 80 bytes, ending at 329. `name` must leave
    // room for its NUL, which comes from the zeroed image.
    return ByteImage(329)
        .raw(0, "Rezepta_01.00_INI\x1A")
        .u8(18, 4)
        .u16(19, 200)
        .raw(21, kSearchCases[1].bytes)
        .raw(97, kSortCases[1].bytes)
        .raw(113, kPrintCases[1].bytes)
        .raw(249, name)
        .str();
}

TEST(ConfigLayoutTest, WrittenFileIsLaidOutFieldByField) {
    TestWorkspace t;
    t.store().adoptCategory(4);
    // 200 records are needed before record 200 can be current; the position is then stored as C8
    // 00.
    t.addRecords(200);
    t.store().active().setCurrent(200);
    // Writing needs only the name; the data file itself does not have to exist.
    t.store().rememberFile("/rezepte/salate.rzd");
    t.ws.search = distinctSearch();
    t.ws.sort = distinctSort();
    t.ws.print = distinctPrint();

    writeConfiguration(t.ws);

    const std::string bytes = readFileBytes(t.dir.file("Rezepta.ini"));
    const std::string expected = handLaidFile("/rezepte/salate.rzd");
    EXPECT_EQ(bytes, expected) << firstDifference(bytes, expected);
}

TEST(ConfigLayoutTest, FileLaidOutByHandDecodesFieldByField) {
    std::string bytes = handLaidFile("/rezepte/salate.rzd");
    // Non-zero reserved bytes must not make decoding fail, although the writer puts zeros there.
    bytes.replace(238, 11, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B");
    const std::optional<Configuration> config =
        decodeConfiguration(asBytes<kConfigFileSize>(bytes));

    // Stops the test when nothing was decoded, because the lines below dereference the optional.
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->category, 4);
    EXPECT_EQ(config->position, 200);
    EXPECT_EQ(config->search, distinctSearch());
    EXPECT_EQ(config->sort, distinctSort());
    EXPECT_EQ(config->print, distinctPrint());
    EXPECT_EQ(config->fileName.view(), "/rezepte/salate.rzd");
}

}  // namespace
}  // namespace rezepta::test
