/*
 * Pins how the text of a dialog's number field becomes a 16-bit value. One parameterised test
 * compares the result of parseDialogNumber with an expected number, and the tables feed it grouped
 * by rule: what counts as a number, how sign, fraction and exponent are treated, and what becomes
 * of values that do not fit. Text that is not one number gives 0, the same result as a typed "0".
 */
#include "print/DialogNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace rezepta::test {
namespace {

struct NumberCase {
    std::string text;
    std::uint16_t value;
};

// gtest prints a failing case through this; the quotes make leading and trailing blanks visible.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseDialogNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseDialogNumberTest, GivesTheCutValue) {
    EXPECT_EQ(parseDialogNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(PlainNumbers, ParseDialogNumberTest,
                         testing::Values(NumberCase{"12", 12}, NumberCase{"0", 0},
                                         NumberCase{"   12", 12}, NumberCase{"+4", 4},
                                         NumberCase{"000000000000000000000042", 42},
                                         NumberCase{"65535", 65535}));

// The sign is accepted but has no effect on the result, so "-7.9" is cut to 7 just like "7.9".
INSTANTIATE_TEST_SUITE_P(SignDropped, ParseDialogNumberTest,
                         testing::Values(NumberCase{"-3", 3}, NumberCase{"-0", 0},
                                         NumberCase{"-7.9", 7}, NumberCase{" -64", 64}));

// The exponent applies before the fraction is cut: "25e-1" is 2.5 and gives 2, while cutting
// ".9e1" first would give 0 instead of 9.
INSTANTIATE_TEST_SUITE_P(FractionsAndExponents, ParseDialogNumberTest,
                         testing::Values(NumberCase{"7.9", 7}, NumberCase{"7.", 7},
                                         NumberCase{".9", 0}, NumberCase{".9e1", 9},
                                         NumberCase{"1e2", 100}, NumberCase{"1E2", 100},
                                         NumberCase{"1e+2", 100}, NumberCase{"5e-1", 0},
                                         NumberCase{"25e-1", 2}, NumberCase{"1.5e1", 15},
                                         NumberCase{"0.00000000000000000000000001e27", 10},
                                         NumberCase{"123456e-3", 123}));

// The whole text has to be one number. Blanks may lead, but a trailing blank, a leading tab or a
// blank after the sign makes the result 0.
INSTANTIATE_TEST_SUITE_P(
    NotOneNumber, ParseDialogNumberTest,
    testing::Values(NumberCase{"", 0}, NumberCase{"   ", 0}, NumberCase{"12 ", 0},
                    NumberCase{"3a", 0}, NumberCase{"a3", 0}, NumberCase{"1 2", 0},
                    NumberCase{"- 3", 0}, NumberCase{"++1", 0}, NumberCase{"-", 0},
                    NumberCase{".", 0}, NumberCase{"1.2.3", 0}, NumberCase{"e2", 0},
                    NumberCase{"1e", 0}, NumberCase{"1e+", 0}, NumberCase{"1e2.5", 0},
                    NumberCase{"0x10", 0}, NumberCase{"\t5", 0}));

// Up to 2147483647 the low sixteen bits remain: 70000 - 65536 = 4464. The sign goes before the
// bits are taken, since those of -2147483647 itself would be 1, not 65535. A fraction does not
// push a value over the limit.
INSTANTIATE_TEST_SUITE_P(LowSixteenBitsBelowTheLimit, ParseDialogNumberTest,
                         testing::Values(NumberCase{"65536", 0}, NumberCase{"70000", 4464},
                                         NumberCase{"2147483647", 65535},
                                         NumberCase{"2147483647.999", 65535},
                                         NumberCase{"21474836479e-1", 65535},
                                         NumberCase{"1e9", 51712},
                                         NumberCase{"-2147483647", 65535}));

// From 2147483648 on the result is 0 and no longer the low bits, which for 1e10 would be 58368.
// The exponents with 26 digits fit no 64-bit integer and still have to end at 0, in both
// directions.
INSTANTIATE_TEST_SUITE_P(TooLargeGivesZero, ParseDialogNumberTest,
                         testing::Values(NumberCase{"2147483648", 0}, NumberCase{"-2147483648", 0},
                                         NumberCase{"214748364.8e1", 0},
                                         NumberCase{"99999999999999999999", 0},
                                         NumberCase{"1e10", 0}, NumberCase{"1e999999", 0},
                                         NumberCase{"1e99999999999999999999999999", 0},
                                         NumberCase{"1e-999999", 0},
                                         NumberCase{"1e-99999999999999999999999999", 0}));

}  // namespace
}  // namespace rezepta::test
