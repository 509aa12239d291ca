#include "convert/OutputFiles.h"

#include <algorithm>

#include "base/Charset.h"
#include "base/FilePaths.h"
#include "base/Require.h"
#include "convert/RecordMapping.h"

namespace rezepta::convert {

namespace {

// The bytes handed to the platform's writer at a time: large enough that
// the calls cost nothing beside the copying, small beside any bound.
constexpr std::size_t kBlockSize = std::size_t{256} << 10;

std::string cannotWrite(const std::string& path) {
    return "Datei " + inQuotes(path) + " kann nicht geschrieben werden.";
}

}  // namespace

std::string_view withoutSuffix(std::string_view path) {
    const std::string_view suffix = suffixPart(path);
    return suffix.empty() ? path : path.substr(0, path.size() - suffix.size() - 1);
}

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

OutputWriter::OutputWriter(SystemServices& system, const Target& target, std::string path,
                           std::span<const std::string> inputs)
    : system_(system),
      target_(target),
      path_(std::move(path)),
      inputs_(inputs),
      asFolder_(target.format->writeFolder != nullptr && suffixPart(path_) != target.suffix) {
    if (!asFolder_ && target.format->encoderMissing != nullptr) {
        if (const std::optional<std::string_view> missing = target.format->encoderMissing()) {
            fail(false, std::string(*missing));
        }
    }
}

OutputWriter::~OutputWriter() = default;

bool OutputWriter::fail(bool wrongCall, std::string text) {
    if (!failure_) {
        failure_ = OutputFailure{wrongCall, std::move(text)};
    }
    return false;
}

std::string OutputWriter::partPath(std::size_t n) const {
    return std::string(withoutSuffix(path_)) + "-" + std::to_string(n) + "." +
           std::string(target_.suffix);
}

bool OutputWriter::open(File& file) {
    if (const std::optional<std::string> clash = replacesAnInput(system_, file.path, inputs_)) {
        return fail(true, *clash);
    }
    // Rezepta lists and opens its category files by Windows-1252 names.
    std::string ansiPath;
    if (target_.format->namesAreCategories && !utf8ToAnsi(file.path, ansiPath)) {
        return fail(false, "der Dateiname " + inQuotes(file.path) +
                               " enth\xC3\xA4lt Zeichen, die Windows-1252 nicht kennt.");
    }
    file.writer = system_.createWriteNative({file.path});
    return file.writer != nullptr || fail(false, cannotWrite(file.path));
}

bool OutputWriter::writePending(File& file) {
    if (!writeBytes(file, pending_)) {
        return false;
    }
    pending_.clear();
    return true;
}

bool OutputWriter::writeBytes(File& file, std::string_view bytes) {
    if (!file.writer && !open(file)) {
        return false;
    }
    if (!file.writer->write(std::as_bytes(std::span(bytes.data(), bytes.size())))) {
        return fail(false, cannotWrite(file.path));
    }
    return true;
}

void OutputWriter::startFile() {
    encoder_ = target_.format->encoder(target_.category);
    current_ = std::make_unique<File>();
    // Without a limit the file is the output; with one, its name is known
    // when the collection turns out to need a second file or none.
    if (target_.format->recipesPerFile == 0) {
        current_->path = path_;
    }
}

bool OutputWriter::closeFile(const std::string& path) {
    Notes unused;
    encoder_->finish(pending_, unused);
    encoder_.reset();
    current_->path = path;
    if (!writePending(*current_)) {
        return false;
    }
    // On its way to the disk while the next files are made.
    current_->writer->startFlush();
    files_.push_back(std::move(*current_));
    current_.reset();
    return true;
}

bool OutputWriter::add(const Recipe& recipe, Notes& notes) {
    return addWith([&](RecipeEncoder& encoder) { encoder.add(recipe, pending_, notes); },
                   [&] { return recipe; });
}

bool OutputWriter::add(const Record& record, int category, Notes& notes) {
    return addWith(
        [&](RecipeEncoder& encoder) { encoder.addRecord(record, category, pending_, notes); },
        [&] { return recipeOfRecord(record, category); });
}

template <class Encode, class MakeRecipe>
bool OutputWriter::addWith(const Encode& encode, const MakeRecipe& recipe) {
    if (failure_) {
        return false;
    }
    ++recipes_;
    if (asFolder_) {
        folderRecipes_.push_back(recipe());
        return true;
    }
    const std::size_t perFile = target_.format->recipesPerFile;
    if (current_ && perFile != 0 && current_->recipes == perFile &&
        !closeFile(partPath(files_.size() + 1))) {
        return false;
    }
    if (!current_) {
        startFile();
    }
    encode(*encoder_);
    ++current_->recipes;
    // A file of a limited format is held until its name is known: at most
    // its limit of recipes.
    if (perFile == 0 && pending_.size() >= kBlockSize) {
        return writePending(*current_);
    }
    return true;
}

std::unique_ptr<RecipeEncoder> OutputWriter::encoderAfter(std::size_t before) const {
    if (asFolder_ || target_.format->recipesPerFile != 0) {
        return nullptr;
    }
    return target_.format->encoder(target_.category)->continuing(before);
}

bool OutputWriter::addEncoded(std::string_view bytes, std::size_t recipes) {
    if (failure_) {
        return false;
    }
    if (!current_) {
        startFile();
    }
    recipes_ += recipes;
    current_->recipes += recipes;
    // The file ends as the encoder of the recipes so far would end it.
    encoder_ = encoder_->continuing(current_->recipes);
    REZEPTA_REQUIRE(encoder_ != nullptr);
    // Bytes that fill a block go to the writer without being copied.
    if (pending_.size() + bytes.size() < kBlockSize) {
        pending_ += bytes;
        return true;
    }
    return writePending(*current_) && writeBytes(*current_, bytes);
}

bool OutputWriter::finish(Notes& notes) {
    if (failure_) {
        return false;
    }
    if (asFolder_) {
        if (writeFolder() && putInPlace()) {
            return true;
        }
        // The temporary files go with their writers, then the folders.
        files_.clear();
        removeMadeFolders();
        return false;
    }
    if (files_.empty() && !current_) {
        startFile();  // an empty collection is still a file
    }
    if (current_ && !closeFile(files_.empty() ? path_ : partPath(files_.size() + 1))) {
        return false;
    }
    const std::size_t perFile = target_.format->recipesPerFile;
    if (perFile != 0 && files_.size() > 1) {
        notes.push_back(std::to_string(recipes_) + " Rezepte passen nicht in eine Rubrikdatei (" +
                        std::to_string(perFile) + " je Datei): verteilt auf " +
                        std::to_string(files_.size()) + " Dateien " +
                        inQuotes(files_.front().path) + " bis " + inQuotes(files_.back().path) +
                        ".");
    }
    noteLeftOverParts(notes);
    return putInPlace();
}

void OutputWriter::noteLeftOverParts(Notes& notes) {
    if (target_.format->recipesPerFile == 0) {
        return;
    }
    // Numbered files beyond the last written, as long as they go on without
    // a gap: parts of an earlier, larger run.
    std::vector<std::string> leftOver;
    for (std::size_t n = files_.size() == 1 ? 1 : files_.size() + 1;; ++n) {
        std::string part = partPath(n);
        if (!system_.fileStatus({part})) {
            break;
        }
        leftOver.push_back(std::move(part));
    }
    if (leftOver.empty()) {
        return;
    }
    std::string names;
    for (const std::string& part : leftOver) {
        names += (names.empty() ? "" : ", ") + inQuotes(part);
    }
    notes.push_back(names + " " + std::string(oneOrMany(leftOver.size(), "stammt", "stammen")) +
                    " aus einem fr\xC3\xBC"
                    "heren Lauf und " +
                    std::string(oneOrMany(leftOver.size(), "geh\xC3\xB6rt", "geh\xC3\xB6ren")) +
                    " nicht mehr zu dieser Sammlung.");
}

bool OutputWriter::writeFolder() {
    for (const OutputFile& file : target_.format->writeFolder(system_, path_, folderRecipes_)) {
        File written{file.path, nullptr, file.recipes};
        pending_ = file.bytes;
        if (!makeFolderOf(file.path) || !writePending(written)) {
            return false;
        }
        files_.push_back(std::move(written));
    }
    return true;
}

bool OutputWriter::makeFolderOf(const std::string& file) {
    const std::string folder = file.substr(0, file.rfind('/'));
    // The folders that are not there yet, innermost first.
    std::vector<std::string> missing;
    for (std::string dir = folder; !dir.empty() && !system_.fileStatus({dir});) {
        missing.push_back(dir);
        const std::size_t slash = dir.rfind('/');
        dir = slash == std::string::npos || slash == 0 ? std::string() : dir.substr(0, slash);
    }
    const bool made = system_.makeDirectories({folder});
    // Those made, also when making the rest failed.
    for (std::size_t i = missing.size(); i-- > 0;) {
        if (system_.fileStatus({missing[i]})) {
            madeFolders_.push_back(missing[i]);
        }
    }
    return made || fail(false, "der Ordner " + inQuotes(folder) + " kann nicht angelegt werden.");
}

void OutputWriter::removeMadeFolders() {
    for (std::size_t i = madeFolders_.size(); i-- > 0;) {
        system_.removeDirectoryNative({madeFolders_[i]});
    }
    madeFolders_.clear();
}

bool OutputWriter::putInPlace() {
    if (files_.size() == 1) {
        return files_.front().writer->commit() || fail(false, cannotWrite(files_.front().path));
    }
    // Every file is complete before the first is put in place; when one
    // cannot be, those already in place get their previous files back, so
    // that the collection is either wholly new or wholly as it was.
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].writer->commitRevertibly()) {
            continue;
        }
        std::string notRestored;
        for (std::size_t k = i; k-- > 0;) {
            if (!files_[k].writer->revert()) {
                notRestored += (notRestored.empty() ? "" : ", ") + inQuotes(files_[k].path);
            }
        }
        const std::string text =
            "Datei " + inQuotes(files_[i].path) + " kann nicht geschrieben werden; ";
        return fail(false, notRestored.empty()
                               ? text + "keine der " + std::to_string(files_.size()) +
                                     " Dateien wurde ge\xC3\xA4ndert."
                               : text + "nicht wiederhergestellt: " + notRestored + ".");
    }
    // Their end makes the renames durable, one flush per directory for all
    // of them, before the output counts as written.
    for (File& file : files_) {
        file.writer.reset();
    }
    return true;
}

std::vector<OutputWriter::Written> OutputWriter::written() const {
    if (asFolder_) {
        return {{path_, recipes_}};
    }
    std::vector<Written> all;
    for (const File& file : files_) {
        all.push_back({file.path, file.recipes});
    }
    return all;
}

}  // namespace rezepta::convert
