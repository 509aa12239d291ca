#pragma once

// A single-line edit whose typing is limited to a number of characters and
// to what Windows-1252 can hold (typed, pasted or dropped), while any text
// the program puts into it is shown whole.

#include <QLineEdit>
#include <string>
#include <string_view>

namespace rezepta {

class AnsiLineEdit : public QLineEdit {
public:
    AnsiLineEdit(int typedLimit, QWidget* parent = nullptr);

    // Shows `text` whole; the change indication is off and undo forgets.
    void setAnsiText(std::string_view text);
    // Shows `text` whole as if typed: the change indication turns on and undo
    // brings back what was shown before.
    void putAnsiTextAsEdit(std::string_view text);
    std::string ansiText() const;

    int typedLimit() const { return typedLimit_; }

private:
    class Validator;
    int typedLimit_;
    Validator* validator_;
};

}  // namespace rezepta
