#include "ui/AnsiLineEdit.h"

#include <QValidator>

#include "ui/AnsiText.h"

namespace rezepta {

// Sees every change the user makes (typing, pasting, dropping, undoing) and
// also setText(). A change may not bring in a character Windows-1252 cannot
// hold, nor make the text longer than the limit unless it shortens it. What
// the program sets must pass as well: QLineEdit reverts a refused change only
// when the text before it had passed.
class AnsiLineEdit::Validator : public QValidator {
public:
    Validator(AnsiLineEdit* edit, int limit) : QValidator(edit), limit_(limit) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { shown_ = t; });
    }

    State validate(QString& input, int&) const override {
        if (!isAnsiText(input)) {
            return Invalid;
        }
        if (!unlimited_ && input.size() > limit_ && input.size() >= shown_.size()) {
            return Invalid;
        }
        return Acceptable;
    }

    void setUnlimited(bool unlimited) { unlimited_ = unlimited; }

private:
    int limit_;
    QString shown_;
    bool unlimited_ = false;
};

AnsiLineEdit::AnsiLineEdit(int typedLimit, QWidget* parent)
    : QLineEdit(parent), typedLimit_(typedLimit), validator_(new Validator(this, typedLimit)) {
    setValidator(validator_);
}

void AnsiLineEdit::setAnsiText(std::string_view text) {
    validator_->setUnlimited(true);
    setText(toQString(text));
    validator_->setUnlimited(false);
    setCursorPosition(0);
}

void AnsiLineEdit::putAnsiTextAsEdit(std::string_view text) {
    validator_->setUnlimited(true);
    selectAll();
    insert(toQString(text));
    validator_->setUnlimited(false);
}

std::string AnsiLineEdit::ansiText() const {
    return toAnsi(text());
}

}  // namespace rezepta
