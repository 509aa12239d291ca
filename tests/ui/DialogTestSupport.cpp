/*
 * Polls from timers for a modal dialog, because the test itself is blocked while that dialog runs.
 */
#include "DialogTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

namespace rezepta::test {

namespace {

void pollForModal(std::shared_ptr<std::function<void(QWidget*)>> act, int triesLeft) {
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr) {
        (*act)(dialog);
        return;
    }
    if (triesLeft > 0) {
        // Up to 100 retries, 10 ms apart, make up the second that the header promises; after that
        // the action is dropped.
        QTimer::singleShot(10, [act, triesLeft] { pollForModal(act, triesLeft - 1); });
    }
}

}  // namespace

void whenModal(std::function<void(QWidget* dialog)> act) {
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(act));
    QTimer::singleShot(0, [shared] { pollForModal(shared, 100); });
}

void pressEnter(QWidget* dialog) {
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Return);
}

}  // namespace rezepta::test
