#pragma once

// The ASCII case rule: only the letters A … Z and a … z change case; every
// other byte, the letters of Windows-1252 above 127 included, stays as it is.

#include <string>
#include <string_view>

namespace rezepta {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = asciiLower(c);
    }
    return result;
}

}  // namespace rezepta
