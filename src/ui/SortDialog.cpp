/*
 * Lays out the sort dialog as a constant table of controls, runs it modally and carries its button
 * states to and from a SortDialogState. One list, kStateButtons, ties the two together: position i
 * in it names the button whose word is at index i of the state, both when the dialog is filled and
 * when it is read back. The ids of the key grid encode row and column, and the accessible names
 * are worked out from them. A run builds the dialog, names the grid buttons, sets the checks,
 * waits for the user and writes the state back after an accept.
 */
#include "ui/SortDialog.h"

#include <QAbstractButton>
#include <array>
#include <cstddef>

#include "base/CommandIds.h"
#include "records/SortSettings.h"
#include "ui/AnsiText.h"

namespace rezepta {

namespace {

// The label has an id, unlike the group boxes, because spokenTextOf looks it up to name the "kein
// Feld" row. The row has no button with text of its own, since key 1 offers no such choice.
constexpr int kNoFieldLabel = 562;

// The grid: the button of field f for sort key k has the id 100 + 10 f + k,
// the "kein Feld" button of key k the id 100 + k. Each column begins a radio
// group of its own.
constexpr std::array kControls{
    ControlTemplate{dialog::kOk, ControlKind::DefaultPushButton, "&Sortieren", 112, 9, 48, 13},
    ControlTemplate{dialog::kCancel, ControlKind::PushButton, "&Abbrechen", 112, 25, 48, 13},
    ControlTemplate{sortDialog::kQuicksort, ControlKind::RadioButton, "&Quicksort", 110, 59, 45, 10,
                    kGroupStart},
    ControlTemplate{sortDialog::kHeapsort, ControlKind::RadioButton, "&Heapsort", 110, 70, 45, 9},
    ControlTemplate{sortDialog::kAscending, ControlKind::RadioButton, "au&fsteigend", 107, 103, 48,
                    10, kGroupStart},
    ControlTemplate{sortDialog::kDescending, ControlKind::RadioButton, "a&bsteigend", 107, 113, 49,
                    10},
    ControlTemplate{sortDialog::kCaseSensitive, ControlKind::CheckBox, "&Gro\xDF-/Kleinschreibung",
                    11, 8, 83, 13},
    ControlTemplate{sortDialog::kLanguage, ControlKind::CheckBox, "&lexikografisch (Sprache)", 11,
                    23, 91, 12},
    ControlTemplate{sortDialog::keyField(1, 1), ControlKind::RadioButton, "Feld #&1", 14, 73, 42, 9,
                    kGroupStart | kTextLeft},
    ControlTemplate{sortDialog::keyField(2, 1), ControlKind::RadioButton, "Feld #&2", 14, 83, 42, 9,
                    kTextLeft},
    ControlTemplate{sortDialog::keyField(3, 1), ControlKind::RadioButton, "Feld #&3", 14, 93, 42, 9,
                    kTextLeft},
    ControlTemplate{sortDialog::keyField(4, 1), ControlKind::RadioButton, "Feld #&4", 14, 103, 42,
                    9, kTextLeft},
    ControlTemplate{kNoFieldLabel, ControlKind::StaticLeft, "kein Feld", 14, 114, 30, 9},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Methode", 102, 45, 57, 39},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Richtung", 102, 89, 57, 39},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Kriterium", 8, 45, 85, 83},
    ControlTemplate{sortDialog::keyField(1, 2), ControlKind::RadioButton, "", 59, 73, 9, 9,
                    kGroupStart},
    ControlTemplate{sortDialog::keyField(2, 2), ControlKind::RadioButton, "", 59, 83, 9, 9},
    ControlTemplate{sortDialog::keyField(3, 2), ControlKind::RadioButton, "", 59, 93, 9, 9},
    ControlTemplate{sortDialog::keyField(4, 2), ControlKind::RadioButton, "", 59, 103, 9, 9},
    ControlTemplate{sortDialog::keyNoField(2), ControlKind::RadioButton, "", 59, 113, 9, 9},
    ControlTemplate{sortDialog::keyField(1, 3), ControlKind::RadioButton, "", 69, 73, 9, 9,
                    kGroupStart},
    ControlTemplate{sortDialog::keyField(2, 3), ControlKind::RadioButton, "", 69, 83, 9, 9},
    ControlTemplate{sortDialog::keyField(3, 3), ControlKind::RadioButton, "", 69, 93, 9, 9},
    ControlTemplate{sortDialog::keyField(4, 3), ControlKind::RadioButton, "", 69, 103, 9, 9},
    ControlTemplate{sortDialog::keyNoField(3), ControlKind::RadioButton, "", 69, 113, 9, 9},
    ControlTemplate{sortDialog::keyField(1, 4), ControlKind::RadioButton, "", 79, 73, 9, 9,
                    kGroupStart},
    ControlTemplate{sortDialog::keyField(2, 4), ControlKind::RadioButton, "", 79, 83, 9, 9},
    ControlTemplate{sortDialog::keyField(3, 4), ControlKind::RadioButton, "", 79, 93, 9, 9},
    ControlTemplate{sortDialog::keyField(4, 4), ControlKind::RadioButton, "", 79, 103, 9, 9},
    ControlTemplate{sortDialog::keyNoField(4), ControlKind::RadioButton, "", 79, 113, 9, 9},
    ControlTemplate{563, ControlKind::StaticLeft, "1.  2.  3.  4.", 50, 59, 37, 8},
};

// The template refers to kControls, so both have to live as long as any use of the template; as
// namespace constants they do.
constexpr DialogTemplate kSortDialog{"Sort_Box", "Datens\xE4tze sortieren", 77, 47, 168, 136, true,
                                     kControls};

// The button of each word of SortDialogState, in the state's order.
constexpr std::array kStateButtons{
    // method, direction, comparison
    sortDialog::kQuicksort,
    sortDialog::kHeapsort,
    sortDialog::kAscending,
    sortDialog::kDescending,
    sortDialog::kCaseSensitive,
    sortDialog::kLanguage,
    // sort key 1
    sortDialog::keyField(1, 1),
    sortDialog::keyField(2, 1),
    sortDialog::keyField(3, 1),
    sortDialog::keyField(4, 1),
    // sort key 2
    sortDialog::keyField(1, 2),
    sortDialog::keyField(2, 2),
    sortDialog::keyField(3, 2),
    sortDialog::keyField(4, 2),
    sortDialog::keyNoField(2),
    // sort key 3
    sortDialog::keyField(1, 3),
    sortDialog::keyField(2, 3),
    sortDialog::keyField(3, 3),
    sortDialog::keyField(4, 3),
    sortDialog::keyNoField(3),
    // sort key 4
    sortDialog::keyField(1, 4),
    sortDialog::keyField(2, 4),
    sortDialog::keyField(3, 4),
    sortDialog::keyField(4, 4),
    sortDialog::keyNoField(4),
};
// The loops in runSortDialog index both arrays with the same i. A button added to the list without
// a matching word in the state stops the build here instead of reading past the end.
static_assert(kStateButtons.size() == std::tuple_size_v<decltype(SortDialogState::buttons)>);

// The text of the table's control `id`, as a screen reader speaks it.
QString spokenTextOf(int id) {
    // A plain search in table order: the first control with the id decides. The table has a few
    // dozen entries and is searched once per named button, so no index is kept.
    for (const ControlTemplate& c : kControls) {
        if (c.id == id) {
            return spokenText(c.text);
        }
    }
    // An id that is not in the table gives a null string, and the button's name would then start
    // with the comma.
    return {};
}

// The buttons of sort keys 2 to 4 show no text: each is named for screen
// readers by its row's field button (or the "kein Feld" label) and its key.
void nameKeyChoices(TemplateDialog& dialog) {
    for (const int id : kStateButtons) {
        // The id is split back into its parts. For 132 the key is 132 % 10 = 2 and the field (132
        // - 100) / 10 = 3; for 102 the key is 2 and the field 0, which stands for "kein Feld".
        const int key = id % 10;
        const int field = (id - 100) / 10;
        // Ids outside 100 to 199 are not part of the grid, and the buttons of key 1 already show
        // their text, so neither gets a name here.
        if (id < 100 || id >= 200 || key == 1) {
            continue;
        }
        // The row's text comes from the key 1 button of the same field: for id 132 that is
        // keyField(3, 1), "Feld #&3". Field 0 has no key 1 button, so the static label serves
        // instead.
        const QString row =
            spokenTextOf(field == 0 ? kNoFieldLabel : sortDialog::keyField(field, 1));
        dialog.control(id)->setAccessibleName(row + QStringLiteral(", %1.").arg(key));
    }
}

}  // namespace

// Hands out the same constant that runSortDialog builds from, so the reference stays valid for the
// whole run of the program.
const DialogTemplate& sortDialogTemplate() {
    return kSortDialog;
}

// The state is read once before the dialog opens and written once after it is accepted; in between
// the user's choices live in the buttons alone.
bool runSortDialog(QWidget* owner, SortDialogState& state) {
    TemplateDialog dialog(kSortDialog, owner);
    nameKeyChoices(dialog);
    // A sort key takes fields 1 up to the number before "no field".
    describeFieldButtons(dialog, kNoSortField - 1,
                         [](int f) { return sortDialog::keyField(f, 1); });
    // All 25 buttons are set, the ones that are off included, so the dialog shows the state and
    // not defaults of its own.
    for (std::size_t i = 0; i < kStateButtons.size(); ++i) {
        dialog.control<QAbstractButton>(kStateButtons[i])->setChecked(state.buttons[i] != 0);
    }
    // Returning before the loop below is what leaves the caller's state unchanged when the user
    // gives up.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Same list and same order as when the checks were set. Any non-zero word that came in goes
    // out as exactly 1 or 0.
    for (std::size_t i = 0; i < kStateButtons.size(); ++i) {
        state.buttons[i] = dialog.control<QAbstractButton>(kStateButtons[i])->isChecked() ? 1 : 0;
    }
    return true;
}

}  // namespace rezepta
