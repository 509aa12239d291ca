#pragma once

// The files one run of rezepta-convert writes: the output, or for a format
// with a limit of recipes per file, "name-1.suffix", "name-2.suffix", …
// Every file is written to a temporary file of its own as the recipes come,
// in blocks through the platform's writer, and all are put in place
// together once the last recipe has come; on any failure no file that was
// there before has changed.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/SystemServices.h"
#include "convert/Formats.h"
#include "convert/Recipe.h"

namespace rezepta::convert {

// A file whose bytes are made whole before it is written.
struct OutputFile {
    std::string path;  // the file system's bytes
    std::string bytes;
    std::size_t recipes = 0;
};

// Why the output was not written, in a German sentence: a wrong call (an
// output that would replace an input; exit status 2) or a failure (1).
struct OutputFailure {
    bool wrongCall = false;
    std::string text;
};

// The usage error when writing `output` would replace one of the inputs:
// the same path, or another path (a link, "..", a second hard link) to the
// same file.
std::optional<std::string> replacesAnInput(SystemServices& system, const std::string& output,
                                           std::span<const std::string> inputs);

// The path without its suffix ("a/b.json" → "a/b"); a dot in a directory
// name is no suffix.
std::string_view withoutSuffix(std::string_view path);

// The output in the target's format at `path`, written recipe by recipe;
// for a format kept as a folder tree, when `path` does not end in its
// suffix, the tree of that folder, written when the last recipe has come.
class OutputWriter {
public:
    // No file may replace one of `inputs`, which must outlive the writer.
    OutputWriter(SystemServices& system, const Target& target, std::string path,
                 std::span<const std::string> inputs);
    ~OutputWriter();

    // Adds one recipe; cuts and substitutions go to `notes`. False after a
    // failure (see failure()), after which nothing more is written.
    bool add(const Recipe& recipe, Notes& notes);
    // The same for a record of a category file, written without its recipe
    // where the format allows. REQUIRES: isCategoryNumber(category).
    bool add(const Record& record, int category, Notes& notes);
    // For an output that is one file of a format whose runs of recipes can
    // be encoded apart (RecipeEncoder::continuing): the encoder for the
    // recipes after the first `before`. nullptr for any other output, whose
    // recipes must come through add().
    std::unique_ptr<RecipeEncoder> encoderAfter(std::size_t before) const;
    // Adds the bytes of the next `recipes` recipes, as encoderAfter(the
    // number added so far) encoded them. False as add() is. REQUIRES:
    // encoderAfter() gives an encoder.
    bool addEncoded(std::string_view bytes, std::size_t recipes);
    // Completes the last file and puts every file in place, all or none; a
    // split into several files and parts of an earlier, larger run are
    // named in `notes`. False on failure: then no file or folder of the new
    // output remains, and every file that was there is as it was.
    bool finish(Notes& notes);

    // Set from the start when the output cannot be written on this machine
    // at all (Format::encoderMissing).
    const std::optional<OutputFailure>& failure() const { return failure_; }
    struct Written {
        std::string path;  // a file, or the folder of a folder tree
        std::size_t recipes = 0;
    };
    // What finish() put in place.
    std::vector<Written> written() const;

private:
    struct File {
        std::string path;
        std::unique_ptr<BinaryWriter> writer;
        std::size_t recipes = 0;
    };

    // Adds one recipe, whose encoding `encode` appends to the file's bytes;
    // `recipe` gives it to a folder tree.
    template <class Encode, class MakeRecipe>
    bool addWith(const Encode& encode, const MakeRecipe& recipe);
    void startFile();
    bool closeFile(const std::string& path);
    bool open(File& file);
    bool writePending(File& file);
    bool writeBytes(File& file, std::string_view bytes);
    bool fail(bool wrongCall, std::string text);
    std::string partPath(std::size_t n) const;
    bool writeFolder();
    bool makeFolderOf(const std::string& file);
    void noteLeftOverParts(Notes& notes);
    bool putInPlace();
    void removeMadeFolders();

    SystemServices& system_;
    const Target target_;
    const std::string path_;
    const std::span<const std::string> inputs_;
    const bool asFolder_;
    std::vector<File> files_;
    std::unique_ptr<RecipeEncoder> encoder_;  // of the file being written
    std::unique_ptr<File> current_;
    std::string pending_;  // its bytes not yet handed to the writer
    std::size_t recipes_ = 0;
    std::vector<Recipe> folderRecipes_;     // a folder tree's, until the end
    std::vector<std::string> madeFolders_;  // in the order they were made
    std::optional<OutputFailure> failure_;
};

}  // namespace rezepta::convert
