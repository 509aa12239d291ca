/*
 * Shared helpers for dialog tests: they turn tables of expected controls into Qt Test rows, check
 * built dialogs against them and drive running dialogs. The row builders and their readers are
 * tied by column name and type, so `addControlRows` must match the fetches in `verifyControlRow`,
 * and `addEndingRows` those in the calling test. For a blocking dialog, `whenDialog` is called
 * first, and its action then uses `clickControl`, `typeText` or `endDialog`.
 */
#include "ViewTestSupport.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <set>

#include "DialogTestSupport.h"
#include "ui/AnsiLineEdit.h"

namespace rezepta::test {

// Enum kinds travel as `int` and are cast back in `verifyControlRow`, which spares registering
// `Kind` as a meta type.
void addControlRows(std::span<const ExpectedControl> controls) {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("pixels");
    for (const ExpectedControl& c : controls) {
        const QString text = QString::fromUtf8(c.text);
        // The id keeps row names distinct for controls without text, such as "112 " and "122 "; a
        // control without an id is named by its text alone.
        const QString name = c.id == kNoId ? text : QString("%1 %2").arg(c.id).arg(text);
        QTest::newRow(qPrintable(name))
            << c.id << static_cast<int>(c.kind) << text
            << QRect(c.x * kPixelsPerDialogUnit, c.y * kPixelsPerDialogUnit,
                     c.width * kPixelsPerDialogUnit, c.height * kPixelsPerDialogUnit);
    }
}

// Returns null when nothing matches. A control without an id must match in both text and geometry,
// so a group box that is merely misplaced is reported as not found, not as a geometry mismatch.
QWidget* findControl(const TemplateDialog& dialog, int id, const QString& text,
                     const QRect& pixels) {
    if (id != kNoId) {
        return dialog.control(id);
    }
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool decoration =
            qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QGroupBox*>(widget) != nullptr;
        if (decoration && shownText(widget) == text && widget->geometry() == pixels) {
            return widget;
        }
    }
    return nullptr;
}

// The widget must not be null, as its layout direction is read before the switch. Button and
// DefaultButton exclude each other, as do Radio and RadioTextLeft.
bool isKind(const QWidget* widget, Kind kind) {
    const auto* button = qobject_cast<const QPushButton*>(widget);
    const auto* label = qobject_cast<const QLabel*>(widget);
    // The vertical bits are masked out, so a label aligned left and vertically centred still
    // equals `Qt::AlignLeft`.
    const Qt::Alignment horizontal =
        label != nullptr ? label->alignment() & Qt::AlignHorizontal_Mask : Qt::Alignment();
    // Right-to-left layout puts a radio button's indicator to the right of its text, which is how
    // a text-left button is recognised.
    const bool textLeft = widget->layoutDirection() == Qt::RightToLeft;
    switch (kind) {
        case Kind::Button:
            return button != nullptr && !button->isDefault();
        case Kind::DefaultButton:
            return button != nullptr && button->isDefault();
        case Kind::Edit:
            return dynamic_cast<const AnsiLineEdit*>(widget) != nullptr;
        case Kind::CheckBox:
            return qobject_cast<const QCheckBox*>(widget) != nullptr && !textLeft;
        case Kind::Radio:
            return qobject_cast<const QRadioButton*>(widget) != nullptr && !textLeft;
        case Kind::RadioTextLeft:
            return qobject_cast<const QRadioButton*>(widget) != nullptr && textLeft;
        case Kind::GroupBox:
            return qobject_cast<const QGroupBox*>(widget) != nullptr;
        case Kind::LeftText:
            return label != nullptr && horizontal == Qt::AlignLeft;
        case Kind::CentredText:
            return label != nullptr && horizontal == Qt::AlignHCenter;
    }
    return false;
}

// Mnemonic ampersands are kept, so the result compares directly with the texts of the table. Other
// widget types give an empty string.
QString shownText(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    return {};
}

// Returns an empty string when the content fits, otherwise a message such as "needs 50x14, has
// 42x18". Both sizes start as the widget's own, so a type without a branch below counts as
// fitting.
QString textShortfall(const QWidget* widget) {
    QSize needed = widget->size();
    QSize room = widget->size();
    // Push buttons come first because they are abstract buttons too and would otherwise be
    // measured by the indicator formula.
    if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
        needed = push->sizeHint();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // The indicator, the gap and the text's line, without the frame that
        // the button's size hint keeps free for the focus.
        const bool radio = qobject_cast<const QRadioButton*>(widget) != nullptr;
        const QStyle* style = button->style();
        const int indicator = style->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr,
            button);
        const int gap = style->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
            button);
        // `TextShowMnemonic` leaves the `&` out of the measured width, as it is not drawn.
        const QSize text = button->fontMetrics()
                               .boundingRect(QRect(), Qt::TextShowMnemonic, button->text())
                               .size();
        // Without text only the indicator has to fit, without the gap, which is what the small
        // grid buttons rely on.
        needed = button->text().isEmpty()
                     ? QSize(indicator, indicator)
                     : QSize(indicator + gap + text.width(), std::max(indicator, text.height()));
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // The text is wrapped at the width available, so a long label shows up as too tall, and a
        // single word wider than the label as too wide.
        room = label->contentsRect().size();
        needed = label->fontMetrics()
                     .boundingRect(label->contentsRect(), Qt::TextWordWrap | Qt::TextShowMnemonic,
                                   label->text())
                     .size();
    } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        // Only the width can fall short for a group box; the height stays equal to the widget's
        // own.
        needed.setWidth(box->minimumSizeHint().width());
    }
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        return {};
    }
    return QString("needs %1x%2, has %3x%4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Goes by UTF-16 units. Those from 0x80 up, such as umlauts, are sent as an unknown key carrying
// the text; a character beyond the basic plane arrives as two events.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Call this before the call that opens the dialog, since that call blocks. The action runs while
// the dialog is open, so whatever it captures by reference must live until then. The returned
// record is shared with the callback and is to be read after the dialog has ended.
std::shared_ptr<const DialogRun> whenDialog(std::function<void(TemplateDialog&)> act) {
    auto run = std::make_shared<DialogRun>();
    whenModal([run, act = std::move(act)](QWidget* widget) {
        auto* dialog = dynamic_cast<TemplateDialog*>(widget);
        // Another kind of modal widget is closed so that the test can go on; `shown` then stays
        // false and the caller's check fails.
        if (dialog == nullptr) {
            widget->close();
            return;
        }
        run->shown = true;
        act(*dialog);
        // An action may return early, for instance through a failed `QVERIFY`, which leaves only
        // the lambda. Rejecting the dialog lets the blocked call return, and `leftOpen` records
        // that it was needed.
        if (dialog->isVisible()) {
            run->leftOpen = true;
            dialog->reject();
        }
    });
    return run;
}

// A failed check returns from this function only, not from the calling test.
void verifyDialog(const TemplateDialog& dialog, const QWidget& owner, const QString& name,
                  const QString& caption, QPoint position, QSize size,
                  std::span<const ExpectedControl> expected) {
    QCOMPARE(dialog.objectName(), name);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.pos(), owner.mapToGlobal(position));
    QCOMPARE(dialog.size(), size);
    QVERIFY((dialog.windowFlags() & Qt::WindowSystemMenuHint) != 0);
    // Comparing the sets catches both a missing control and an undescribed one. Entries without an
    // id are left out here; their rows in `verifyControlRow` cover them.
    std::set<int> described;
    for (const ExpectedControl& c : expected) {
        if (c.id != kNoId) {
            described.insert(c.id);
        }
    }
    std::set<int> built;
    for (const auto& [id, widget] : dialog.controls()) {
        built.insert(id);
    }
    QVERIFY(built == described);
}

void verifyControlRow(const TemplateDialog& dialog) {
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QRect, pixels);
    const QWidget* widget = findControl(dialog, id, text, pixels);
    // Has to come before `isKind`, which dereferences the widget.
    QVERIFY(widget != nullptr);
    QVERIFY(isKind(widget, static_cast<Kind>(kind)));
    QCOMPARE(widget->geometry(), pixels);
    QCOMPARE(shownText(widget), text);
    const QString shortfall = textShortfall(widget);
    QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
}

// Rows are named by id but carry the position: with 122 twelfth in the list, row "122" holds index
// 11.
void addIndexRows(std::span<const int> ids) {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        QTest::newRow(qPrintable(QString::number(ids[i]))) << static_cast<int>(i);
    }
}

void clickControl(TemplateDialog& dialog, int id) {
    QTest::mouseClick(dialog.control(id), Qt::LeftButton);
}

// `focus` is used by `EnterOn` alone. Ids 1 and 2 must be the confirming and cancelling buttons of
// the dialog.
void endDialog(TemplateDialog& dialog, Ending ending, int focus) {
    switch (ending) {
        case Ending::Confirm:
            clickControl(dialog, 1);
            break;
        case Ending::EnterOn:
            // The focus is moved before Enter is pressed, so the key is tried with that control
            // focused.
            dialog.control(focus)->setFocus();
            pressEnter(&dialog);
            break;
        case Ending::Cancel:
            clickControl(dialog, 2);
            break;
        case Ending::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Ending::Close:
            dialog.close();
            break;
    }
}

// Each `enterOn` pair gives a row name and the id to focus, and expects confirmation. The other
// rows pass 0 as focus, which `endDialog` ignores for them.
void addEndingRows(const char* confirmName, const char* cancelName,
                   std::initializer_list<std::pair<const char*, int>> enterOn) {
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow(confirmName) << int(Ending::Confirm) << 0 << true;
    for (const auto& [name, id] : enterOn) {
        QTest::newRow(name) << int(Ending::EnterOn) << id << true;
    }
    QTest::newRow(cancelName) << int(Ending::Cancel) << 0 << false;
    QTest::newRow("Escape") << int(Ending::Escape) << 0 << false;
    QTest::newRow("close entry") << int(Ending::Close) << 0 << false;
}

}  // namespace rezepta::test
