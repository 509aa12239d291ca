#include "convert/Converter.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "base/FilePaths.h"
#include "convert/Formats.h"
#include "convert/InputFile.h"
#include "convert/Options.h"
#include "convert/OutputFiles.h"
#include "convert/PartEncoder.h"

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

void moveNotes(Notes& from, Notes& to) {
    for (std::string& note : from) {
        to.push_back(std::move(note));
    }
    from.clear();
}

// The inputs of a run, and how they are read.
struct Inputs {
    SystemServices& system;
    const Options& options;
    int fallbackCategory;  // for a recipe that names none

    // The next input, with its notes moved to `notes`.
    ReadResult read(const std::string& path, Notes& notes) const {
        ReadResult result = readInput(system, path, options.codePage);
        moveNotes(result.notes, notes);
        for (Recipe& recipe : result.recipes) {
            if (recipe.category == 0) {
                recipe.category = fallbackCategory;
            }
        }
        return result;
    }
};

// Each input's recipes are written as soon as it is read: only one input's
// are held at a time. Then the files are put in place.
std::optional<OutputFailure> writeInOrder(const Inputs& inputs, OutputWriter& writer,
                                          Notes& notes) {
    ReadResult read;
    for (const std::string& path : inputs.options.inputs) {
        read = inputs.read(path, notes);
        if (read.error) {
            return OutputFailure{false, *read.error};
        }
        for (const Recipe& recipe : read.recipes) {
            if (!writer.add(recipe, notes)) {
                return writer.failure();
            }
        }
        for (const Record& record : read.records.records) {
            if (!writer.add(record, read.records.category, notes)) {
                return writer.failure();
            }
        }
    }
    // Freeing a long input's recipes takes about a tenth of the run: the
    // last input's are let go on a thread of their own while the files are
    // flushed.
    const std::jthread letGo(
        [held = std::make_unique<ReadResult>(std::move(read))]() mutable { held.reset(); });
    if (!writer.finish(notes)) {
        return writer.failure();
    }
    return std::nullopt;
}

// At most this many recipes go into a part, so that a long input is encoded
// on several threads too.
constexpr std::size_t kPartSize = 256;

unsigned encodingThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1, 1U, 4U);
}

// As writeInOrder, with the recipes encoded in parts on threads of their
// own while the next inputs are read; the parts are written in order, and
// only a few are held at a time. The threads let go of the inputs while
// the file is flushed.
std::optional<OutputFailure> writeInParts(const Inputs& inputs, OutputWriter& writer,
                                          Notes& notes) {
    const unsigned threads = encodingThreads();
    PartEncoder encoder(threads);
    const auto writeOldest = [&] {
        EncodedPart part = encoder.takeOldest();
        moveNotes(part.notes, notes);
        return writer.addEncoded(part.bytes, part.recipes);
    };
    const auto writeUntil = [&](std::size_t waiting) {
        while (encoder.waiting() > waiting) {
            if (!writeOldest()) {
                return false;
            }
        }
        return true;
    };
    std::size_t before = 0;  // the recipes of the inputs before
    for (const std::string& path : inputs.options.inputs) {
        // The input's notes follow those of the parts before it.
        Notes readNotes;
        auto read = std::make_shared<ReadResult>(inputs.read(path, readNotes));
        if (read->error) {
            if (!writeUntil(0)) {
                return writer.failure();
            }
            moveNotes(readNotes, notes);
            return OutputFailure{false, *read->error};
        }
        const std::size_t items = itemsOf(*read);
        for (std::size_t begin = 0; begin == 0 || begin < items; begin += kPartSize) {
            const std::size_t end = std::min(items, begin + kPartSize);
            encoder.add(
                Part{read, begin, end, writer.encoderAfter(before + begin), std::move(readNotes)});
            readNotes.clear();
            if (!writeUntil(2 * threads)) {
                return writer.failure();
            }
        }
        before += items;
    }
    if (!writeUntil(0) || !writer.finish(notes)) {
        return writer.failure();
    }
    return std::nullopt;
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

    OutputWriter writer(platform, *target, output, o.inputs);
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
    const Inputs inputs{platform, o, o.category != 0 ? o.category : target->category};
    if (const std::optional<OutputFailure> failure = writer.encoderAfter(0)
                                                         ? writeInParts(inputs, writer, notes)
                                                         : writeInOrder(inputs, writer, notes)) {
        return failed(*failure);
    }
    printNotes(notes, err);
    for (const OutputWriter::Written& file : writer.written()) {
        out << file.path << ": " << file.recipes << " "
            << oneOrMany(file.recipes, "Rezept", "Rezepte") << " geschrieben.\n";
    }
    return kExitOk;
}

}  // namespace rezepta::convert
