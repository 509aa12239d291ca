/*
 * Converts text one character at a time between Windows-1252 bytes and QString, relying on the
 * mapping in base/Charset.h.
 */
#include "ui/AnsiText.h"

#include <QList>

#include "base/Charset.h"

namespace rezepta {

QString toQString(std::string_view ansi) {
    QString out;
    out.reserve(static_cast<qsizetype>(ansi.size()));
    for (char c : ansi) {
        out.append(QChar(static_cast<char16_t>(ansiToUnicode(c))));
    }
    return out;
}

std::string toAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Going through UCS-4 makes a surrogate pair one character, so an emoji gives one '?' and not
    // two.
    for (const char32_t u : text.toUcs4()) {
        char c = '?';
        unicodeToAnsi(u, c);
        out += c;
    }
    return out;
}

QString spokenText(std::string_view ansi) {
    QString text;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        // Skipping to the next character keeps it even if it is "&": "S&peichern" gives
        // "Speichern", "A && B" gives "A & B". A lone "&" at the end stays.
        if (ansi[i] == '&' && i + 1 < ansi.size()) {
            ++i;
        }
        text.append(QChar(static_cast<char16_t>(ansiToUnicode(ansi[i]))));
    }
    return text.simplified();
}

bool isAnsiText(const QString& text) {
    char ignored = 0;
    for (const char32_t u : text.toUcs4()) {
        if (!unicodeToAnsi(u, ignored)) {
            return false;
        }
    }
    return true;
}

}  // namespace rezepta
