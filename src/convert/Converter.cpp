#include "convert/Converter.h"

#include <vector>

#include "base/FilePaths.h"
#include "convert/Formats.h"
#include "convert/InputFile.h"
#include "convert/NextcloudFormat.h"
#include "convert/Options.h"
#include "convert/OutputFiles.h"

namespace rezepta::convert {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Reads one input, whatever its format.
ReadResult readInput(SystemServices& system, const std::string& path,
                     std::optional<CodePage> codePage) {
    const std::optional<FileStatus> status = system.fileStatus({path});
    if (const Format* folders = folderFormat();
        folders != nullptr && status && status->kind == FileKind::Directory) {
        return folders->readFolder(system, path);
    }
    InputBytes input = readInputFile(system, path);
    if (input.error) {
        ReadResult failed;
        failed.error = std::move(input.error);
        return failed;
    }
    if (const Format* format = formatOf(input.bytes)) {
        return format->read(input.bytes, InputContext{path, codePage});
    }
    ReadResult unknown;
    unknown.error = placeOf(path, 1) + "unbekanntes Format (" + noKnownFormat() + ").";
    return unknown;
}

// The usage error when writing `output` would replace one of the inputs:
// the same path, or another path (a link, "..", a second hard link) to the
// same file.
std::optional<std::string> replacesAnInput(SystemServices& system, const std::string& output,
                                           std::span<const std::string> inputs) {
    const std::optional<FileStatus> out = system.fileStatus({output});
    for (const std::string& input : inputs) {
        const std::optional<FileStatus> in = out ? system.fileStatus({input}) : std::nullopt;
        if (input == output || (in && in->sameFileAs(*out))) {
            return "die Ausgabe " + inQuotes(output) +
                   " w\xC3\xBCrde die Eingabe \xC3\xBC"
                   "berschreiben (dieselbe Datei wie " +
                   inQuotes(input) + "); -o angeben.";
        }
    }
    return std::nullopt;
}

void printNotes(const Notes& notes, std::ostream& err) {
    for (const std::string& note : notes) {
        err << "Hinweis: " << note << "\n";
    }
}

}  // namespace

int runConvert(std::span<const std::string> args, Platform& platform, std::ostream& out,
               std::ostream& err) {
    const auto usageError = [&](const std::string& text) {
        err << "rezepta-convert: " << text << "\n" << usage();
        return kExitUsage;
    };
    const auto parsed = parseOptions(args);
    if (const std::string* wrong = std::get_if<std::string>(&parsed)) {
        return usageError(*wrong);
    }
    const Options& o = std::get<Options>(parsed);
    if (o.help) {
        out << usage() << help();
        return kExitOk;
    }
    if (o.inputs.empty()) {
        return usageError("keine EINGABE angegeben.");
    }
    std::optional<Target> target = o.to;
    if (!target && o.output) {
        target = targetNamed(suffixPart(*o.output));
    }
    if (!target || target->format->write == nullptr) {
        return usageError("Zielformat fehlt: --to FORMAT oder AUSGABE mit passender Endung.");
    }
    if (target->category != 0 && o.category != 0 && o.category != target->category) {
        return usageError("--category " + std::to_string(o.category) +
                          " widerspricht dem Zielformat " + std::string(target->suffix) + ".");
    }
    const std::string output =
        o.output ? *o.output
                 : std::string(withoutSuffix(o.inputs.front())) + "." + std::string(target->suffix);
    if (const std::optional<std::string> clash = replacesAnInput(platform, output, o.inputs)) {
        return usageError(*clash);
    }

    std::vector<Recipe> recipes;
    Notes notes;
    for (const std::string& input : o.inputs) {
        ReadResult read = readInput(platform, input, o.codePage);
        for (std::string& note : read.notes) {
            notes.push_back(std::move(note));
        }
        if (read.error) {
            printNotes(notes, err);
            err << "rezepta-convert: " << *read.error << "\n";
            return kExitFailed;
        }
        for (Recipe& recipe : read.recipes) {
            recipes.push_back(std::move(recipe));
        }
    }
    const int fallbackCategory = o.category != 0 ? o.category : target->category;
    for (Recipe& recipe : recipes) {
        if (recipe.category == 0) {
            recipe.category = fallbackCategory;
        }
    }

    const bool asFolder =
        target->format->writeFolder != nullptr && suffixPart(output) != target->suffix;
    const std::vector<OutputFile> files =
        asFolder ? target->format->writeFolder(platform, output, recipes)
                 : encodeOutput(*target, output, recipes, notes);
    for (const OutputFile& file : files) {
        if (const std::optional<std::string> clash =
                replacesAnInput(platform, file.path, o.inputs)) {
            printNotes(notes, err);
            return usageError(*clash);
        }
    }
    const std::vector<std::string> leftOver =
        asFolder ? std::vector<std::string>()
                 : leftOverParts(platform, *target, output, files.size() == 1 ? 0 : files.size());
    if (!leftOver.empty()) {
        std::string names;
        for (const std::string& part : leftOver) {
            names += (names.empty() ? "" : ", ") + inQuotes(part);
        }
        notes.push_back(names + (leftOver.size() == 1 ? " stammt" : " stammen") +
                        " aus einem fr\xC3\xBC"
                        "heren Lauf und " +
                        (leftOver.size() == 1 ? "geh\xC3\xB6rt" : "geh\xC3\xB6ren") +
                        " nicht mehr zu dieser Sammlung.");
    }
    printNotes(notes, err);
    std::optional<std::string> failure;
    if (asFolder) {
        failure = makeFoldersFor(platform, files);
    }
    if (!failure) {
        failure = writeOutput(platform, *target, files);
    }
    if (failure) {
        err << "rezepta-convert: " << *failure << "\n";
        return kExitFailed;
    }
    const auto written = [&](const std::string& path, std::size_t n) {
        out << path << ": " << n << (n == 1 ? " Rezept" : " Rezepte") << " geschrieben.\n";
    };
    if (asFolder) {
        written(output, files.size());
    }
    for (const OutputFile& file : asFolder ? std::span<const OutputFile>() : files) {
        written(file.path, file.recipes);
    }
    return kExitOk;
}

}  // namespace rezepta::convert
