/*
 * Checks how the lister of the manual turns commands into a top row, a decision to draw and a
 * caption with a percentage. applyCommand takes a step and tells whether the command was a scroll
 * command; prepareDraw then clamps the top row, tells whether the page must be drawn and records
 * it as drawn. The tests call the two in that order and read the rows and the caption afterwards.
 */
#include "manual/ManualScroll.h"

#include <gtest/gtest.h>

#include <string>

namespace rezepta::test {
namespace {

// A lister that has drawn its page at `top`, reached with the lister's own
// commands as a user would.
ManualScroll drawnAt(int top) {
    ManualScroll scroll;
    // The forced drawing records row 0 as drawn, so drawnAt(0) also gives a lister with nothing
    // left to draw.
    scroll.prepareDraw(true);
    for (int i = 0; i < top; ++i) {
        scroll.applyCommand(310);
        scroll.prepareDraw(false);
    }
    return scroll;
}

std::string captionFor(int percent) {
    return "ANLEITUNG  zu Rezepta v1.2   -   ( " + std::to_string(percent) + " % )";
}

// One command given on a drawn page. 300 and 310 move one row up and down, 320 and 330 move 26
// rows, and 340 and 350 go to the start and to the last top row, 147.
struct ScrollCase {
    const char* name;
    int from;
    int command;
    int top;      // after the command and the drawing
    bool drawn;   // whether the page is drawn again
    // The values follow top * 100 / 147, rounded down: 26 gives 17, 121 gives 82 and 146 gives 99,
    // so 100 appears only at the end.
    int percent;  // in the caption
};

class ScrollCommandTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollCommandTest, MovesClampsAndDrawsOnlyOnChange) {
    const ScrollCase& c = GetParam();
    ManualScroll scroll = drawnAt(c.from);
    ASSERT_EQ(scroll.topRow(), c.from);

    EXPECT_TRUE(scroll.applyCommand(c.command));
    EXPECT_EQ(scroll.prepareDraw(false), c.drawn);
    EXPECT_EQ(scroll.topRow(), c.top);
    EXPECT_EQ(scroll.lastDrawnTopRow(), c.top);
    EXPECT_EQ(scroll.caption(), captionFor(c.percent));
}

INSTANTIATE_TEST_SUITE_P(
    Lister, ScrollCommandTest,
    testing::Values(ScrollCase{"DownAtTheEnd", 147, 310, 147, false, 100},
                    ScrollCase{"UpAtTheStart", 0, 300, 0, false, 0},
                    ScrollCase{"DownOneRow", 0, 310, 1, true, 0},
                    ScrollCase{"UpFromTheEnd", 147, 300, 146, true, 99},
                    ScrollCase{"PageDownFromTheStart", 0, 330, 26, true, 17},
                    ScrollCase{"PageDownClampedAtTheEnd", 140, 330, 147, true, 100},
                    ScrollCase{"PageDownAtTheEnd", 147, 330, 147, false, 100},
                    ScrollCase{"PageUpFromTheEnd", 147, 320, 121, true, 82},
                    ScrollCase{"PageUpClampedAtTheStart", 20, 320, 0, true, 0},
                    ScrollCase{"PageUpAtTheStart", 0, 320, 0, false, 0},
                    ScrollCase{"EndFromTheStart", 0, 350, 147, true, 100},
                    ScrollCase{"EndAtTheEnd", 147, 350, 147, false, 100},
                    ScrollCase{"HomeFromTheMiddle", 100, 340, 0, true, 0},
                    ScrollCase{"HomeAtTheStart", 0, 340, 0, false, 0}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

TEST(ManualScrollTest, FirstDrawingShowsTheFirstPageWithZeroPercent) {
    ManualScroll scroll;
    // -1 is no row of the manual, so even an unforced first call finds a change and draws.
    EXPECT_EQ(scroll.lastDrawnTopRow(), -1);
    EXPECT_TRUE(scroll.prepareDraw(false));
    EXPECT_EQ(scroll.topRow(), 0);
    EXPECT_EQ(scroll.caption(), captionFor(0));
}

TEST(ManualScrollTest, ForcedDrawingDrawsTheUnchangedPage) {
    ManualScroll scroll = drawnAt(5);
    EXPECT_FALSE(scroll.prepareDraw(false));
    EXPECT_TRUE(scroll.prepareDraw(true));
    EXPECT_EQ(scroll.topRow(), 5);
}

// Steps beyond an end never accumulate: each drawing clamps, so one step
// back from the end moves at once.
TEST(ManualScrollTest, StepsBeyondTheEndDoNotAccumulate) {
    ManualScroll scroll = drawnAt(147);
    // Without the clamp five pages would leave the top at 147 + 5 * 26 = 277, and one step up
    // would still show the end.
    for (int i = 0; i < 5; ++i) {
        scroll.applyCommand(330);
        EXPECT_FALSE(scroll.prepareDraw(false));
    }
    scroll.applyCommand(300);
    EXPECT_TRUE(scroll.prepareDraw(false));
    EXPECT_EQ(scroll.topRow(), 146);
}

TEST(ManualScrollTest, OtherCommandsAreNotScrollCommands) {
    ManualScroll scroll = drawnAt(3);
    // 305 and 315 lie between two scroll commands and 360 lies just beyond the last, so accepting
    // a whole range of numbers would fail here.
    for (int command : {0, 9, 27, 130, 305, 315, 360, 400}) {
        EXPECT_FALSE(scroll.applyCommand(command)) << command;
        EXPECT_FALSE(scroll.prepareDraw(false)) << command;
        EXPECT_EQ(scroll.topRow(), 3) << command;
    }
}

}  // namespace
}  // namespace rezepta::test
