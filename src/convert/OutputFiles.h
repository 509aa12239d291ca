#pragma once

// The files one run of rezepta-convert writes: the output, or for a format
// with a limit of recipes per file, "name-1.suffix", "name-2.suffix", …

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/SystemServices.h"
#include "convert/Formats.h"
#include "convert/Recipe.h"

namespace rezepta::convert {

struct OutputFile {
    std::string path;  // the file system's bytes
    std::string bytes;
    std::size_t recipes = 0;
};

// The files that hold `recipes` in the target's format at `path`, split as
// the format's recipesPerFile asks (a note says so).
std::vector<OutputFile> encodeOutput(const Target& target, const std::string& path,
                                     std::span<const Recipe> recipes, Notes& notes);

// Writes every file to a temporary file first and puts them in place only
// when all were written; a German sentence naming the file otherwise. On any
// failure no file that was there before has changed.
std::optional<std::string> writeOutput(SystemServices& system, const Target& target,
                                       std::span<const OutputFile> files);

// The numbered files "name-N.suffix" beyond the `written` ones (split files
// of an earlier, larger run), as long as they go on without a gap.
std::vector<std::string> leftOverParts(SystemServices& system, const Target& target,
                                       const std::string& path, std::size_t written);

// The path without its suffix ("a/b.json" → "a/b"); a dot in a directory
// name is no suffix.
std::string_view withoutSuffix(std::string_view path);

}  // namespace rezepta::convert
