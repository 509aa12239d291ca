/*
 * Turns the text into a table of byte counts by key, then looks up the available memory there or
 * adds it up from two other entries.
 */
#include "platform/MemInfo.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

namespace rezepta {

namespace {

// "Key:   12345 kB" lines by key, in bytes. Lines of another form are skipped.
std::map<std::string, std::uint64_t, std::less<>> figuresOf(std::string_view text) {
    std::map<std::string, std::uint64_t, std::less<>> figures;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline must empty the text here: npos + 1 wraps to 0, and the
        // loop would never end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        // With nothing but blanks the search gives npos, which the minimum cuts to the length; the
        // number then fails to parse and the line is skipped.
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        std::uint64_t value = 0;
        const auto [after, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc{}) {
            continue;
        }
        const std::string_view unit(after, rest.data() + rest.size());
        // "MemFree:   2 kB" is stored as 2048. The first of duplicate keys wins.
        figures.emplace(key, unit == " kB" ? value * 1024 : value);
    }
    return figures;
}

}  // namespace

std::optional<std::uint64_t> availableMemoryOf(std::string_view meminfo) {
    const auto figures = figuresOf(meminfo);
    if (const auto available = figures.find("MemAvailable"); available != figures.end()) {
        return available->second;
    }
    const auto free = figures.find("MemFree");
    const auto cached = figures.find("Cached");
    // One of the two alone gives no figure.
    if (free == figures.end() || cached == figures.end()) {
        return std::nullopt;
    }
    return free->second + cached->second;
}

}  // namespace rezepta
