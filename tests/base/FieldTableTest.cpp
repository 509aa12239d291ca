/*
 * Checks a table that maps the members of a struct to offsets and widths in a fixed byte layout.
 * Whether a table covers its layout without faults is decided at compile time, so a wrong verdict
 * stops the build and not a test run. At run time one sample is encoded, compared byte by byte and
 * decoded again.
 */
#include "base/FieldTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rezepta::test {
namespace {

// Has one member of each kind the table handles here: text, one byte, one word, and arrays of
// both. Together they take 4 + 1 + 2 + 4 + 3 = 14 bytes.
struct Sample {
    FixedText<4> text;
    std::uint8_t small = 0;
    std::uint16_t word = 0;
    std::array<std::uint16_t, 2> words{};
    std::array<std::uint8_t, 3> bytes{};
};

constexpr auto kSample = fieldTable<Sample, 14>(
    field(0, 4, &Sample::text), field(4, 1, &Sample::small), field(5, 2, &Sample::word),
    field(7, 4, &Sample::words), field(11, 3, &Sample::bytes));
// Each row begins where the one before it ends, at 4, 5, 7 and 11, and the last ends at 14, the
// size of the layout.
static_assert(kSample.isContiguous());

// Each broken table is refused by the check that guards the real ones.
static_assert(!fieldTable<Sample, 8>(field(0, 4, &Sample::text), field(5, 1, &Sample::small),
                                     field(6, 2, &Sample::word))
                   .isContiguous(),
              "a gap");
static_assert(!fieldTable<Sample, 6>(field(0, 4, &Sample::text), field(3, 1, &Sample::small),
                                     field(4, 2, &Sample::word))
                   .isContiguous(),
              "an overlap");
// Offsets and total do add up to 6 here, so the refusal can come from nothing but the two bytes
// given to a one-byte member.
static_assert(
    !fieldTable<Sample, 6>(field(0, 4, &Sample::text), field(4, 2, &Sample::small)).isContiguous(),
    "a width that is not the member's");
static_assert(!fieldTable<Sample, 9>(field(0, 4, &Sample::text), field(4, 1, &Sample::small),
                                     field(5, 2, &Sample::word))
                   .isContiguous(),
              "rows that end before the layout");

TEST(FieldTableTest, EncodesEveryKindLittleEndianAndDecodesItBack) {
    Sample sample;
    sample.text.assign("abc");
    sample.small = 0x11;
    sample.word = 0x2233;
    sample.words = {0x4455, 0x6677};
    sample.bytes = {0x88, 0x99, 0xAA};
    std::array<std::byte, 14> out{};

    kSample.encode(sample, out);

    const std::string bytes(reinterpret_cast<const char*>(out.data()), out.size());
    // The length is given because the text field is padded with a zero byte, at which a plain
    // literal would end. The word 0x2233 appears as 33 22.
    EXPECT_EQ(bytes, std::string("abc\0\x11\x33\x22\x55\x44\x77\x66\x88\x99\xAA", 14));
    const Sample back = kSample.decode(out);
    EXPECT_EQ(back.text, sample.text);
    EXPECT_EQ(back.small, sample.small);
    EXPECT_EQ(back.word, sample.word);
    EXPECT_EQ(back.words, sample.words);
    EXPECT_EQ(back.bytes, sample.bytes);
}

}  // namespace
}  // namespace rezepta::test
