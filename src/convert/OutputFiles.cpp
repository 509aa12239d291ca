#include "convert/OutputFiles.h"

#include <algorithm>
#include <memory>

#include "base/Charset.h"
#include "base/FilePaths.h"

namespace rezepta::convert {

std::string_view withoutSuffix(std::string_view path) {
    const std::string_view suffix = suffixPart(path);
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
    if (writers.size() == 1) {
        if (!writers.front()->commit()) {
            return "Datei " + inQuotes(files.front().path) + " kann nicht geschrieben werden.";
        }
        return std::nullopt;
    }
    // Every file is complete before the first is put in place; when one
    // cannot be, those already in place get their previous files back, so
    // that the collection is either wholly new or wholly as it was.
    for (std::size_t i = 0; i < writers.size(); ++i) {
        if (writers[i]->commitRevertibly()) {
            continue;
        }
        std::string notRestored;
        for (std::size_t k = i; k-- > 0;) {
            if (!writers[k]->revert()) {
                notRestored += (notRestored.empty() ? "" : ", ") + inQuotes(files[k].path);
            }
        }
        std::string text = "Datei " + inQuotes(files[i].path) + " kann nicht geschrieben werden; ";
        if (notRestored.empty()) {
            return text + "keine der " + std::to_string(files.size()) +
                   " Dateien wurde ge\xC3\xA4ndert.";
        }
        return text + "nicht wiederhergestellt: " + notRestored + ".";
    }
    return std::nullopt;
}

std::vector<std::string> leftOverParts(SystemServices& system, const Target& target,
                                       const std::string& path, std::size_t written) {
    std::vector<std::string> parts;
    if (target.format->recipesPerFile == 0) {
        return parts;
    }
    const std::string stem(withoutSuffix(path));
    std::string suffix = ".";
    suffix += target.suffix;
    for (std::size_t n = written + 1;; ++n) {
        std::string part = stem + "-" + std::to_string(n) + suffix;
        if (!system.fileStatus({part})) {
            return parts;
        }
        parts.push_back(std::move(part));
    }
}

}  // namespace rezepta::convert
