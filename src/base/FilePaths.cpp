/*
 * Takes path texts apart, matches names against file masks and builds absolute paths, working on
 * the characters alone without asking the file system. The part functions return views into their
 * argument, so that text must outlive the result; extensionPart and suffixPart both start from
 * namePart, which keeps a "." in a directory name from counting. Because expandPath resolves ".."
 * purely by text, a symbolic link before it is not followed.
 */
#include "base/FilePaths.h"

#include <vector>

#include "base/Charset.h"
#include "base/Require.h"

namespace rezepta {

std::string_view namePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view directoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string_view extensionPart(std::string_view path) {
    const std::string_view name = namePart(path);
    const std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string_view suffixPart(std::string_view path) {
    const std::string_view name = namePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

bool hasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

namespace {

bool sameLetter(char a, char b) {
    return ansiUpper(a) == ansiUpper(b);
}

// Glob matching with backtracking to the last "*": linear in practice and
// never worse than quadratic.
bool globMatches(std::string_view name, std::string_view mask) {
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        // Tested before the letters, since a name may itself hold "*", which would otherwise use
        // up the mask's star as a plain character.
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || sameLetter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            // Mismatch: the last star takes one more character and matching resumes behind it.
            // With "aab" and "*ab", the star first takes nothing, fails at the second "a", then
            // takes one "a" and "ab" fits.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match the empty run.
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
    if (globMatches(name, mask)) {
        return true;
    }
    // "readme" fails "*.*" above, but matches the "*" left after the cut.
    return mask.ends_with(".*") && name.find('.') == std::string_view::npos &&
           globMatches(name, mask.substr(0, mask.size() - 2));
}

std::string expandPath(std::string_view text, std::string_view currentDirectory,
                       std::string_view homeDirectory) {
    REZEPTA_REQUIRE(currentDirectory.starts_with('/') && homeDirectory.starts_with('/'));
    std::string full;
    if (text == "~" || text.starts_with("~/")) {
        full.append(homeDirectory).append(text.substr(1));
    } else if (text.starts_with('/')) {
        full.append(text);
    } else {
        // A current directory of "/" gives "//name" here; the loop below drops the empty name.
        full.append(currentDirectory).append("/").append(text);
    }

    // These views point into `full`, which must stay unchanged until the result is built.
    std::vector<std::string_view> names;
    std::string_view rest = full;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
            continue;
        }
        names.push_back(name);
    }

    std::string result;
    for (const std::string_view name : names) {
        result.append("/").append(name);
    }
    // With no names left, as for "/..", the result is the root.
    if (result.empty() || text.ends_with('/')) {
        result.push_back('/');
    }
    return result;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string result(directory);
    if (!result.ends_with('/')) {
        result.push_back('/');
    }
    result.append(name);
    return result;
}

std::string printableName(std::string_view name) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string shown;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace rezepta
