#pragma once

// The main window: a fixed client area of 638 × 458 pixels with the category
// strip, the title, the set box, the ten edit lines with their labels, six
// command buttons and ten navigation buttons. It shows the record store
// through the display bindings and hands every button, key command and mouse
// click to MainCommands.

#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/MainCommands.h"
#include "app/MainGeometry.h"
#include "app/Workspace.h"
#include "records/MainDisplay.h"

class QLabel;
class QPainter;
class QPushButton;

namespace rezepta {

class AnsiLineEdit;
class CategoryAccess;

// The painter a category highlight is drawn with.
class DrawContext {
public:
    explicit DrawContext(QPainter& p) : painter(p) {}
    QPainter& painter;
};

// The alignment of a static's text, vertically centred.
Qt::Alignment alignmentOf(TextAlign align);

class MainWindow : public QWidget, public MainDisplay, public WindowActions {
public:
    // The window owns the workspace: the record store, the settings and the
    // dialogs' working copies. `openManual` opens or restores the manual.
    MainWindow(Platform& platform, Dialogs& dialogs, std::function<void()> openManual);
    ~MainWindow() override;

    Workspace& workspace() { return ws_; }
    MainCommands& commands() { return commands_; }
    // The widget of a control by id (edit lines, buttons), or nullptr.
    QWidget* control(int id) const;
    QLabel* counterLabel() const { return counter_; }
    QLabel* setNameLabel() const { return setName_; }
    // The screen reader's view of the category pictures and the title.
    const CategoryAccess& categoryAccess() const { return *categoryAccess_; }
    // The window's own drawing as it paints it now, without its controls.
    QImage canvas();

    // MainDisplay
    void setLineText(int n, std::string_view text) override;
    void putLineTextAsEdit(int n, std::string_view text) override;
    std::string lineText(int n) const override;
    bool lineModified(int n) const override;
    bool lineCanUndo(int n) const override;
    void undoLine(int n) override;
    void setCounterLine(std::string_view text) override;
    void setSetName(std::string_view text) override;
    void setCaption(std::string_view text) override;
    void focusLine(int n) override;
    void focusMainWindow() override;
    int focusedLine() const override;
    void drawCategoryHighlight(int previous, int current, DrawContext* context) override;

    // WindowActions
    void openManual() override;
    void quit() override;

    // Ends the program through the exit dialog; false when the user stays.
    bool mayClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shift+Tab: Qt's focus chain, without the edit lines while the active set
    // is empty (Tab itself is a command).
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void loadDrawingResources();
    void paintWindowAreas(QPainter& p);
    const QPen& pen(LineColour colour) const;
    // Draws `stroke` around the span from x = `from` to x = `to`.
    void drawStroke(QPainter& p, const FrameStroke& stroke, int from, int to) const;

    Workspace ws_;
    MainCommands commands_;
    std::function<void()> openManual_;
    std::array<AnsiLineEdit*, 11> lines_{};
    std::map<int, QWidget*> controls_;
    QLabel* counter_ = nullptr;
    QLabel* setName_ = nullptr;
    std::unique_ptr<CategoryAccess> categoryAccess_;
    std::array<QImage, 7> pictures_;
    std::array<QImage, 7> titles_;
    QPixmap icon_;
    // Indexed by LineColour.
    std::array<QPen, 4> pens_;
    bool exitConfirmed_ = false;
};

}  // namespace rezepta
