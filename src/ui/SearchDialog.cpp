/*
 * Runs a modal form for the options of a search and copies them between its controls and the
 * caller's settings. The layout is a constant table; buttonWords pairs each check box and radio
 * button with its word in the settings, while the single edit line is handled by name.
 * runSearchDialog fills the controls, prepares the edit line for typing, waits for the answer, and
 * writes the settings back if the dialog was accepted.
 */
#include "ui/SearchDialog.h"

#include <QAbstractButton>
#include <array>
#include <cstdint>
#include <utility>

#include "base/CommandIds.h"
#include "records/SearchSettings.h"
#include "ui/AnsiLineEdit.h"

namespace rezepta {

namespace {

constexpr int kSearchTextLimit = 55;
// The edit line's limit and the room in the settings must agree; changing one without the other
// stops the build here.
static_assert(decltype(SearchSettings::searchText)::capacity() == kSearchTextLimit);

// The six field boxes stand 10 units apart, from 68 to 118. The last one ends at 118 + 9 = 127,
// just inside its group box, which ends at 56 + 74 = 130, so another row would need a taller box.
constexpr std::array kControls{
    ControlTemplate{searchDialog::kText, ControlKind::EditLine, "", 7, 40, 135, 12, 0,
                    kSearchTextLimit},
    ControlTemplate{dialog::kCancel, ControlKind::PushButton, "&Abbrechen", 98, 21, 44, 13},
    ControlTemplate{dialog::kOk, ControlKind::DefaultPushButton, "&Suchen", 98, 5, 44, 13},
    ControlTemplate{searchDialog::kCaseSensitive, ControlKind::CheckBox,
                    "&Gro\xDF-/Kleinschreibung", 7, 60, 83, 12},
    ControlTemplate{searchDialog::kWholeWords, ControlKind::CheckBox, "nur ganze &W\xF6rter", 7, 74,
                    73, 10},
    ControlTemplate{searchDialog::kFromStart, ControlKind::RadioButton, "&Datenanfang", 12, 103, 56,
                    9, kGroupStart},
    ControlTemplate{searchDialog::kFromCurrent, ControlKind::RadioButton, "aktueller &Position", 12,
                    115, 69, 10},
    ControlTemplate{110, ControlKind::GroupBox, "Suche ab", 7, 90, 78, 40},
    ControlTemplate{112, ControlKind::GroupBox, "Suche in ", 95, 56, 47, 74},
    ControlTemplate{searchDialog::kField(1), ControlKind::CheckBox, "Feld #&1", 101, 68, 36, 9},
    ControlTemplate{searchDialog::kField(2), ControlKind::CheckBox, "Feld #&2", 101, 78, 36, 9},
    ControlTemplate{searchDialog::kField(3), ControlKind::CheckBox, "Feld #&3", 101, 88, 36, 9},
    ControlTemplate{searchDialog::kField(4), ControlKind::CheckBox, "Feld #&4", 101, 98, 36, 9},
    ControlTemplate{searchDialog::kField(5), ControlKind::CheckBox, "Feld #&5", 101, 108, 36, 9},
    ControlTemplate{searchDialog::kField(6), ControlKind::CheckBox, "Feld #&6", 101, 118, 36, 9},
    ControlTemplate{102, ControlKind::StaticCentred, "Bitte geben Sie den zu", 6, 7, 84, 9},
    ControlTemplate{103, ControlKind::StaticCentred, "suchenden Ausdruck oder", 6, 16, 84, 9},
    ControlTemplate{kNoId, ControlKind::StaticCentred, "einen &Teil davon ein.", 6, 25, 84, 9},
};

constexpr DialogTemplate kSearchDialog{"Such_Box", "Datens\xE4tze suchen", 85, 52, 149, 137, true,
                                       kControls};

// Each button's word of the record, by the button's id.
template <typename Settings>
auto buttonWords(Settings& s) {
    using Word = decltype(&s.caseSensitive);
    // The pointers lead into `s` and are valid as long as it is. The ten entries are 2 text
    // options, 2 starting points and 6 fields; the size must follow the list, because a surplus
    // entry would hold a null pointer that runSearchDialog dereferences.
    return std::array<std::pair<int, Word>, 10>{{
        {searchDialog::kCaseSensitive, &s.caseSensitive},
        {searchDialog::kWholeWords, &s.wholeWords},
        {searchDialog::kFromStart, &s.fromStart},
        {searchDialog::kFromCurrent, &s.fromCurrent},
        {searchDialog::kField(1), &s.searchField[0]},
        {searchDialog::kField(2), &s.searchField[1]},
        {searchDialog::kField(3), &s.searchField[2]},
        {searchDialog::kField(4), &s.searchField[3]},
        {searchDialog::kField(5), &s.searchField[4]},
        {searchDialog::kField(6), &s.searchField[5]},
    }};
}

}  // namespace

const DialogTemplate& searchDialogTemplate() {
    return kSearchDialog;
}

bool runSearchDialog(QWidget* owner, SearchSettings& settings) {
    TemplateDialog dialog(kSearchDialog, owner);
    auto* text = dialog.control<AnsiLineEdit>(searchDialog::kText);
    text->setAnsiText(settings.searchText.view());
    // The const view gives pointers to const words, so filling the controls cannot alter the
    // settings.
    for (const auto& [id, word] : buttonWords(std::as_const(settings))) {
        dialog.control<QAbstractButton>(id)->setChecked(*word != 0);
    }
    // The selection has to come after the text is set, since setting a line edit's text drops any
    // selection. With the old expression selected, the first character typed replaces it.
    text->selectAll();
    text->setFocus();
    // Nothing has been written to `settings` up to here, so leaving now preserves the previous
    // search.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // `text` points to a control of the local dialog and is still valid here, because a finished
    // exec() hides the dialog and does not destroy it.
    settings.searchText.assign(text->ansiText());
    for (const auto& [id, word] : buttonWords(settings)) {
        *word = dialog.control<QAbstractButton>(id)->isChecked() ? 1 : 0;
    }
    return true;
}

}  // namespace rezepta
