/*
 * Lays undrawn Qt widgets over the category strip and title that the window paints itself, so that
 * a screen reader finds objects where there are only pixels. A press travels from a button through
 * clickAt into the window's click handling; the outcome comes back through showCategory(), which
 * sets the checks and the title's name.
 */
#include "ui/MainAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <memory>

#include "app/MainGeometry.h"
#include "records/Category.h"
#include "ui/AnsiText.h"

namespace rezepta {

namespace {

// One less than the distance to the band's bottom, so a button stops short of the last row above
// kCategoryBandBottom.
constexpr int kPictureHeight = kCategoryBandBottom - kFirstCategoryPicture.y - 1;

// A checkable button that draws nothing: the picture below it is the window's.
class PictureButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// MainWindow and ManualLister declare no Q_OBJECT, so Qt asks for them under the class name
// QWidget. nullptr leaves an object to Qt's other factories.
QAccessibleInterface* frameOf(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

}  // namespace

CategoryAccess::CategoryAccess(QWidget& window, std::function<void(int x, int y)> clickAt) {
    for (int i = 1; i <= kCategoryCount; ++i) {
        auto* button = new PictureButton(&window);
        const PixelPoint at = categoryPicture(i);
        button->setGeometry(at.x, at.y, kCategoryPictureWidth, kPictureHeight);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setAccessibleName(toQString(category(i).name));
        // The picture's own click decides; the check follows the category
        // the window shows.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, i, at, clickAt] {
            // Qt has already toggled the button when clicked arrives. Toggling it back keeps the
            // old check if the click changes nothing; setChecked() emits no clicked, so this does
            // not recurse.
            buttons_[i]->setChecked(!buttons_[i]->isChecked());
            clickAt(at.x + kCategoryPictureWidth / 2, at.y + kPictureHeight / 2);
        });
        buttons_[i] = button;
    }
    title_ = new QLabel(&window);
    title_->setGeometry(kTitleArea.left, kTitleArea.top, kTitleArea.right - kTitleArea.left,
                        kTitleArea.bottom - kTitleArea.top);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CategoryAccess::showCategory(int current) {
    for (int i = 1; i <= kCategoryCount; ++i) {
        buttons_[i]->setChecked(i == current);
    }
    title_->setAccessibleName(toQString(category(current).name));
}

void installFrameRoles() {
    QAccessible::installFactory(frameOf);
}

}  // namespace rezepta
