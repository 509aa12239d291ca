#pragma once

// The formats rezepta-convert reads and writes, as one table. A row names
// the format (its --to names, which are also the suffixes it is known by),
// says how to recognise it by its content, and gives its reader and writer.
// Adding a format is adding a row to kFormats in Formats.cpp: a sniff
// function, a reader, an encoder and the line of --help.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/SystemServices.h"
#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"

namespace rezepta::convert {

struct OutputFile;

struct Format {
    // The --to names; the first is the suffix written. For category files
    // the i-th name is the file of category i + 1 (see namesAreCategories).
    std::span<const std::string_view> names;
    bool namesAreCategories = false;
    // How the unknown-format message says "not this": "kein JSON".
    std::string_view notThis;
    // Whether the bytes of a whole input look like this format. Rows are
    // asked in table order; the first that says yes reads the input.
    bool (*sniff)(std::string_view bytes) = nullptr;
    ReadResult (*read)(std::string_view bytes, const InputContext& input) = nullptr;
    // The writer of one output file. `category` is the file's category for
    // category files, 0 otherwise (the recipes carry their own). nullptr for
    // a format that is only read.
    std::unique_ptr<RecipeEncoder> (*encoder)(int category) = nullptr;
    // Why the encoder cannot run on this machine, when it cannot (a library
    // it loads is missing); nullptr for an encoder that always can.
    std::optional<std::string_view> (*encoderMissing)() = nullptr;
    // At most this many recipes go into one file, 0 for any number; more
    // are split into "name-1.suffix", "name-2.suffix", …
    std::size_t recipesPerFile = 0;
    // For a format that is also kept as a folder tree: the files that hold
    // `recipes` in the folder `path`, written when the output's suffix is not
    // the format's; and the reader of a folder given as input.
    std::vector<OutputFile> (*writeFolder)(SystemServices& system, const std::string& path,
                                           std::span<const Recipe> recipes) = nullptr;
    ReadResult (*readFolder)(SystemServices& system, const std::string& path) = nullptr;
    // Its lines in --help under "Formate:".
    std::string_view help;
};

// Every format, in the order in which inputs are recognised.
std::span<const Format> formats();

// A format chosen for output: the row, the suffix it writes and, for a
// category file, the category.
struct Target {
    const Format* format = nullptr;
    std::string_view suffix;
    int category = 0;
};

// The target of a --to name or a suffix; nothing when no row knows it.
std::optional<Target> targetNamed(std::string_view name);

// The row that reads folders; nullptr when none does.
const Format* folderFormat();

// The first row whose sniff takes the bytes; nullptr when none does.
const Format* formatOf(std::string_view bytes);

// "keine Rubrikdatei, kein JSON, …": every row's notThis, for the message
// about an input of no known format.
std::string noKnownFormat();

}  // namespace rezepta::convert
