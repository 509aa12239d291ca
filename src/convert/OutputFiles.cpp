#include "convert/OutputFiles.h"

#include <algorithm>
#include <memory>

#include "base/Charset.h"

namespace rezepta::convert {

std::string_view suffixOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot + 1);
}

std::string_view withoutSuffix(std::string_view path) {
    const std::string_view suffix = suffixOf(path);
    return suffix.empty() ? path : path.substr(0, path.size() - suffix.size() - 1);
}

std::vector<OutputFile> encodeOutput(const Target& target, const std::string& path,
                                     std::span<const Recipe> recipes, Notes& notes) {
    const Format& format = *target.format;
    const std::size_t perFile = format.recipesPerFile;
    if (perFile == 0 || recipes.size() <= perFile) {
        return {{path, format.write(recipes, target.category, notes), recipes.size()}};
    }
    std::vector<OutputFile> files;
    const std::string stem(withoutSuffix(path));
    std::string suffix = ".";
    suffix += target.suffix;
    for (std::size_t from = 0; from < recipes.size(); from += perFile) {
        const std::size_t n = std::min(perFile, recipes.size() - from);
        files.push_back({stem + "-" + std::to_string(files.size() + 1) + suffix,
                         format.write(recipes.subspan(from, n), target.category, notes), n});
    }
    notes.push_back(std::to_string(recipes.size()) + " Rezepte passen nicht in eine Rubrikdatei (" +
                    std::to_string(perFile) + " je Datei): verteilt auf " +
                    std::to_string(files.size()) + " Dateien " + inQuotes(files.front().path) +
                    " bis " + inQuotes(files.back().path) + ".");
    return files;
}

std::optional<std::string> writeOutput(SystemServices& system, const Target& target,
                                       std::span<const OutputFile> files) {
    std::vector<std::unique_ptr<BinaryWriter>> writers;
    for (const OutputFile& file : files) {
        // Rezepta lists and opens its category files by Windows-1252 names.
        std::string ansiPath;
        if (target.format->namesAreCategories && !utf8ToAnsi(file.path, ansiPath)) {
            return "der Dateiname " + inQuotes(file.path) +
                   " enth\xC3\xA4lt Zeichen, die Windows-1252 nicht kennt.";
        }
        std::unique_ptr<BinaryWriter> writer = system.createWriteNative({file.path});
        if (!writer ||
            !writer->write(std::as_bytes(std::span(file.bytes.data(), file.bytes.size())))) {
            return "Datei " + inQuotes(file.path) + " kann nicht geschrieben werden.";
        }
        writers.push_back(std::move(writer));
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        if (!writers[i]->commit()) {
            return "Datei " + inQuotes(files[i].path) + " kann nicht geschrieben werden.";
        }
    }
    return std::nullopt;
}

}  // namespace rezepta::convert
