#pragma once

// A main window without a window: keeps what the logic shows in it, so tests
// can read the ten edit lines, the counter line, the set name, the caption,
// the focus and the highlights drawn.

#include <array>
#include <string>
#include <vector>

#include "records/MainDisplay.h"

namespace rezepta::test {

struct HighlightDraw {
    int previous;
    int current;
    DrawContext* context;
};

class RecordingDisplay : public MainDisplay {
public:
    void setLineText(int n, std::string_view text) override;
    void putLineTextAsEdit(int n, std::string_view text) override { type(n, text); }
    std::string lineText(int n) const override { return lines_[n]; }
    bool lineModified(int n) const override { return modifiedLines_[n]; }
    bool lineCanUndo(int n) const override { return !undo_[n].empty() || undoable_[n]; }
    void undoLine(int n) override;

    void setCounterLine(std::string_view text) override { counterLine = text; }
    void setSetName(std::string_view text) override { setName = text; }
    void setCaption(std::string_view text) override { caption = text; }

    void focusLine(int n) override { focus = n; }
    void focusMainWindow() override { focus = 0; }
    int focusedLine() const override { return focus; }

    void drawCategoryHighlight(int previous, int current, DrawContext* context) override {
        highlights.push_back({previous, current, context});
    }

    // What the user does in edit line n: its text changes and its change
    // indication turns on; undo brings back the text before.
    void type(int n, std::string_view text);

    std::string counterLine;
    std::string setName;
    std::string caption;
    int focus = 0;
    std::vector<HighlightDraw> highlights;

private:
    std::array<std::string, 11> lines_{};
    std::array<bool, 11> modifiedLines_{};
    std::array<std::string, 11> undo_{};
    std::array<bool, 11> undoable_{};
};

}  // namespace rezepta::test
