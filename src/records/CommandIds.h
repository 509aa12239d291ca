#pragma once

// The ids of the main window's controls, of the commands of the accelerator
// table and of the dialogs' controls. Control and command ids go in steps of
// 10 and pair up: a command with a control's id runs that control's handler,
// so that key and button behave alike.

namespace rezepta {

// The place (1 … count) of `id` in the ids first, first + 10, …, or 0 when
// it is none of them.
constexpr int placeInSeries(int id, int first, int count) {
    return id >= first && id < first + 10 * count && (id - first) % 10 == 0 ? (id - first) / 10 + 1
                                                                            : 0;
}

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
constexpr int editLine(int n) {
    return 190 + 10 * n;
}
// The record line of an edit line's id, or 0 when `id` is no edit line's.
constexpr int lineOfEditLine(int id) {
    return placeInSeries(id, editLine(1), 10);
}
}  // namespace control

// The commands of the accelerator table "SHORTCUTS".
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

inline constexpr int kLoad = control::kLoad;
inline constexpr int kSave = control::kSave;
inline constexpr int kPrint = control::kPrint;
inline constexpr int kManual = control::kManual;
inline constexpr int kInfo = control::kInfo;
inline constexpr int kEnd = control::kEnd;

// Up and Down: a line up or down, a record at the first or last line.
inline constexpr int kLineUp = control::kPreviousRecord;
inline constexpr int kLineDown = control::kNextRecord;
// Shift+Up and Shift+Down: a record back or forward.
inline constexpr int kPreviousRecord = 305;
inline constexpr int kNextRecord = 315;
inline constexpr int kTenBack = control::kTenBack;
inline constexpr int kTenForward = control::kTenForward;
inline constexpr int kFirstRecord = control::kFirstRecord;
inline constexpr int kLastRecord = control::kLastRecord;
inline constexpr int kDeleteRecord = control::kDeleteRecord;
inline constexpr int kSelectDirectly = 375;
inline constexpr int kSearch = control::kSearch;
inline constexpr int kSort = control::kSort;

// Alt+1 … Alt+6: the focus to field f (1 … 6).
constexpr int focusField(int f) {
    return 190 + 10 * f;
}
// F1 … F6: the switch to category n (1 … 6).
constexpr int switchCategory(int n) {
    return 390 + 10 * n;
}
// Shift+F1 … Shift+F6: the switch to category n, then Load.
constexpr int loadCategory(int n) {
    return 590 + 10 * n;
}

// The field of a focus command, the category of a switch or load command,
// or 0 when `id` is none of them.
constexpr int fieldOfFocusCommand(int id) {
    return placeInSeries(id, focusField(1), 6);
}
constexpr int categoryOfSwitchCommand(int id) {
    return placeInSeries(id, switchCategory(1), 6);
}
constexpr int categoryOfLoadCommand(int id) {
    return placeInSeries(id, loadCategory(1), 6);
}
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
// The check box of field f (1 … 6).
constexpr int field(int f) {
    return 190 + 10 * f;
}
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
// The check box of field f (1 … 6).
constexpr int field(int f) {
    return 190 + 10 * f;
}
}  // namespace printDialog

}  // namespace rezepta
