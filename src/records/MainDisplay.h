#pragma once

// The display bindings of the main window: what the logic shows in it and
// asks of it. The Qt main window implements them; tests use a recording double.

#include <string_view>

namespace rezepta {

// Where a category highlight is drawn: the paint request's painter, or
// (nullptr, as the category switch draws) whatever the window takes for
// itself.
class DrawContext;

class MainDisplay {
public:
    virtual ~MainDisplay() = default;

    // Edit line n (1 … 10) shows `text` whole; its change indication is off
    // afterwards and its undo forgets the previous text.
    virtual void setLineText(int n, std::string_view text) = 0;
    // Edit line n shows `text` as if the user had typed it: its change
    // indication turns on and its undo brings back what it showed before.
    virtual void putLineTextAsEdit(int n, std::string_view text) = 0;
    // What edit line n holds now (typed or put there).
    virtual std::string lineText(int n) const = 0;
    // Whether the user changed edit line n since the program last put text in.
    virtual bool lineModified(int n) const = 0;
    virtual bool lineCanUndo(int n) const = 0;
    virtual void undoLine(int n) = 0;

    virtual void setCounterLine(std::string_view text) = 0;
    virtual void setSetName(std::string_view text) = 0;
    // The whole caption of the main window.
    virtual void setCaption(std::string_view text) = 0;

    // Keyboard focus: edit line n (1 … 10), or the main window itself.
    virtual void focusLine(int n) = 0;
    virtual void focusMainWindow() = 0;
    // The edit line 1 … 10 that has the keyboard focus, or 0.
    virtual int focusedLine() const = 0;

    // Erases the highlight of category `previous` (none when 0), draws it
    // around `current` and draws current's title with its underline bar.
    virtual void drawCategoryHighlight(int previous, int current, DrawContext* context) = 0;
};

}  // namespace rezepta
