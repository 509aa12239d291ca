#pragma once

// Windows-1252 bytes, as the program holds its texts, to and from QString.

#include <QString>
#include <string>
#include <string_view>

namespace rezepta {

QString toQString(std::string_view ansi);
// Characters that Windows-1252 cannot hold become '?'.
std::string toAnsi(const QString& text);
// Whether Windows-1252 can hold every character of `text`.
bool isAnsiText(const QString& text);

// A control's text as a screen reader speaks it: without the "&" that marks
// its mnemonic ("&&" stands for "&"), runs of blanks made one.
QString spokenText(std::string_view ansi);

}  // namespace rezepta
