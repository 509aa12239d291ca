#include "ui/SortDialog.h"

#include <QAbstractButton>
#include <array>
#include <cstddef>

#include "records/SortSettings.h"
#include "ui/AnsiText.h"

namespace rezepta {

namespace {

constexpr int kNoFieldLabel = 562;

// The grid: the button of field f for sort key k has the id 100 + 10 f + k,
// the "kein Feld" button of key k the id 100 + k. Each column begins a radio
// group of its own.
constexpr std::array kControls{
    ControlTemplate{1, ControlKind::DefaultPushButton, "&Sortieren", 112, 9, 48, 13},
    ControlTemplate{2, ControlKind::PushButton, "&Abbrechen", 112, 25, 48, 13},
    ControlTemplate{510, ControlKind::RadioButton, "&Quicksort", 110, 59, 45, 10, kGroupStart},
    ControlTemplate{520, ControlKind::RadioButton, "&Heapsort", 110, 70, 45, 9},
    ControlTemplate{530, ControlKind::RadioButton, "au&fsteigend", 107, 103, 48, 10, kGroupStart},
    ControlTemplate{540, ControlKind::RadioButton, "a&bsteigend", 107, 113, 49, 10},
    ControlTemplate{550, ControlKind::CheckBox, "&Gro\xDF-/Kleinschreibung", 11, 8, 83, 13},
    ControlTemplate{560, ControlKind::CheckBox, "&lexikografisch (Sprache)", 11, 23, 91, 12},
    ControlTemplate{111, ControlKind::RadioButton, "Feld #&1", 14, 73, 42, 9,
                    kGroupStart | kTextLeft},
    ControlTemplate{121, ControlKind::RadioButton, "Feld #&2", 14, 83, 42, 9, kTextLeft},
    ControlTemplate{131, ControlKind::RadioButton, "Feld #&3", 14, 93, 42, 9, kTextLeft},
    ControlTemplate{141, ControlKind::RadioButton, "Feld #&4", 14, 103, 42, 9, kTextLeft},
    ControlTemplate{kNoFieldLabel, ControlKind::StaticLeft, "kein Feld", 14, 114, 30, 9},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Methode", 102, 45, 57, 39},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Richtung", 102, 89, 57, 39},
    ControlTemplate{kNoId, ControlKind::GroupBox, "Kriterium", 8, 45, 85, 83},
    ControlTemplate{112, ControlKind::RadioButton, "", 59, 73, 9, 9, kGroupStart},
    ControlTemplate{122, ControlKind::RadioButton, "", 59, 83, 9, 9},
    ControlTemplate{132, ControlKind::RadioButton, "", 59, 93, 9, 9},
    ControlTemplate{142, ControlKind::RadioButton, "", 59, 103, 9, 9},
    ControlTemplate{102, ControlKind::RadioButton, "", 59, 113, 9, 9},
    ControlTemplate{113, ControlKind::RadioButton, "", 69, 73, 9, 9, kGroupStart},
    ControlTemplate{123, ControlKind::RadioButton, "", 69, 83, 9, 9},
    ControlTemplate{133, ControlKind::RadioButton, "", 69, 93, 9, 9},
    ControlTemplate{143, ControlKind::RadioButton, "", 69, 103, 9, 9},
    ControlTemplate{103, ControlKind::RadioButton, "", 69, 113, 9, 9},
    ControlTemplate{114, ControlKind::RadioButton, "", 79, 73, 9, 9, kGroupStart},
    ControlTemplate{124, ControlKind::RadioButton, "", 79, 83, 9, 9},
    ControlTemplate{134, ControlKind::RadioButton, "", 79, 93, 9, 9},
    ControlTemplate{144, ControlKind::RadioButton, "", 79, 103, 9, 9},
    ControlTemplate{104, ControlKind::RadioButton, "", 79, 113, 9, 9},
    ControlTemplate{563, ControlKind::StaticLeft, "1.  2.  3.  4.", 50, 59, 37, 8},
};

constexpr DialogTemplate kSortDialog{"Sort_Box", "Datens\xE4tze sortieren", 77, 47, 168, 136, true,
                                     kControls};

// The button of each word of SortDialogState, in the state's order.
constexpr std::array kStateButtons{
    510, 520, 530, 540, 550, 560,  // method, direction, comparison
    111, 121, 131, 141,            // sort key 1
    112, 122, 132, 142, 102,       // sort key 2
    113, 123, 133, 143, 103,       // sort key 3
    114, 124, 134, 144, 104,       // sort key 4
};
static_assert(kStateButtons.size() == std::tuple_size_v<decltype(SortDialogState::buttons)>);

// The text of the table's control `id`, as a screen reader speaks it.
QString spokenTextOf(int id) {
    for (const ControlTemplate& c : kControls) {
        if (c.id == id) {
            return spokenText(c.text);
        }
    }
    return {};
}

// The buttons of sort keys 2 to 4 show no text: each is named for screen
// readers by its row's field button (or the "kein Feld" label) and its key.
void nameKeyChoices(TemplateDialog& dialog) {
    for (const int id : kStateButtons) {
        const int key = id % 10;
        const int field = (id - 100) / 10;
        if (id < 100 || id >= 200 || key == 1) {
            continue;
        }
        const QString row = spokenTextOf(field == 0 ? kNoFieldLabel : 100 + 10 * field + 1);
        dialog.control(id)->setAccessibleName(row + QStringLiteral(", %1.").arg(key));
    }
}

}  // namespace

const DialogTemplate& sortDialogTemplate() {
    return kSortDialog;
}

bool runSortDialog(QWidget* owner, SortDialogState& state) {
    TemplateDialog dialog(kSortDialog, owner);
    nameKeyChoices(dialog);
    for (std::size_t i = 0; i < kStateButtons.size(); ++i) {
        dialog.control<QAbstractButton>(kStateButtons[i])->setChecked(state.buttons[i] != 0);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    for (std::size_t i = 0; i < kStateButtons.size(); ++i) {
        state.buttons[i] = dialog.control<QAbstractButton>(kStateButtons[i])->isChecked() ? 1 : 0;
    }
    return true;
}

}  // namespace rezepta
