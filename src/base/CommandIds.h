#pragma once

// The ids of the main window's controls, of the commands of the accelerator
// table and of the dialogs' controls. Control and command ids go in steps of
// 10 and pair up: a command with a control's id runs that control's handler,
// so that key and button behave alike.

#include "base/Require.h"

namespace rezepta {

// Ids that number things 1 … count in steps of 10 from `first`.
struct IdSeries {
    int first;
    int count;

    // The id of thing n. REQUIRES: 1 <= n <= count.
    constexpr int operator()(int n) const {
        REZEPTA_REQUIRE(n >= 1 && n <= count);
        return first + 10 * (n - 1);
    }
    // The number of the thing whose id is `id`, or 0 when `id` is none of them.
    constexpr int numberOf(int id) const {
        return id >= first && id < first + 10 * count && (id - first) % 10 == 0
                   ? (id - first) / 10 + 1
                   : 0;
    }
};

// The main window's buttons and edit lines.
namespace control {
inline constexpr int kLoad = 100;
inline constexpr int kSave = 110;
inline constexpr int kPrint = 120;
inline constexpr int kManual = 130;
inline constexpr int kInfo = 140;
inline constexpr int kEnd = 150;
inline constexpr int kPreviousRecord = 300;
inline constexpr int kNextRecord = 310;
inline constexpr int kTenBack = 320;
inline constexpr int kTenForward = 330;
inline constexpr int kFirstRecord = 340;
inline constexpr int kLastRecord = 350;
inline constexpr int kNewRecord = 360;
inline constexpr int kDeleteRecord = 370;
inline constexpr int kSearch = 380;
inline constexpr int kSort = 390;
// The edit line of record line n (1 … 10).
inline constexpr IdSeries kEditLine{200, 10};
}  // namespace control

// The commands of the accelerator table "SHORTCUTS" that are not simply the
// id of the button they stand for.
namespace command {
inline constexpr int kUndoLine = 5;
inline constexpr int kFetchPrevious = 6;
inline constexpr int kFetchNext = 7;
inline constexpr int kSwitchSet = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPreviousLine = 14;
inline constexpr int kConfirmAndNew = 15;
inline constexpr int kEscape = 27;
// The system menu's information entry; it has no key.
inline constexpr int kInfoMenu = 50;
// Up and Down move a line; they share the ids of the record buttons, which
// they run at the first and the last line.
inline constexpr int kLineUp = control::kPreviousRecord;
inline constexpr int kLineDown = control::kNextRecord;
// Shift+Up and Shift+Down: the record buttons, whatever line has the focus.
inline constexpr int kPreviousRecord = 305;
inline constexpr int kNextRecord = 315;
inline constexpr int kSelectDirectly = 375;
// Alt+1 … Alt+6: the focus to field f.
inline constexpr IdSeries kFocusField{200, 6};
// F1 … F6: the switch to category n.
inline constexpr IdSeries kSwitchCategory{400, 6};
// Shift+F1 … Shift+F6: the switch to category n, then Load.
inline constexpr IdSeries kLoadCategory{600, 6};
}  // namespace command

// The buttons every dialog has: Enter confirms, Escape cancels.
namespace dialog {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace dialog

namespace exitDialog {
inline constexpr int kSaveSettings = 100;
}  // namespace exitDialog

namespace fileDialog {
inline constexpr int kName = 100;
inline constexpr int kDirectory = 101;
inline constexpr int kFiles = 102;
inline constexpr int kDirectories = 103;
inline constexpr int kSaveIcon = 104;
inline constexpr int kOpenIcon = 105;
}  // namespace fileDialog

namespace searchDialog {
inline constexpr int kText = 500;
inline constexpr int kCaseSensitive = 510;
inline constexpr int kWholeWords = 520;
inline constexpr int kFromStart = 530;
inline constexpr int kFromCurrent = 540;
// The check box of field f.
inline constexpr IdSeries kField{200, 6};
}  // namespace searchDialog

namespace sortDialog {
inline constexpr int kQuicksort = 510;
inline constexpr int kHeapsort = 520;
inline constexpr int kAscending = 530;
inline constexpr int kDescending = 540;
inline constexpr int kCaseSensitive = 550;
inline constexpr int kLanguage = 560;
// The radio button of field f (1 … 4) for sort key k (1 … 4).
constexpr int keyField(int f, int k) {
    return 100 + 10 * f + k;
}
// The "kein Feld" button of sort key k (2 … 4).
constexpr int keyNoField(int k) {
    return 100 + k;
}
}  // namespace sortDialog

namespace printDialog {
inline constexpr int kTitle = 100;
inline constexpr int kLeftMargin = 110;
inline constexpr int kTopMargin = 120;
inline constexpr int kPageLines = 130;
inline constexpr int kBottomMargin = 135;
inline constexpr int kListFormat = 140;
inline constexpr int kFormFormat = 145;
inline constexpr int kLabelFormat = 150;
inline constexpr int kMailMergeFormat = 155;
inline constexpr int kFirstRecord = 160;
inline constexpr int kLastRecord = 170;
inline constexpr int kCopies = 175;
inline constexpr int kPrinter = 180;
inline constexpr int kAsciiFile = 190;
inline constexpr int kAnsiFile = 195;
inline constexpr int kFieldNames = 290;
inline constexpr int kLineNumbers = 300;
inline constexpr int kPageNumbers = 310;
inline constexpr int kSingleSheet = 320;
// The check box of field f.
inline constexpr IdSeries kField{200, 6};
}  // namespace printDialog

}  // namespace rezepta
