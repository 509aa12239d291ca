#pragma once

// The path rules of the file selection dialog on a file system with "/" as
// separator and names of any length and case. Paths are Windows-1252 bytes.

#include <string>
#include <string_view>

namespace rezepta {

// What follows the last "/", or the whole text when it has none.
std::string_view namePart(std::string_view path);

// What precedes the last "/": "/" for a name right below the root, empty when
// the text has no "/".
std::string_view directoryPart(std::string_view path);

// The name part from its first "." to its end; empty when it has no ".".
std::string_view extensionPart(std::string_view path);

// The name part after its last "." ("a.b/c.tar.gz" → "gz"); empty when it
// has no ".".
std::string_view suffixPart(std::string_view path);

// Whether the text holds "*" or "?".
bool hasWildcard(std::string_view text);

// Whether `name` matches the file mask, with upper and lower case alike
// (Windows-1252 rules): "*" stands for any run of characters, "?" for exactly
// one, and a mask ending in ".*" also matches names without any ".", so that
// "*.*" matches every name.
bool matchesMask(std::string_view name, std::string_view mask);

// The absolute form of a typed path: a leading "~" (alone or before "/")
// stands for `homeDirectory`, any other relative text is taken from
// `currentDirectory`; "." names and empty names are dropped, ".." removes the
// name before it and never goes above "/". A text ending in "/" keeps that
// "/". Names are kept as typed. REQUIRES: both directories are absolute.
std::string expandPath(std::string_view text, std::string_view currentDirectory,
                       std::string_view homeDirectory);

// `directory` + "/" + `name`, without doubling the "/" of the root.
std::string joinPath(std::string_view directory, std::string_view name);

// `name` as a message shows it: each control character (below 32, and 127)
// as "\x" and two hex digits, so that it neither breaks a line nor hides.
std::string printableName(std::string_view name);

}  // namespace rezepta
