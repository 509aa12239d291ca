/*
 * Checks the conversion between an id and its number within a series, in both directions. The rows
 * of the parameter table feed one test body, which turns the id into a number and, for ids that
 * belong to the series, turns the number back into the id. Numbers count from 1 and ids advance by
 * 10, so in kEditLine id 260 is (260 - 200) / 10 + 1 = 7.
 */
#include "base/CommandIds.h"

#include <gtest/gtest.h>

#include <string>

namespace rezepta::test {
namespace {

struct SeriesCase {
    const char* name;
    // The series must be part of the row because two of them share ids: 260 is number 7 of
    // kEditLine but lies past the end of kFocusField.
    IdSeries series;
    int id;
    int number;  // 0: not in the series
};

class IdSeriesTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(IdSeriesTest, NumbersOnlyTheIdsOfTheSeries) {
    const SeriesCase& c = GetParam();
    EXPECT_EQ(c.series.numberOf(c.id), c.number);
    // A row with number 0 has no way back, since 0 stands for no member of the series.
    if (c.number != 0) {
        EXPECT_EQ(c.series(c.number), c.id);
    }
}

// The edges of each series of the main window: a step below the first id,
// the first and the last id, a step past the last, and an id between steps.
INSTANTIATE_TEST_SUITE_P(
    , IdSeriesTest,
    ::testing::Values(SeriesCase{"EditLineBelowFirst", control::kEditLine, 190, 0},
                      SeriesCase{"EditLine1", control::kEditLine, 200, 1},
                      SeriesCase{"EditLine7", control::kEditLine, 260, 7},
                      SeriesCase{"EditLine10", control::kEditLine, 290, 10},
                      SeriesCase{"EditLinePastLast", control::kEditLine, 300, 0},
                      SeriesCase{"EditLineOffStep", control::kEditLine, 205, 0},
                      SeriesCase{"FocusField6", command::kFocusField, 250, 6},
                      SeriesCase{"FocusFieldPastLast", command::kFocusField, 260, 0},
                      SeriesCase{"SwitchCategoryBelowFirst", command::kSwitchCategory, 390, 0},
                      SeriesCase{"SwitchCategory1", command::kSwitchCategory, 400, 1},
                      SeriesCase{"SwitchCategory6", command::kSwitchCategory, 450, 6},
                      SeriesCase{"SwitchCategoryPastLast", command::kSwitchCategory, 460, 0},
                      SeriesCase{"LoadCategory1", command::kLoadCategory, 600, 1},
                      SeriesCase{"LoadCategory6", command::kLoadCategory, 650, 6},
                      SeriesCase{"LoadCategoryOffStep", command::kLoadCategory, 615, 0},
                      SeriesCase{"LoadCategoryPastLast", command::kLoadCategory, 660, 0}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rezepta::test
