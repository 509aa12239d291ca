#include "convert/Converter.h"

#include <vector>

#include "base/FilePaths.h"
#include "convert/Formats.h"
#include "convert/InputFile.h"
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
    if (!target || target->format->encoder == nullptr) {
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

    // Each input's recipes are written as soon as it is read: only one
    // input's are held at a time.
    OutputWriter writer(platform, *target, output, o.inputs);
    const int fallbackCategory = o.category != 0 ? o.category : target->category;
    Notes notes;
    const auto failed = [&](const OutputFailure& failure) {
        printNotes(notes, err);
        if (failure.wrongCall) {
            return usageError(failure.text);
        }
        err << "rezepta-convert: " << failure.text << "\n";
        return kExitFailed;
    };
    if (writer.failure()) {
        return failed(*writer.failure());
    }
    for (const std::string& input : o.inputs) {
        ReadResult read = readInput(platform, input, o.codePage);
        for (std::string& note : read.notes) {
            notes.push_back(std::move(note));
        }
        if (read.error) {
            return failed({false, *read.error});
        }
        for (Recipe& recipe : read.recipes) {
            if (recipe.category == 0) {
                recipe.category = fallbackCategory;
            }
            if (!writer.add(recipe, notes)) {
                return failed(*writer.failure());
            }
        }
        for (const Record& record : read.records.records) {
            if (!writer.add(record, read.records.category, notes)) {
                return failed(*writer.failure());
            }
        }
    }
    if (!writer.finish(notes)) {
        return failed(*writer.failure());
    }
    printNotes(notes, err);
    for (const OutputWriter::Written& file : writer.written()) {
        out << file.path << ": " << file.recipes << " "
            << oneOrMany(file.recipes, "Rezept", "Rezepte") << " geschrieben.\n";
    }
    return kExitOk;
}

}  // namespace rezepta::convert
