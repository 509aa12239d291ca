/*
 * Checks the data file codec on byte vectors in memory. The tests encode two sample records, then
 * compare the result with a spelled-out header, decode it again, or first damage, cut or extend
 * it. The header takes 26 bytes: 14 of magic, two of category code, a mark, a field count, six
 * widths and a two-byte record count, low byte first. The offsets and lengths used in the tests
 * follow from this layout.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "storage/DataFileCodec.h"

namespace rezepta {
namespace {

// Goes by the string's size, so NUL bytes inside it are kept; the expected header ends in one.
std::vector<std::byte> bytesOf(const std::string& s) {
    std::vector<std::byte> b(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        b[i] = static_cast<std::byte>(s[i]);
    }
    return b;
}

std::vector<Record> twoRecords() {
    std::vector<Record> records(2);
    records[0].setLine(1, "Kartoffelsuppe");
    records[0].bytes[500] = 'x';  // a byte after a line's NUL
    records[1].setLine(10, "Ende");
    return records;
}

TEST(DataFileCodecTest, EncodesTheHeaderFieldByField) {
    const std::vector<std::byte> file = encodeDataFile(3, twoRecords());
    // The last NUL is appended as a char, since a literal used as a C string would end before it.
    const std::string expected =
        std::string("Rezepta_01.00_SE\x1A\x06") + "\x46\x19\x28\x23\x78\x78" + "\x02" + '\0';
    ASSERT_EQ(file.size(), kDataHeaderSize + 2 * kRecordSize);
    EXPECT_EQ(std::vector<std::byte>(file.begin(), file.begin() + kDataHeaderSize),
              bytesOf(expected));
}

TEST(DataFileCodecTest, DecodesWhatItEncodesWithEveryByteOfTheRecords) {
    const std::vector<Record> records = twoRecords();
    const DecodedDataFile decoded = decodeDataFile(encodeDataFile(5, records));
    ASSERT_FALSE(decoded.error);
    ASSERT_TRUE(decoded.content);
    EXPECT_EQ(decoded.content->header.category, 5);
    EXPECT_EQ(decoded.content->header.count, 2);
    EXPECT_EQ(decoded.content->header.widths, kFieldWidths);
    ASSERT_EQ(decoded.content->records.size(), 2u);
    EXPECT_EQ(decoded.content->records[0].bytes, records[0].bytes);
    EXPECT_EQ(decoded.content->records[1].bytes, records[1].bytes);
    EXPECT_EQ(decoded.content->trailingBytes, 0u);
}

struct DamageCase {
    const char* name;
    std::size_t offset;
    char value;
};

// One damaged byte of a valid header each; all of them refuse the file.
TEST(DataFileCodecTest, RefusesAHeaderDamagedAtAnyCheckedOffset) {
    const DamageCase cases[] = {
        {"first magic byte", 0, 'r'},  {"last magic byte", 13, '-'}, {"code", 14, 'X'},
        {"code letter case", 15, 't'}, {"mark", 16, 0x1B},           {"field count", 17, 7},
    };
    // Encodes afresh on each pass, so that a case sees its own damaged byte and not those of the
    // cases before.
    for (const DamageCase& c : cases) {
        std::vector<std::byte> file = encodeDataFile(1, twoRecords());
        file[c.offset] = static_cast<std::byte>(c.value);
        const DecodedDataFile decoded = decodeDataFile(file);
        EXPECT_EQ(decoded.error, DataFileError::NotADataFile) << c.name;
        EXPECT_FALSE(decoded.content) << c.name;
        EXPECT_FALSE(decodeHeaderCategory(file)) << c.name;
    }
}

TEST(DataFileCodecTest, KeepsWidthBytesAsStoredWithoutCheckingThem) {
    std::vector<std::byte> file = encodeDataFile(2, twoRecords());
    // Offset 18 comes right after the field count and holds the first width: 99 replaces 70 and
    // must survive decoding and encoding again.
    file[18] = std::byte{99};
    const DecodedDataFile decoded = decodeDataFile(file);
    ASSERT_FALSE(decoded.error);
    EXPECT_EQ(decoded.content->header.widths[0], 99);
    EXPECT_EQ(decoded.content->header.encode()[18], std::byte{99});
}

TEST(DataFileCodecTest, TellsShortFilesApart) {
    const std::vector<std::byte> full = encodeDataFile(4, twoRecords());
    const auto prefix = [&](std::size_t n) {
        return decodeDataFile(std::span<const std::byte>(full).first(n));
    };
    // 17 bytes stop short of the field count at offset 17, 18 are enough to tell the category, and
    // 25 lack the high byte of the record count.
    EXPECT_EQ(prefix(17).error, DataFileError::NotADataFile);
    EXPECT_EQ(decodeHeaderCategory(std::span<const std::byte>(full).first(18)), 4);
    EXPECT_EQ(prefix(25).error, DataFileError::NoCount);

    // Here an error and content come together: the whole record is kept and the half one is
    // dropped.
    const DecodedDataFile oneAndAHalf = prefix(kDataHeaderSize + kRecordSize + kRecordSize / 2);
    EXPECT_EQ(oneAndAHalf.error, DataFileError::Truncated);
    ASSERT_TRUE(oneAndAHalf.content);
    EXPECT_EQ(oneAndAHalf.content->records.size(), 1u);
}

TEST(DataFileCodecTest, CountsBytesAfterTheLastRecord) {
    std::vector<std::byte> file = encodeDataFile(6, twoRecords());
    // The count in the header, not the file's length, decides how many records there are, so the
    // extra bytes are counted instead of refused.
    file.resize(file.size() + 7, std::byte{'z'});
    const DecodedDataFile decoded = decodeDataFile(file);
    ASSERT_FALSE(decoded.error);
    EXPECT_EQ(decoded.content->records.size(), 2u);
    EXPECT_EQ(decoded.content->trailingBytes, 7u);
}

}  // namespace
}  // namespace rezepta
