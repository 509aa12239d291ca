#pragma once

// What a screen reader finds of the parts of the main window it draws itself:
// the six category pictures as check buttons named after their category, the
// current one checked, and the title of the current category as a text. The
// windows of the program (the main window, the manual) are frames.

#include <QAbstractButton>
#include <QLabel>
#include <array>
#include <functional>

namespace rezepta {

class CategoryAccess {
public:
    // Puts the buttons over the pictures and the title label over the title
    // area of `window`; they draw nothing and let the mouse through to the
    // window. A screen reader's press on a button clicks its picture through
    // `clickAt` (the window's click at a point of its client area).
    CategoryAccess(QWidget& window, std::function<void(int x, int y)> clickAt);

    // Checks the button of `current` (1 … 6) alone and names the title after
    // that category.
    void showCategory(int current);

    QAbstractButton* button(int category) const { return buttons_[category]; }
    QLabel* title() const { return title_; }

private:
    std::array<QAbstractButton*, 7> buttons_{};
    QLabel* title_ = nullptr;
};

// Makes every top-level plain QWidget of the program (the main window, the
// manual's lister) a frame for screen readers rather than a filler. Call once,
// after the QApplication exists.
void installFrameRoles();

}  // namespace rezepta
