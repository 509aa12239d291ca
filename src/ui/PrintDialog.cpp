/*
 * Runs a modal form laid out by a constant table of controls and moves values between it and the
 * caller's state record. Two lookup tables, textSlots for the edit lines and buttonWords for the
 * check boxes and radio buttons, pair control ids with places in that record. runPrintDialog walks
 * both tables to fill the controls, waits for the user's answer, and walks the same tables again
 * to store the result when the dialog was accepted. Because loading and storing share the tables,
 * a new input needs an entry in kControls and one in the matching table, and then travels both
 * ways.
 */
#include "ui/PrintDialog.h"

#include <QAbstractButton>
#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "base/CommandIds.h"
#include "records/PrintSettings.h"
#include "records/Record.h"
#include "ui/AnsiLineEdit.h"

namespace rezepta {

namespace {

// Each limit serves twice: as the last value of an edit line's entry in kControls, and in the
// assertions below that compare it with the capacity of the matching text in the state.
constexpr int kTitleLimit = 80;
constexpr int kMarginLimit = 2;
constexpr int kPageLinesLimit = 3;
constexpr int kRecordLimit = 4;
constexpr int kCopiesLimit = 2;
// These assertions tie the two sides together at compile time. If the title's capacity in the
// record became 100 while its limit here stayed 80, the build would stop instead of leaving the
// form and the record with different ideas of the longest text.
static_assert(decltype(PrintDialogState::title)::capacity() == kTitleLimit);
static_assert(decltype(PrintDialogState::leftMargin)::capacity() == kMarginLimit);
static_assert(decltype(PrintDialogState::topMargin)::capacity() == kMarginLimit);
static_assert(decltype(PrintDialogState::pageLines)::capacity() == kPageLinesLimit);
static_assert(decltype(PrintDialogState::bottomMargin)::capacity() == kMarginLimit);
static_assert(decltype(PrintDialogState::firstRecord)::capacity() == kRecordLimit);
static_assert(decltype(PrintDialogState::lastRecord)::capacity() == kRecordLimit);
static_assert(decltype(PrintDialogState::copies)::capacity() == kCopiesLimit);

// The labels beside the number fields end two units before their field.
constexpr std::array kControls{
    ControlTemplate{dialog::kOk, ControlKind::DefaultPushButton, "&Drucken", 156, 34, 50, 13},
    ControlTemplate{dialog::kCancel, ControlKind::PushButton, "&Abbrechen", 156, 50, 50, 13},
    ControlTemplate{kNoId, ControlKind::StaticLeft,
                    "&Titelzeile      (#D!  Anzahl der zu druckenden Datens\xE4tze)", 9, 6, 196, 9},
    ControlTemplate{printDialog::kTitle, ControlKind::EditLine, "", 8, 16, 198, 12, 0, kTitleLimit},
    ControlTemplate{kNoId, ControlKind::GroupBox, "&Layout", 8, 33, 58, 75},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "links", 15, 50, 26, 9},
    ControlTemplate{printDialog::kLeftMargin, ControlKind::EditLine, "", 43, 48, 16, 12, 0,
                    kMarginLimit},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "oben", 15, 64, 26, 9},
    ControlTemplate{printDialog::kTopMargin, ControlKind::EditLine, "", 43, 62, 16, 12, 0,
                    kMarginLimit},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "Zeilen", 15, 78, 26, 9},
    ControlTemplate{printDialog::kPageLines, ControlKind::EditLine, "", 43, 76, 16, 12, 0,
                    kPageLinesLimit},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "unten", 15, 92, 26, 9},
    ControlTemplate{printDialog::kBottomMargin, ControlKind::EditLine, "", 43, 90, 16, 12, 0,
                    kMarginLimit},
    ControlTemplate{kNoId, ControlKind::GroupBox, "&Format", 8, 115, 58, 62},
    ControlTemplate{printDialog::kListFormat, ControlKind::RadioButton, "Listendruck", 13, 129, 50,
                    10, kGroupStart},
    ControlTemplate{printDialog::kFormFormat, ControlKind::RadioButton, "Formular", 13, 140, 48,
                    10},
    ControlTemplate{printDialog::kLabelFormat, ControlKind::RadioButton, "Etiketten", 13, 151, 50,
                    10},
    ControlTemplate{printDialog::kMailMergeFormat, ControlKind::RadioButton, "Serienbrief", 13, 162,
                    50, 10},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Dat&ensatz", 75, 33, 52, 60},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "von", 81, 50, 17, 9},
    ControlTemplate{printDialog::kFirstRecord, ControlKind::EditLine, "", 100, 48, 20, 12, 0,
                    kRecordLimit},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "bis", 81, 64, 17, 9},
    ControlTemplate{printDialog::kLastRecord, ControlKind::EditLine, "", 100, 62, 20, 12, 0,
                    kRecordLimit},
    ControlTemplate{kNoId, ControlKind::StaticLeft, "Kopien", 81, 78, 25, 9},
    ControlTemplate{printDialog::kCopies, ControlKind::EditLine, "", 108, 76, 12, 12, 0,
                    kCopiesLimit},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Drucken", 75, 99, 52, 78},
    ControlTemplate{printDialog::kField(1), ControlKind::CheckBox, " Feld #&1", 83, 113, 41, 9},
    ControlTemplate{printDialog::kField(2), ControlKind::CheckBox, " Feld #&2", 83, 123, 41, 9},
    ControlTemplate{printDialog::kField(3), ControlKind::CheckBox, " Feld #&3", 83, 133, 42, 9},
    ControlTemplate{printDialog::kField(4), ControlKind::CheckBox, " Feld #&4", 83, 143, 41, 9},
    ControlTemplate{printDialog::kField(5), ControlKind::CheckBox, " Feld #&5", 83, 153, 41, 9},
    ControlTemplate{printDialog::kField(6), ControlKind::CheckBox, " Feld #&6", 83, 163, 41, 9},
    ControlTemplate{kNoId, ControlKind::GroupBox, "A&usgabe", 136, 68, 70, 46},
    ControlTemplate{printDialog::kPrinter, ControlKind::RadioButton, "Drucker (PRN)", 142, 80, 60,
                    10, kGroupStart},
    ControlTemplate{printDialog::kAsciiFile, ControlKind::RadioButton, "ASCII-Datei", 142, 90, 59,
                    10},
    ControlTemplate{printDialog::kAnsiFile, ControlKind::RadioButton, "ANSI-Datei", 142, 100, 59,
                    10},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Optionen", 136, 120, 70, 57},
    ControlTemplate{printDialog::kFieldNames, ControlKind::CheckBox, "Feld&namen", 141, 133, 62,
                    10},
    ControlTemplate{printDialog::kLineNumbers, ControlKind::CheckBox, "&Zeilennummern", 141, 143,
                    62, 10},
    ControlTemplate{printDialog::kPageNumbers, ControlKind::CheckBox, "&Seitennummern", 141, 153,
                    62, 10},
    ControlTemplate{printDialog::kSingleSheet, ControlKind::CheckBox, "Einzel&blatt", 141, 163, 63,
                    10},
};

// The controls are laid out to fit inside 214 by 185 units: the title's edit line reaches 8 + 198
// = 206 across, and the lowest group boxes end at 115 + 62 = 177 down. When a control is added or
// moved, check it against these two sizes.
constexpr DialogTemplate kPrintDialog{"DRUCK_BOX", "Datens\xE4tze drucken", 51, 20, 214, 185, true,
                                      kControls};

// Each edit line's text slot of the state, by the edit line's id.
template <typename State>
auto textSlots(State& s) {
    using Slot = std::span<std::conditional_t<std::is_const_v<State>, const char, char>>;
    // The spans point into `s`, so the result must not outlive the state. The constness of `State`
    // carries over to the characters, which lets one function serve both reading and writing. The
    // size must match the number of entries: with 9 and eight entries, the last pair would hold id
    // 0 and an empty span, and the loops in runPrintDialog would still look up a control for it.
    return std::array<std::pair<int, Slot>, 8>{{
        {printDialog::kTitle, s.title.bytes},
        {printDialog::kLeftMargin, s.leftMargin.bytes},
        {printDialog::kTopMargin, s.topMargin.bytes},
        {printDialog::kPageLines, s.pageLines.bytes},
        {printDialog::kBottomMargin, s.bottomMargin.bytes},
        {printDialog::kFirstRecord, s.firstRecord.bytes},
        {printDialog::kLastRecord, s.lastRecord.bytes},
        {printDialog::kCopies, s.copies.bytes},
    }};
}

// Each button's word of the state, by the button's id.
template <typename State>
auto buttonWords(State& s) {
    using Word = decltype(&s.format[0]);
    // `Word` takes its constness from the state, so a const state gives pointers that cannot be
    // written through. The size is the sum of the groups, 4 formats + 6 fields + 3 outputs + 4
    // options = 17. A size larger than the list would leave a null pointer at the end, which the
    // loops in runPrintDialog would dereference.
    return std::array<std::pair<int, Word>, 17>{{
        {printDialog::kListFormat, &s.format[0]},
        {printDialog::kFormFormat, &s.format[1]},
        {printDialog::kLabelFormat, &s.format[2]},
        {printDialog::kMailMergeFormat, &s.format[3]},
        {printDialog::kField(1), &s.field[0]},
        {printDialog::kField(2), &s.field[1]},
        {printDialog::kField(3), &s.field[2]},
        {printDialog::kField(4), &s.field[3]},
        {printDialog::kField(5), &s.field[4]},
        {printDialog::kField(6), &s.field[5]},
        {printDialog::kPrinter, &s.output[0]},
        {printDialog::kAsciiFile, &s.output[1]},
        {printDialog::kAnsiFile, &s.output[2]},
        {printDialog::kFieldNames, &s.options[0]},
        {printDialog::kLineNumbers, &s.options[1]},
        {printDialog::kPageNumbers, &s.options[2]},
        {printDialog::kSingleSheet, &s.options[3]},
    }};
}

}  // namespace

// The template is a constant with static storage duration, so the reference stays valid for as
// long as the program runs.
const DialogTemplate& printDialogTemplate() {
    return kPrintDialog;
}

// The controls hold the values while the dialog is open; `state` is read before exec() and written
// after it. The caller therefore never sees a half-edited state.
bool runPrintDialog(QWidget* owner, PrintDialogState& state) {
    TemplateDialog dialog(kPrintDialog, owner);
    // The lambda turns a field number into the id of that field's check box, so the helper can
    // work without knowing this dialog's ids.
    describeFieldButtons(dialog, kFieldCount, [](int f) { return printDialog::kField(f); });
    // std::as_const selects the read-only form of the table, so the compiler rejects a write to
    // the state during the filling pass.
    for (const auto& [id, slot] : textSlots(std::as_const(state))) {
        dialog.control<AnsiLineEdit>(id)->setAnsiText(slotText(slot));
    }
    for (const auto& [id, word] : buttonWords(std::as_const(state))) {
        // Any word other than 0 switches the button on. A word of 5 checks its button here and, if
        // the user leaves it checked, is stored as 1 below.
        dialog.control<QAbstractButton>(id)->setChecked(*word != 0);
    }
    // This return must stay ahead of both storing loops, since it is what keeps the state
    // unchanged after a cancelled dialog.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Here the table is built from the non-const state, so the slots are writable. The texts are
    // taken over without being parsed, so an empty or non-numeric entry in a number field reaches
    // the caller as text.
    for (const auto& [id, slot] : textSlots(state)) {
        setSlotText(slot, dialog.control<AnsiLineEdit>(id)->ansiText());
    }
    // Unchecked buttons are written too, as 0. Otherwise a radio button the user switched away
    // from would keep its old 1 next to the newly chosen one.
    for (const auto& [id, word] : buttonWords(state)) {
        *word = dialog.control<QAbstractButton>(id)->isChecked() ? 1 : 0;
    }
    return true;
}

}  // namespace rezepta
