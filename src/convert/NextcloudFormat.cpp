/*
 * Stores recipes as one folder each with a recipe.json in it, on disk or in a ZIP archive, and
 * reads both back. The two writers get their folder names from folderNames and pass each recipe's
 * index to writeNextcloudRecipe; the two readers collect the files as RecipeFile and hand them to
 * recipesOf, which puts them in order and parses them. libzip is reached through the table from
 * zipCalls(), which may be null: reading reports that as an error, while writing an archive with
 * recipes requires the table, so zipLibraryMissing has to be asked first.
 */
#include "convert/NextcloudFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <set>

#include "base/Require.h"
#include "convert/InputFile.h"
#include "convert/JsonFormat.h"
#include "convert/ZipLibrary.h"

namespace rezepta::convert {

namespace {

constexpr std::string_view kRecipeFile = "recipe.json";
// In bytes, not characters; an umlaut takes two of them in UTF-8.
constexpr std::size_t kMaxFolderName = 100;
// A recipe.json holds text only, a few kilobytes; what claims more in an
// archive is not one.
constexpr std::uint64_t kMaxRecipeFile = std::uint64_t{16} << 20;

// Names Windows keeps for devices, whatever follows after a dot.
constexpr std::array<std::string_view, 22> kDeviceNames{
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

// Folds only A to Z and replaces byte by byte, so the length stays the same, which safeFolderName
// relies on, and UTF-8 characters beyond ASCII pass unchanged.
std::string foldedCase(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return folded;
}

// Windows drops blanks and dots at the end of a name, so a folder would not be found under the
// name given. Dots at the front stay, but a name of nothing but dots ends up empty.
void trimEnds(std::string& name) {
    const auto first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
        name.pop_back();
    }
}

// Cuts a UTF-8 text to at most `size` bytes without splitting a character.
void cutTo(std::string& text, std::size_t size) {
    if (text.size() <= size) {
        return;
    }
    // text[size] is the first byte to go. If it continues a character, the cut moves back to where
    // that character starts: 99 letters and a "ü" are 101 bytes, the cut at 100 falls inside the
    // "ü", and 99 bytes remain.
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
        --size;
    }
    text.resize(size);
}

// Turns a recipe's name into one path component: "Reis/Bohnen?" becomes "Reis_Bohnen_". The result
// is never empty, but it need not be unique; folderNames sees to that.
std::string safeFolderName(std::string_view recipeName) {
    std::string name;
    for (const char c : recipeName) {
        const auto u = static_cast<unsigned char>(c);
        // The test for control characters comes first and also catches a zero byte, for which
        // strchr would find the end of its list.
        const bool forbidden = u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
        name += forbidden ? '_' : c;
    }
    trimEnds(name);
    cutTo(name, kMaxFolderName);
    // Once more, because the cut may have left a blank or a dot at the end.
    trimEnds(name);
    // Only the part before the first dot decides: "CON.alt" becomes "CON_.alt", and "nul" becomes
    // "nul_". The stem's length fits `name` as well, since folding keeps it.
    const std::string stem = foldedCase(name.substr(0, name.find('.')));
    if (std::find(kDeviceNames.begin(), kDeviceNames.end(), stem) != kDeviceNames.end()) {
        name = stem.size() < name.size()
                   ? name.substr(0, stem.size()) + '_' + name.substr(stem.size())
                   : name + '_';
    }
    return name.empty() ? std::string("Rezept") : name;
}

// One recipe.json found in a folder or an archive.
struct RecipeFile {
    std::string name;  // for messages and the order of those without a position
    std::string bytes;
};

// Reads every file; in the order the recipes were written, those without a
// position after them by name.
ReadResult recipesOf(std::vector<RecipeFile> files) {
    // Sorting by name first makes the result independent of the order in which a folder or an
    // archive lists its files.
    std::sort(files.begin(), files.end(),
              [](const RecipeFile& a, const RecipeFile& b) { return a.name < b.name; });
    // Points into `files`, which must not be changed or sorted again from here on.
    std::vector<std::pair<std::optional<std::size_t>, const RecipeFile*>> ordered;
    for (const RecipeFile& file : files) {
        ordered.emplace_back(nextcloudPosition(file.bytes), &file);
    }
    // Stable, so that files without a position, or with the same one, keep their order by name.
    // With a (none), b (1) and c (0) the order is c, b, a.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.first.has_value() && (!b.first.has_value() || *a.first < *b.first);
    });
    ReadResult result;
    for (const auto& [position, file] : ordered) {
        ReadResult one = readJson(file->bytes, file->name);
        // Taken over before the error is looked at, so the notes of a file that fails are kept
        // too.
        for (std::string& note : one.notes) {
            result.notes.push_back(std::move(note));
        }
        // The first file that fails ends the reading; recipes from the files before it stay in the
        // result.
        if (one.error) {
            result.error = std::move(one.error);
            return result;
        }
        for (Recipe& recipe : one.recipes) {
            result.recipes.push_back(std::move(recipe));
        }
    }
    return result;
}

// The deleters carry the function to call, because libzip's functions are reached through
// ZipCalls. Discarding fits an archive opened for reading, as there is nothing to write back.
struct ArchiveCloser {
    decltype(&::zip_discard) discard;
    void operator()(zip_t* archive) const { discard(archive); }
};
struct ZipFileCloser {
    decltype(&::zip_fclose) close;
    void operator()(zip_file_t* file) const { close(file); }
};

// The content of entry `index`, which the archive says is `size` bytes.
std::optional<std::string> entryBytes(const ZipCalls& z, zip_t* archive, zip_uint64_t index,
                                      std::uint64_t size) {
    const std::unique_ptr<zip_file_t, ZipFileCloser> file(z.fileOpenIndex(archive, index, 0),
                                                          ZipFileCloser{z.fileClose});
    if (!file) {
        return std::nullopt;
    }
    // The size comes from the archive and is allocated in one go, so the caller has to limit it
    // beforehand.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const zip_int64_t n = z.fileRead(file.get(), bytes.data() + filled, bytes.size() - filled);
        // A read may return less than asked for, hence the loop; 0 here means that the entry ends
        // before its stated size.
        if (n <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
    }
    char beyond = 0;
    // Only a clean end gives 0. One more byte means that the entry is longer than stated, and a
    // negative result is a read error; both reject the entry.
    if (z.fileRead(file.get(), &beyond, 1) != 0) {
        return std::nullopt;
    }
    return bytes;
}

bool isRecipeFile(std::string_view path) {
    // An equal path is dealt with first, so in the second test the path is longer than the name
    // and the index cannot fall below 0. "Suppe/recipe.json" passes at any depth, "myrecipe.json"
    // does not.
    return path == kRecipeFile ||
           (path.ends_with(kRecipeFile) && path[path.size() - kRecipeFile.size() - 1] == '/');
}

}  // namespace

// Gives one name per recipe, in the same order, none equal to another or to one in `taken` when
// the case of A to Z is ignored. With "suppe" taken, two recipes called "Suppe" get "Suppe (2)"
// and "Suppe (3)".
std::vector<std::string> folderNames(std::span<const Recipe> recipes,
                                     const std::vector<std::string>& taken) {
    std::set<std::string> used;
    for (const std::string& name : taken) {
        used.insert(foldedCase(name));
    }
    std::vector<std::string> folders;
    for (const Recipe& recipe : recipes) {
        // The whole name: title() is cut to a length for messages.
        const std::vector<std::string>& name = recipe.fields[1];
        const std::string base =
            safeFolderName(name.empty() || name.front().empty() ? recipe.title() : name.front());
        std::string folder = base;
        for (int n = 2; used.contains(foldedCase(folder)); ++n) {
            folder = base + " (" + std::to_string(n) + ")";
        }
        used.insert(foldedCase(folder));
        folders.push_back(std::move(folder));
    }
    return folders;
}

// Only prepares paths and contents; nothing is written here. Names already in the directory count
// as taken, so a recipe gets a new folder beside an existing one. A directory that cannot be
// listed counts as empty.
std::vector<OutputFile> nextcloudFolderFiles(SystemServices& system, const std::string& directory,
                                             std::span<const Recipe> recipes) {
    std::vector<std::string> taken;
    if (const auto present = system.directoryNamesNative({directory})) {
        for (const NativePath& name : *present) {
            taken.push_back(name.bytes);
        }
    }
    const std::vector<std::string> names = folderNames(recipes, taken);
    const std::string prefix = directory.ends_with('/') ? directory : directory + "/";
    std::vector<OutputFile> files;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // The index goes into the file's content, so that recipesOf can restore the order, which
        // the folder names do not tell.
        files.push_back({prefix + names[i] + "/" + std::string(kRecipeFile),
                         writeNextcloudRecipe(recipes[i], i), 1});
    }
    return files;
}

std::string writeNextcloudZip(std::span<const Recipe> recipes) {
    const std::vector<std::string> names = folderNames(recipes, {});
    // Has to outlive z.close(): the sources below only point at these strings, and libzip reads
    // them when it closes the archive. All are added before the first pointer is taken, as growing
    // the vector could move them.
    std::vector<std::string> contents;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        contents.push_back(writeNextcloudRecipe(recipes[i], i));
    }
    // Answered before the library is asked for, so an empty list works without libzip.
    if (recipes.empty()) {
        // libzip writes no archive without entries; this is the end record
        // of an empty one.
        return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    }
    // The archive is built in memory, so that the output goes through the
    // platform's writer like every other; libzip fails here only for want
    // of memory.
    const ZipCalls* const loaded = zipCalls();
    REZEPTA_REQUIRE(loaded != nullptr);
    const ZipCalls& z = *loaded;
    zip_source_t* buffer = z.sourceBufferCreate(nullptr, 0, 0, nullptr);
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    // On success the archive takes over the reference to `buffer`; on failure it stays here and
    // has to be freed.
    zip_t* archive = z.openFromSource(buffer, ZIP_TRUNCATE, nullptr);
    if (archive == nullptr) {
        z.sourceFree(buffer);
        throw std::bad_alloc();
    }
    // A second reference, because closing the archive gives up its own and the finished bytes are
    // still to be read from the buffer.
    z.sourceKeep(buffer);
    bool built = true;
    for (std::size_t i = 0; i < recipes.size() && built; ++i) {
        const std::string folder = names[i] + "/";
        zip_source_t* file = z.sourceBuffer(archive, contents[i].data(), contents[i].size(), 0);
        built = z.dirAdd(archive, folder.c_str(), ZIP_FL_ENC_UTF_8) >= 0 && file != nullptr &&
                z.fileAdd(archive, (folder + std::string(kRecipeFile)).c_str(), file,
                          ZIP_FL_ENC_UTF_8) >= 0;
        // fileAdd takes over the source only when it succeeds. After any failure in this round it
        // still belongs to this function.
        if (!built && file != nullptr) {
            z.sourceFree(file);
        }
    }
    // An incomplete archive is not closed at all. A close that fails leaves the archive open, so
    // in both cases it has to be discarded before the reference kept above is freed.
    if (!built || z.close(archive) != 0) {
        z.discard(archive);
        z.sourceFree(buffer);
        throw std::bad_alloc();
    }
    std::string bytes;
    zip_stat_t stat;
    z.statInit(&stat);
    if (z.sourceStat(buffer, &stat) == 0 && z.sourceOpen(buffer) == 0) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t n = z.sourceRead(buffer, bytes.data(), bytes.size());
        z.sourceClose(buffer);
        // A short read counts as a failure, otherwise the archive would end in zero bytes from the
        // resize.
        built = n == static_cast<zip_int64_t>(bytes.size());
    } else {
        built = false;
    }
    z.sourceFree(buffer);
    if (!built) {
        throw std::bad_alloc();
    }
    return bytes;
}

namespace {

// The archive's directory comes after every entry: it is built when the
// last recipe has come.
class NextcloudZipEncoder : public RecipeEncoder {
public:
    // Keeps a copy of each recipe and leaves the output untouched, so nothing appears in it before
    // finish() and all recipes are held in memory until then.
    void add(const Recipe& recipe, std::string&, Notes&) override { recipes_.push_back(recipe); }
    void finish(std::string& out, Notes&) override { out += writeNextcloudZip(recipes_); }

private:
    std::vector<Recipe> recipes_;
};

}  // namespace

std::unique_ptr<RecipeEncoder> nextcloudZipEncoder() {
    return std::make_unique<NextcloudZipEncoder>();
}

// The message to show when libzip cannot be used, or nothing when it can.
std::optional<std::string_view> zipLibraryMissing() {
    return zipCalls() == nullptr ? std::optional(kZipLibraryMissing) : std::nullopt;
}

// The first signature begins an archive with entries, the second an empty one, such as
// writeNextcloudZip gives for no recipes.
bool looksLikeZip(std::string_view bytes) {
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

ReadResult readNextcloudZip(std::string_view bytes, std::string_view fileName) {
    ReadResult result;
    const std::string file = "Datei " + inQuotes(fileName) + ": ";
    const ZipCalls* const loaded = zipCalls();
    if (loaded == nullptr) {
        result.error = file + std::string(kZipLibraryMissing);
        return result;
    }
    const ZipCalls& z = *loaded;
    zip_error_t error;
    z.errorInit(&error);
    // The source refers to `bytes` without copying them, so they have to stay in place while the
    // archive is open.
    zip_source_t* source = z.sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        source == nullptr ? nullptr : z.openFromSource(source, ZIP_RDONLY, &error),
        ArchiveCloser{z.discard});
    if (!archive) {
        // The text has to be fetched before errorFini releases what it is made from.
        result.error = file + "kein lesbares ZIP-Archiv (" + z.errorText(&error) + ").";
        z.errorFini(&error);
        // An archive that did not open has not taken over the source; one that did open frees it
        // when it is discarded.
        if (source != nullptr) {
            z.sourceFree(source);
        }
        return result;
    }
    z.errorFini(&error);
    std::vector<RecipeFile> files;
    std::uint64_t total = 0;
    const zip_int64_t entries = z.entryCount(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        // The name may be read only when its flag is set, so the flag is tested before
        // isRecipeFile. Entries of other kinds, such as pictures or the folders themselves, are
        // passed over.
        if (z.statIndex(archive.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
            !isRecipeFile(stat.name)) {
            continue;
        }
        const std::string entry = std::string(fileName) + "/" + stat.name;
        // Checked before anything is unpacked, since a small archive can claim huge entries. Each
        // size is limited before it is added, so the sum cannot overflow, and `total` limits all
        // the files together. One entry over a limit fails the whole archive.
        if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMaxRecipeFile ||
            total + stat.size > kMaxInputSize) {
            result.error =
                "Datei " + inQuotes(entry) + " ist zu gro\xC3\x9F f\xC3\xBCr ein Rezept.";
            return result;
        }
        total += stat.size;
        std::optional<std::string> content = entryBytes(z, archive.get(), index, stat.size);
        if (!content) {
            result.error = "Datei " + inQuotes(entry) + " kann nicht entpackt werden (" +
                           z.archiveErrorText(archive.get()) + ").";
            return result;
        }
        files.push_back({entry, std::move(*content)});
    }
    if (files.empty()) {
        result.error = file + "das Archiv enth\xC3\xA4lt keine recipe.json.";
        return result;
    }
    return recipesOf(std::move(files));
}

// Looks in the directory itself and one level below it, unlike the archive reader, which takes a
// recipe.json at any depth.
ReadResult readNextcloudFolder(SystemServices& system, const std::string& directory) {
    ReadResult result;
    const std::optional<std::vector<NativePath>> names = system.directoryNamesNative({directory});
    if (!names) {
        result.error = "Ordner " + inQuotes(directory) + " kann nicht gelesen werden.";
        return result;
    }
    const std::string prefix = directory.ends_with('/') ? directory : directory + "/";
    std::vector<std::string> paths;
    const auto isFile = [&](const std::string& path) {
        const std::optional<FileStatus> status = system.fileStatus({path});
        return status && status->kind == FileKind::Regular;
    };
    // So that the folder of a single recipe can be given as well as the one that holds them all.
    if (isFile(prefix + std::string(kRecipeFile))) {
        paths.push_back(prefix + std::string(kRecipeFile));
    }
    std::size_t without = 0;
    for (const NativePath& name : *names) {
        const std::optional<FileStatus> status = system.fileStatus({prefix + name.bytes});
        // Plain files beside the recipe folders are ignored and do not count as skipped.
        if (!status || status->kind != FileKind::Directory) {
            continue;
        }
        const std::string path = prefix + name.bytes + "/" + std::string(kRecipeFile);
        if (isFile(path)) {
            paths.push_back(path);
        } else {
            ++without;
        }
    }
    if (paths.empty()) {
        result.error = "Ordner " + inQuotes(directory) +
                       ": kein Unterordner mit einer recipe.json (Nextcloud Cookbook).";
        return result;
    }
    std::vector<RecipeFile> files;
    for (const std::string& path : paths) {
        InputBytes input = readInputFile(system, path);
        // One file that cannot be read fails the whole folder, before any recipe is parsed.
        if (input.error) {
            result.error = std::move(input.error);
            return result;
        }
        files.push_back({path, std::move(input.bytes)});
    }
    // Replaces the whole result, so the note on skipped folders can be added only afterwards.
    result = recipesOf(std::move(files));
    if (without > 0) {
        result.notes.push_back("Ordner " + inQuotes(directory) + ": " + std::to_string(without) +
                               " Unterordner ohne recipe.json \xC3\xBC"
                               "bersprungen.");
    }
    return result;
}

}  // namespace rezepta::convert
