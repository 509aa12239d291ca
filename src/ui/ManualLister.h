#pragma once

// The manual window: a top-level window of its own that shows 27 rows of the
// manual in a fixed-pitch font, scrolls with the lister's commands, tells its
// position in percent in its caption and prints the manual on Tab.

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>

#include "base/Platform.h"
#include "manual/ManualScroll.h"

class QLabel;

namespace rezepta {

class ManualLister : public QWidget {
public:
    // Where the window stands and how large it is, frame included.
    static constexpr QPoint kFramePosition{17, 22};
    static constexpr QSize kFrameSize{606, 433};
    // The first text cell and the distance of the rows.
    static constexpr int kTextLeft = 10;
    static constexpr int kTextTop = 4;
    static constexpr int kRowHeight = 15;

    // A window without owner at kFramePosition, not resizable, with an empty
    // caption until its first paint; the frame is drawn with a 3-pixel pen of
    // `captionColour`. It deletes itself when closed. Messages go through
    // `platform`, which must outlive the window.
    ManualLister(Platform& platform, const QColor& captionColour);

    // Runs one of the lister's own commands — 300 … 350 scroll, 27 closes
    // the window, 9 prints the manual — and answers true; false for every
    // other command, which is the main window's.
    bool handleCommand(int id);

    const ManualScroll& scroll() const { return scroll_; }
    // The font the rows are drawn in.
    const QFont& rowFont() const { return rowFont_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Draws the page after a scroll command when the top row has changed.
    void drawManualPage();
    // Keeps the outer size at kFrameSize once the frame is known.
    void fitToFrame();
    // Names the row labels after the rows shown, for screen readers.
    void nameRows();

    Platform& platform_;
    QPen captionPen_;
    QFont rowFont_;
    ManualScroll scroll_;
    // One label a visible row, over its cells; they draw nothing.
    std::array<QLabel*, ManualScroll::kVisibleRows> rows_{};
};

}  // namespace rezepta
