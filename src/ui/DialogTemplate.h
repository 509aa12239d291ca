#pragma once

// Dialog templates as tables of controls, and the one builder that turns a
// table into a dialog. Positions and sizes are dialog units; one dialog unit
// is two pixels in each direction. Texts are Windows-1252; an icon's text is
// the resource path of its image.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>

class QPushButton;

namespace rezepta {

inline constexpr int kPixelsPerDialogUnit = 2;

// The id of a control the dialog never addresses, such as most labels.
inline constexpr int kNoId = -1;

enum class ControlKind : std::uint8_t {
    PushButton,
    DefaultPushButton,  // also pressed by Enter while the focus is on no other button
    EditLine,           // bordered, scrolls sideways, typing limited to `limit` characters
    CheckBox,
    RadioButton,
    GroupBox,
    StaticLeft,
    StaticCentred,
    StaticRight,
    BlackFrame,
    Icon,
    ListBox,
};

// Style bits of a control.
inline constexpr unsigned kGroupStart = 1u << 0;  // a radio button that begins a new group
inline constexpr unsigned kTextLeft =
    1u << 1;  // a radio button or check box with its text on the left

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view text;
    int x;
    int y;
    int width;
    int height;
    unsigned style = 0;
    int limit = 0;  // edit lines: characters the user may type; 0 for no limit
};

struct DialogTemplate {
    std::string_view name;
    std::string_view caption;
    int x;  // from the owner's client area, or from the screen without owner
    int y;
    int width;  // of the client area
    int height;
    bool systemMenu;
    std::span<const ControlTemplate> controls;
};

// A modal dialog built from a template, its controls created in table order,
// which is also their tab order. Radio buttons form exclusive groups: a radio
// button with kGroupStart begins a new group and the radio buttons after it
// join that group. Tab enters a group at its checked button (its first while
// none is checked); the arrow keys move the focus and the check together
// through the group, round from its end to its start. A label or group box
// whose text carries an "&" mnemonic gives the focus to the next control of
// the table that takes focus, going round to the table's start after its
// last control; when that is a radio button, to the checked one of its group.
//
// For screen readers, a control with a text of its own is named by it (without
// the mnemonic's "&"); an edit line or list box by the label whose mnemonic
// leads to it, else by the label before it in the table.
//
// Enter presses the push button that has the focus, else the default push
// button, else button 1; a disabled button ignores it. Escape, the close
// entry and button 2 end the dialog with result 0; button 1 calls confirm().
//
// The frame has a title and no minimise or maximise button; a window manager
// that minimises the dialog all the same sees it come back at once, since
// the program waits for it.
class TemplateDialog : public QDialog {
public:
    TemplateDialog(const DialogTemplate& dialog, QWidget* owner);

    // The control of that id, or nullptr.
    QWidget* control(int id) const;
    template <typename Widget>
    Widget* control(int id) const {
        return dynamic_cast<Widget*>(control(id));
    }
    const std::map<int, QWidget*>& controls() const { return controls_; }

protected:
    // Button 1 was pressed; ends the dialog with result 1 unless overridden.
    virtual void confirm() { accept(); }

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool closable_;
    std::map<int, QWidget*> controls_;
    std::map<QObject*, QWidget*> groupBoxBuddies_;
    QPushButton* defaultButton_ = nullptr;
};

// Gives each button that stands for a field of the record by its number
// ("Feld #1" …) the field's name as its description for screen readers;
// `idOf(f)` is the id of the button of field f (1 … `fields`).
void describeFieldButtons(TemplateDialog& dialog, int fields, const std::function<int(int)>& idOf);

}  // namespace rezepta
