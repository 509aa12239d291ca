/*
 * Checks how input to the main window turns into actions: clicks by their coordinates, keys and
 * menus by command numbers, buttons and edit lines by control numbers. The commands work on the
 * workspace, while opening the manual and quitting go to a window interface that merely counts
 * here. Dialogs and message boxes are answered by script, so an answer has to be registered before
 * the command that asks for it. The results are read from the store, the display and the
 * configuration file.
 */
#include "app/MainCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "storage/ConfigFile.h"
#include "support/TestWorkspace.h"

namespace rezepta::test {
namespace {

// Nothing is closed on quit(), so a test can still look at the store afterwards.
class RecordingWindow : public WindowActions {
public:
    void openManual() override { ++manualOpened; }
    void quit() override { ++quitted; }
    int manualOpened = 0;
    int quitted = 0;
};

class MainCommandsTest : public testing::Test {
protected:
    MainCommandsTest() : commands(t.ws, window) {}

    // The workspace and the window come before commands, which is constructed from both.
    TestWorkspace t;
    RecordingWindow window;
    MainCommands commands;
};

// A category of 0 means that the point lies on no picture.
struct HitCase {
    int x, y;
    int category;
};

class CategoryHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(CategoryHitTest, FindsThePictureUnderThePoint) {
    EXPECT_EQ(MainCommands::categoryAt(GetParam().x, GetParam().y), GetParam().category)
        << "at " << GetParam().x << "," << GetParam().y;
}

// The points sit on both sides of the edges, which belong to the picture. The first one spans x 12
// to 104 and y 10 to 69, then a gap runs from 105 to 115, and the next starts at 116. That makes a
// step of 104, so the sixth spans 532 to 624, which fits the points at 535, 624 and 625.
INSTANTIATE_TEST_SUITE_P(Strip, CategoryHitTest,
                         testing::Values(HitCase{12, 10, 1}, HitCase{104, 69, 1},
                                         HitCase{105, 40, 0}, HitCase{110, 40, 0},
                                         HitCase{115, 40, 0}, HitCase{116, 40, 2},
                                         HitCase{535, 40, 6}, HitCase{624, 40, 6},
                                         HitCase{625, 40, 0}, HitCase{630, 40, 0},
                                         HitCase{50, 9, 0}, HitCase{50, 70, 0},
                                         HitCase{11, 40, 0}));

struct SetBoxCase {
    int x, y;
    bool inside;
};

class SetBoxHitTest : public testing::TestWithParam<SetBoxCase> {};

TEST_P(SetBoxHitTest, FramesTheSetBox) {
    EXPECT_EQ(MainCommands::inSetBox(GetParam().x, GetParam().y), GetParam().inside);
}

// The box runs from 12,86 to 144,129 with its edges included; each outside point misses it by one
// pixel on one side.
INSTANTIATE_TEST_SUITE_P(Box, SetBoxHitTest,
                         testing::Values(SetBoxCase{12, 86, true}, SetBoxCase{144, 129, true},
                                         SetBoxCase{145, 100, false}, SetBoxCase{100, 130, false},
                                         SetBoxCase{11, 100, false}, SetBoxCase{100, 85, false}));

TEST_F(MainCommandsTest, ClickOnTheSetBoxSwitchesTheSet) {
    t.addRecords(3);
    t.store().addToSelection(2);
    commands.click(12, 86);
    EXPECT_TRUE(t.store().selectionActive());
    // One pixel to the right of the box. If this counted as a hit, the set would switch back.
    commands.click(145, 100);
    EXPECT_TRUE(t.store().selectionActive());
}

TEST_F(MainCommandsTest, ClickOnACategoryForgetsTheFileName) {
    t.store().rememberFile("/tmp/menues.rzm");
    commands.click(116, 40);
    EXPECT_EQ(t.store().currentCategory(), 2);
    EXPECT_TRUE(t.store().fileName().empty());
}

// The key command 420 selects category 3 but keeps the file name, unlike a click on a picture.
TEST_F(MainCommandsTest, FunctionKeySwitchKeepsTheFileName) {
    t.store().rememberFile("/tmp/menues.rzm");
    EXPECT_TRUE(commands.runCommand(420));
    EXPECT_EQ(t.store().currentCategory(), 3);
    EXPECT_EQ(t.store().fileName().view(), "/tmp/menues.rzm");
}

TEST_F(MainCommandsTest, ShiftFunctionKeyLoadsWithTheCategorysMask) {
    // No value stands for a cancelled file dialog. The category has changed all the same, and the
    // mask offered is that of the new category.
    t.dialogs.answerFile(FileDialogForm::Open, std::nullopt);
    EXPECT_TRUE(commands.runCommand(620));
    EXPECT_EQ(t.store().currentCategory(), 3);
    ASSERT_EQ(t.dialogs.fileMasks().size(), 1u);
    EXPECT_EQ(t.dialogs.fileMasks()[0], "*.rzs");
    EXPECT_FALSE(t.store().suffixPreselected());
}

TEST_F(MainCommandsTest, DoubleClickLoadsWithoutSwitching) {
    t.addRecords(2);
    t.store().markModified();
    t.dialogs.answerFile(FileDialogForm::Open, std::nullopt);
    commands.doubleClick(540, 40);
    EXPECT_EQ(t.store().currentCategory(), 6);
    EXPECT_EQ(t.dialogs.fileMasks().at(0), "*.rzg");
    // The dialog was cancelled, so the two records are still there.
    EXPECT_EQ(t.store().wholeSet().count(), 2);
}

struct FocusCase {
    int command;
    int line;
};

class FocusCommandTest : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusCommandTest, GoesToTheFirstLineOfTheField) {
    TestWorkspace t;
    RecordingWindow window;
    MainCommands commands(t.ws, window);
    EXPECT_TRUE(commands.runCommand(GetParam().command));
    // With no records the command still counts as handled, but there is no line to go to.
    EXPECT_EQ(t.display.focus, 0) << "empty set";
    t.addRecords(1);
    EXPECT_TRUE(commands.runCommand(GetParam().command));
    EXPECT_EQ(t.display.focus, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(AltDigits, FocusCommandTest,
                         testing::Values(FocusCase{200, 1}, FocusCase{210, 2}, FocusCase{220, 3},
                                         FocusCase{230, 4}, FocusCase{240, 5}, FocusCase{250, 7}));

TEST_F(MainCommandsTest, EditLineGuardSendsTheFocusAwayWhileTheSetIsEmpty) {
    for (int id = 200; id <= 290; id += 10) {
        t.display.focusLine((id - 190) / 10);
        EXPECT_TRUE(commands.runControl(id));
        EXPECT_EQ(t.display.focus, 0) << "control " << id;
    }
    t.addRecords(1);
    t.display.focusLine(2);
    commands.runControl(210);
    EXPECT_EQ(t.display.focus, 2);
}

// Without a record there is nothing the text could belong to, so the line is emptied. Once a
// record exists, the same notification leaves the typing alone.
TEST_F(MainCommandsTest, EditLineGuardEmptiesALineThatGotTextWithoutRecords) {
    t.display.type(6, "eingef\xFCgt");
    commands.editLineNotified(6);
    EXPECT_EQ(t.display.lineText(6), "");
    t.addRecords(1);
    t.store().showCurrentRecord();
    t.display.type(6, "getippt");
    commands.editLineNotified(6);
    EXPECT_EQ(t.display.lineText(6), "getippt");
}

TEST_F(MainCommandsTest, KeyCommandsForwardToTheirButtons) {
    t.addRecords(30);
    t.store().active().setCurrent(15);
    // Each step starts where the one before ended, so the order matters: 15, 14, 15, then ten back
    // to 5, ten forward to 15, and on to the first and the last of 30.
    const std::vector<std::pair<int, std::uint16_t>> steps{{305, 14}, {315, 15}, {320, 5},
                                                           {330, 15}, {340, 1},  {350, 30}};
    for (const auto& [command, position] : steps) {
        EXPECT_TRUE(commands.runCommand(command));
        EXPECT_EQ(t.store().wholeSet().current(), position) << "command " << command;
    }
}

TEST_F(MainCommandsTest, EscapeDiscardsTheTyping) {
    t.addRecords(3);
    t.store().showCurrentRecord();
    const std::string shown = t.display.lineText(1);
    t.display.focusLine(1);
    t.display.type(1, "getippt");
    EXPECT_TRUE(commands.runCommand(27));
    EXPECT_EQ(t.display.lineText(1), shown);
    EXPECT_EQ(t.display.focus, 0);
    EXPECT_FALSE(t.store().modified());
}

TEST_F(MainCommandsTest, UnknownCommandsAreNotHandled) {
    // Some of these lie close to handled numbers, such as 301 near 305, so a loose range check
    // would be noticed.
    for (int id : {0, 1, 8, 16, 301, 460, 660, 999}) {
        EXPECT_FALSE(commands.runCommand(id)) << id;
    }
}

TEST_F(MainCommandsTest, InfoBoxByButtonKeyAndSystemMenu) {
    commands.runControl(140);
    commands.runCommand(140);
    commands.runCommand(50);
    EXPECT_EQ(t.dialogs.infoBoxes(), 3);
}

TEST_F(MainCommandsTest, SearchAndSortButtonsOpenTheirDialogs) {
    t.addRecords(3);
    int searches = 0;
    int sorts = 0;
    t.dialogs.answerSearch([&](SearchSettings&) {
        ++searches;
        // Returning false cancels the dialog; the counters alone show that each button opened its
        // own.
        return false;
    });
    t.dialogs.answerSort([&](SortDialogState&) {
        ++sorts;
        return false;
    });
    commands.runControl(380);
    commands.runControl(390);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(sorts, 1);
}

TEST_F(MainCommandsTest, ManualByButtonAndKey) {
    commands.runControl(130);
    commands.runCommand(130);
    EXPECT_EQ(window.manualOpened, 2);
}

TEST_F(MainCommandsTest, WeiterKeepsEverything) {
    t.addRecords(2);
    // A false answer declines the exit, so neither the records nor the window are touched.
    t.dialogs.answerExit([](std::uint16_t&) { return false; });
    commands.runControl(150);
    EXPECT_EQ(window.quitted, 0);
    EXPECT_EQ(t.store().wholeSet().count(), 2);
}

TEST_F(MainCommandsTest, BeendenWithoutSettingsLeavesTheConfigurationAlone) {
    t.addRecords(2);
    t.dialogs.answerExit([](std::uint16_t& save) {
        // The choice to save the settings arrives switched off and is left so, hence no
        // configuration file below. The records are unmodified, so no save question is scripted.
        EXPECT_EQ(save, 0);
        return true;
    });
    commands.runControl(150);
    EXPECT_EQ(window.quitted, 1);
    EXPECT_TRUE(t.store().wholeSet().empty());
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("Rezepta.ini")));
}

TEST_F(MainCommandsTest, SettingsAreWrittenBeforeTheDataQuestionEvenWhenItIsCancelled) {
    t.addRecords(2);
    t.store().markModified();
    t.dialogs.answerExit([](std::uint16_t& save) {
        save = 1;
        return true;
    });
    t.platform.expectMessage(
        "Soll der aktuelle Datenbestand in der\rGesamtmenge zuvor abgespeichert werden?",
        "..gesamten Datenbestand l\xF6schen..", kStopYesNoCancel, MessageResult::Cancel);
    // The settings are written as soon as the exit dialog is accepted. Cancelling the question
    // about the data afterwards stops the exit but does not take the file back.
    EXPECT_FALSE(commands.exitCheck());
    EXPECT_EQ(readFileBytes(t.dir.file("Rezepta.ini")).size(), kConfigFileSize);
    EXPECT_EQ(t.store().wholeSet().count(), 2);
    EXPECT_TRUE(t.store().modified());
}

// "Ja" at the exit's save question, then the file dialog cancelled: the
// program stays, with its records still marked as changed.
TEST_F(MainCommandsTest, AnExitWhoseSaveWasCancelledIsAbandoned) {
    t.addRecords(2);
    t.store().markModified();
    // Three answers follow one another here: the exit is accepted, the save question gets a yes,
    // and the file dialog it opens is cancelled.
    t.dialogs.answerExit([](std::uint16_t&) { return true; });
    t.platform.expectMessage(
        "Soll der aktuelle Datenbestand in der\rGesamtmenge zuvor abgespeichert werden?",
        "..gesamten Datenbestand l\xF6schen..", kStopYesNoCancel, MessageResult::Yes);
    t.dialogs.answerFile(FileDialogForm::Save, std::nullopt);

    commands.runControl(150);

    EXPECT_EQ(window.quitted, 0);
    EXPECT_EQ(t.store().wholeSet().count(), 2);
    EXPECT_TRUE(t.store().modified());
}

}  // namespace
}  // namespace rezepta::test
