/*
 * Builds a working dialog from a table of controls and adds the keyboard and screen reader
 * behaviour that the table implies. The constructor goes over the table in passes: it creates,
 * places and names the widgets, settles tab stops and stacking, links mnemonics to the controls
 * they lead to, and installs the event filters last. The maps it fills then serve lookups by id
 * and the group box mnemonics in eventFilter(). The widgets are children of the dialog, so the raw
 * pointers kept here last as long as it does.
 */
#include "ui/DialogTemplate.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <vector>

#include "base/CommandIds.h"
#include "records/Record.h"
#include "resources/Resources.h"
#include "ui/AnsiLineEdit.h"
#include "ui/AnsiText.h"
#include "ui/DialogFrame.h"

namespace rezepta {

namespace {

// Stands in for a template limit of 0; it equals QLineEdit's own default maximum length.
constexpr int kNoTypingLimit = 32767;

// Scales dialog units to pixels: 13, 49, 50, 14 becomes 26, 98, 100, 28.
QRect pixelsOf(int x, int y, int width, int height) {
    return {x * kPixelsPerDialogUnit, y * kPixelsPerDialogUnit, width * kPixelsPerDialogUnit,
            height * kPixelsPerDialogUnit};
}

// Decides whether a control is named by its own text and whether a label's mnemonic may lead to
// it. The switch lists the kinds without a default, so a compiler can warn here when a new kind is
// added.
bool takesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::EditLine:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::ListBox:
            return true;
        case ControlKind::GroupBox:
        case ControlKind::StaticLeft:
        case ControlKind::StaticCentred:
        case ControlKind::StaticRight:
        case ControlKind::BlackFrame:
        case ControlKind::Icon:
            return false;
    }
    return false;
}

bool isLabel(ControlKind kind) {
    return kind == ControlKind::StaticLeft || kind == ControlKind::StaticCentred ||
           kind == ControlKind::StaticRight;
}

// A control that holds a value and shows no text of its own.
bool isField(ControlKind kind) {
    return kind == ControlKind::EditLine || kind == ControlKind::ListBox;
}

// Whether the text holds an "&" that marks a letter ("&&" stands for "&").
bool hasMnemonic(std::string_view text) {
    // Stops one short of the end, so a lone "&" as last character marks nothing. A doubled "&&" is
    // skipped as a pair: in "A&&B&C" the scan jumps from the first "&" to "B" and finds the mark
    // before "C".
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// What a screen reader says for the label at `i`: its text, after the text
// of the labels stacked right above it as lines of one sentence.
QString spokenLabel(std::span<const ControlTemplate> controls, std::size_t i) {
    std::size_t first = i;
    // Climbs while the entry before is a label with the same x and width whose bottom edge touches
    // the top of the one below. A label at y 10 with height 8 joins one at y 18; a gap of one unit
    // ends the stack. The lines are then joined from the top down.
    while (first > 0) {
        const ControlTemplate& above = controls[first - 1];
        const ControlTemplate& below = controls[first];
        if (!isLabel(above.kind) || above.x != below.x || above.width != below.width ||
            above.y + above.height != below.y) {
            break;
        }
        --first;
    }
    QStringList lines;
    for (std::size_t j = first; j <= i; ++j) {
        lines.append(spokenText(controls[j].text));
    }
    return lines.join(QLatin1Char(' '));
}

QLabel* makeStatic(const ControlTemplate& c, Qt::Alignment horizontal, QWidget* parent) {
    auto* label = new QLabel(toQString(c.text), parent);
    // Without this QLabel would guess the format and could render a text that looks like markup as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

template <typename Button>
Button* makeCheckable(const ControlTemplate& c, QWidget* parent) {
    auto* button = new Button(toQString(c.text), parent);
    // A right-to-left layout puts the box or circle on the right and so the text on the left.
    if ((c.style & kTextLeft) != 0) {
        button->setLayoutDirection(Qt::RightToLeft);
    }
    return button;
}

QWidget* makeControl(const ControlTemplate& c, QWidget* parent) {
    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(toQString(c.text), parent);
            // Qt makes push buttons in a dialog auto-default, which would let the default mark
            // wander with the focus. Switched off, it stays on the button the table names.
            button->setAutoDefault(false);
            button->setDefault(c.kind == ControlKind::DefaultPushButton);
            return button;
        }
        case ControlKind::EditLine:
            return new AnsiLineEdit(c.limit > 0 ? c.limit : kNoTypingLimit, parent);
        case ControlKind::CheckBox:
            return makeCheckable<QCheckBox>(c, parent);
        case ControlKind::RadioButton:
            return makeCheckable<QRadioButton>(c, parent);
        case ControlKind::GroupBox:
            return new QGroupBox(toQString(c.text), parent);
        case ControlKind::StaticLeft:
            return makeStatic(c, Qt::AlignLeft, parent);
        case ControlKind::StaticCentred:
            return makeStatic(c, Qt::AlignHCenter, parent);
        case ControlKind::StaticRight:
            return makeStatic(c, Qt::AlignRight, parent);
        case ControlKind::BlackFrame: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            QPalette palette = frame->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            frame->setPalette(palette);
            return frame;
        }
        case ControlKind::Icon: {
            initResources();
            auto* icon = new QLabel(parent);
            icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            icon->setPixmap(QPixmap::fromImage(resourceImage(toQString(c.text))));
            return icon;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return list;
        }
    }
    return nullptr;
}

// Where the keyboard enters a radio group: its checked button, else its
// first one.
QAbstractButton* groupEntry(const QButtonGroup* group) {
    // The result is null only for a group without buttons; the constructor adds a button to each
    // group as soon as it is made.
    QAbstractButton* checked = group->checkedButton();
    return checked != nullptr ? checked : group->buttons().value(0);
}

// Tab stops once in a radio group, at its entry; a click still focuses any
// of its buttons.
void setTabStop(const QButtonGroup* group) {
    const QAbstractButton* entry = groupEntry(group);
    for (QAbstractButton* button : group->buttons()) {
        button->setFocusPolicy(button == entry ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

QButtonGroup* makeRadioGroup(QWidget* dialog) {
    auto* group = new QButtonGroup(dialog);
    // Checking another button toggles two of them, one on and one off. Only the one going on moves
    // the tab stop, so it is set once, when the new entry is known.
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [group](QAbstractButton*, bool checked) {
                         if (checked) {
                             setTabStop(group);
                         }
                     });
    return group;
}

// The arrow keys step through a radio group in table order, round from its
// last button to its first, and check the button they reach.
bool stepThroughGroup(QAbstractButton* from, int key) {
    const QButtonGroup* group = from->group();
    int step = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Left) {
        step = -1;
    } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
        step = 1;
    }
    // False tells eventFilter() that the key is not for the group, so it goes on to the button as
    // usual.
    if (group == nullptr || step == 0) {
        return false;
    }
    const QList<QAbstractButton*> buttons = group->buttons();
    const auto count = buttons.size();
    const auto at = buttons.indexOf(from);
    for (qsizetype i = 1; i < count; ++i) {
        // Adding count keeps the index from going negative: with three buttons, Up from button 0
        // gives (-1 % 3 + 3) % 3 = 2. Disabled and hidden buttons are passed over.
        QAbstractButton* next = buttons[((at + step * i) % count + count) % count];
        if (next->isEnabled() && !next->isHidden()) {
            next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            // The click checks the button, which also moves the group's tab stop through
            // buttonToggled.
            next->click();
            return true;
        }
    }
    // The key counts as used even if no other button can take it, so Qt's own arrow handling
    // cannot move the focus out of the group.
    return true;
}

Qt::WindowFlags flagsOf(const DialogTemplate& dialog) {
    // CustomizeWindowHint drops Qt's default frame hints, so just the ones named here apply.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& dialog, QWidget* owner)
    : QDialog(owner, flagsOf(dialog)), closable_(dialog.systemMenu) {
    setObjectName(toQString(dialog.name));
    setWindowTitle(toQString(dialog.caption));
    const QRect area = pixelsOf(dialog.x, dialog.y, dialog.width, dialog.height);
    const QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0))
                                           : screen()->availableGeometry().topLeft();
    setFixedSize(area.size());
    move(origin + area.topLeft());

    std::vector<QWidget*> widgets;
    std::vector<QButtonGroup*> radioGroups;
    // Stays set after a field has used it, so two fields in a row without a label between them
    // share the name. Labels with an empty text do not replace it.
    const ControlTemplate* lastLabel = nullptr;
    for (const ControlTemplate& c : dialog.controls) {
        QWidget* widget = makeControl(c, this);
        widget->setGeometry(pixelsOf(c.x, c.y, c.width, c.height));
        if (takesFocus(c.kind) && !c.text.empty()) {
            widget->setAccessibleName(spokenText(c.text));
        } else if (isLabel(c.kind) && !c.text.empty()) {
            lastLabel = &c;
        } else if (isField(c.kind) && lastLabel != nullptr && !hasMnemonic(lastLabel->text)) {
            // Named after the label before it; a label with a mnemonic names
            // the control it leads to instead (below).
            widget->setAccessibleName(spokenText(lastLabel->text));
        }
        widgets.push_back(widget);
        // Ids should be unique within a table: a repeated one would replace the earlier widget in
        // the map.
        if (c.id != kNoId) {
            controls_[c.id] = widget;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            // The first radio button opens a group even without kGroupStart, so back() below has a
            // group to return.
            if (radioGroups.empty() || (c.style & kGroupStart) != 0) {
                radioGroups.push_back(makeRadioGroup(this));
            }
            radioGroups.back()->addButton(radio, c.id);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->isDefault()) {
                defaultButton_ = button;
            }
            // Before "::" only namespaces and types are looked up, so this is the namespace, not
            // the parameter of the same name.
            if (c.id == dialog::kOk) {
                // The lambda makes a virtual call at click time, so a derived class's confirm()
                // runs.
                connect(button, &QPushButton::clicked, this, [this] { confirm(); });
            } else if (c.id == dialog::kCancel) {
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
            }
        }
    }

    // Waits until the groups are complete, since the entry depends on all of a group's buttons.
    for (const QButtonGroup* group : radioGroups) {
        setTabStop(group);
    }

    // Frames and group boxes only decorate: they lie under the controls
    // they enclose, whatever their place in the table.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const ControlKind kind = dialog.controls[i].kind;
        if (kind == ControlKind::GroupBox || kind == ControlKind::BlackFrame) {
            // Each lower() goes to the very bottom, so of two decorations the later one in the
            // table ends up beneath the earlier one.
            widgets[i]->lower();
        }
    }

    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const ControlTemplate& c = dialog.controls[i];
        // Controls that take focus handle their own mnemonic and need no other control to lead to.
        if (!hasMnemonic(c.text) || takesFocus(c.kind)) {
            continue;
        }
        QWidget* buddy = nullptr;
        // Starts behind entry i and wraps round without coming back to i itself. In a table of 11,
        // entry 9 looks at 10, then 0, 1 and so on up to 8.
        for (std::size_t step = 1; step < widgets.size() && buddy == nullptr; ++step) {
            const std::size_t j = (i + step) % widgets.size();
            if (takesFocus(dialog.controls[j].kind)) {
                buddy = widgets[j];
            }
        }
        if (buddy == nullptr) {
            continue;
        }
        // A name from the control's own text or from an earlier label stays; of several mnemonics
        // that lead to one control, the first names it.
        if (buddy->accessibleName().isEmpty()) {
            buddy->setAccessibleName(isLabel(c.kind) ? spokenLabel(dialog.controls, i)
                                                     : spokenText(c.text));
        }
        if (auto* label = qobject_cast<QLabel*>(widgets[i])) {
            label->setBuddy(buddy);
        } else if (qobject_cast<QGroupBox*>(widgets[i]) != nullptr) {
            // A group box has no buddy as a label has, so its target is kept here and
            // eventFilter() acts on the box's shortcut.
            groupBoxBuddies_[widgets[i]] = buddy;
            widgets[i]->installEventFilter(this);
        }
    }
    // Buttons are watched for two reasons: arrow keys in radio groups and mnemonics that click at
    // once.
    for (QWidget* widget : widgets) {
        if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
            widget->installEventFilter(this);
        }
    }
}

void TemplateDialog::showEvent(QShowEvent* event) {
    // The native window exists now and is mapped right after this event.
    announceDialogFrame(*this, closable_);
    QDialog::showEvent(event);
}

void TemplateDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // showNormal() causes another state change, but by then the dialog is no longer minimised, so
    // this does not loop.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        showNormal();
        activateWindow();
    }
}

QWidget* TemplateDialog::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, which has to be masked out; Shift, Ctrl or Alt
    // still disqualify either key. Other keys, Escape among them, go to QDialog.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter &&
                        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (!enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Check boxes and radio buttons are no QPushButton, so Enter on them goes to the default
    // button. A disabled target is not replaced by another one; the key then does nothing.
    QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
    if (target == nullptr) {
        target = defaultButton_ != nullptr ? defaultButton_ : control<QPushButton>(dialog::kOk);
    }
    if (target != nullptr && target->isEnabled()) {
        target->click();
    }
}

// Returning true keeps the event from the watched widget, so Qt's own handling does not run as
// well.
bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* radio = qobject_cast<QRadioButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys on the keypad carry KeypadModifier and count too; with Shift, Ctrl or Alt the
        // key is left to Qt.
        if (radio != nullptr && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            stepThroughGroup(radio, key->key())) {
            return true;
        }
    }
    if (event->type() == QEvent::Shortcut) {
        if (const auto it = groupBoxBuddies_.find(watched); it != groupBoxBuddies_.end()) {
            // Into a radio group the mnemonic leads to the checked button.
            QWidget* target = it->second;
            // The stored target is the radio button found in the table. If it is the first of
            // three and the third is checked, the focus goes to the third.
            if (const auto* radio = qobject_cast<QRadioButton*>(target);
                radio != nullptr && radio->group() != nullptr) {
                target = groupEntry(radio->group());
            }
            target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        // A button's mnemonic acts at once, as a click does: Qt's own animated
        // click would come a tenth of a second later, after an Enter typed
        // straight away had already closed the dialog.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // An ambiguous mnemonic, shared by several widgets, must not click; Qt's handling then
        // just moves the focus.
        if (button != nullptr && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fields count from 1, so entry 0 of kFieldNames is not read. Each id that idOf returns must
// belong to a control of the dialog, and `fields` must stay within the name table.
void describeFieldButtons(TemplateDialog& dialog, int fields, const std::function<int(int)>& idOf) {
    for (int f = 1; f <= fields; ++f) {
        dialog.control(idOf(f))->setAccessibleDescription(toQString(kFieldNames[f]));
    }
}

}  // namespace rezepta
