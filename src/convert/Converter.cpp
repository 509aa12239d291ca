#include "convert/Converter.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

#include "base/Charset.h"
#include "convert/CsvFormat.h"
#include "convert/JsonFormat.h"
#include "convert/MealMasterFormat.h"
#include "convert/RecordMapping.h"
#include "records/Category.h"
#include "records/RecordSet.h"
#include "storage/DataFileCodec.h"

namespace rezepta::convert {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Aufruf: rezepta-convert [--to FORMAT] [--category N] EINGABE... [-o AUSGABE]\n";

constexpr std::string_view kHelp =
    "\n"
    "Wandelt Rezepte zwischen den Rubrikdateien von Rezepta und den\n"
    "Austauschformaten um. Das Format jeder Eingabe wird am Inhalt erkannt,\n"
    "nicht an der Endung.\n"
    "\n"
    "Formate:\n"
    "  rzm rza rzs rzd rzk rzg  Rubrikdatei der Rubrik 1 bis 6\n"
    "  json                     schema.org-Rezepte als JSON-LD (UTF-8)\n"
    "  mmf                      MealMaster-Text (UTF-8)\n"
    "  csv                      CSV nach RFC 4180 (UTF-8), eine Spalte je Zeile\n"
    "\n"
    "Optionen:\n"
    "  --to FORMAT    Zielformat; ohne die Angabe gilt die Endung von AUSGABE\n"
    "  --category N   Rubrik 1 bis 6 f\xC3\xBCr Rezepte, die keine nennen\n"
    "                 (MealMaster, JSON anderer Programme)\n"
    "  -o AUSGABE     Zieldatei; ohne die Angabe die erste EINGABE mit der\n"
    "                 Endung des Zielformats\n"
    "  -h, --help     diese Hilfe\n"
    "\n"
    "In eine Rubrikdatei passen 250 Rezepte; mehr werden auf name-1.rzm,\n"
    "name-2.rzm, \xE2\x80\xA6 verteilt. Was nicht in die Zeilen eines Feldes passt, wird an\n"
    "Wortgrenzen umbrochen und, wenn es dann noch nicht passt, gek\xC3\xBCrzt; jede\n"
    "K\xC3\xBCrzung und jedes Zeichen, das Windows-1252 nicht kennt, wird gemeldet.\n"
    "\n"
    "Beispiele:\n"
    "  rezepta-convert --to json suppen.rzs          schreibt suppen.json\n"
    "  rezepta-convert suppen.json -o suppen.rzs\n"
    "  rezepta-convert --to rzk --category 5 omas.mmf -o kuchen.rzk\n"
    "\n"
    "Exit-Status: 0 erfolgreich, 1 fehlerhafte Eingabe oder Schreibfehler,\n"
    "2 falscher Aufruf.\n";

enum class Kind { DataFile, Json, MealMaster, Csv };

struct Format {
    Kind kind;
    int category = 0;  // for data files
};

std::string suffixOf(const Format& f) {
    switch (f.kind) {
        case Kind::DataFile:
            return std::string("rz") + category(f.category).suffixLetter;
        case Kind::Json:
            return "json";
        case Kind::MealMaster:
            return "mmf";
        case Kind::Csv:
            return "csv";
    }
    return {};
}

std::optional<Format> formatNamed(std::string_view name) {
    for (const Category& c : kCategories) {
        if (name == std::string("rz") + c.suffixLetter) {
            return Format{Kind::DataFile, c.number};
        }
    }
    if (name == "json") {
        return Format{Kind::Json};
    }
    if (name == "mmf" || name == "mm") {
        return Format{Kind::MealMaster};
    }
    if (name == "csv") {
        return Format{Kind::Csv};
    }
    return std::nullopt;
}

std::string_view extensionOf(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot + 1);
}

std::string_view withoutExtension(std::string_view path) {
    const std::string_view ext = extensionOf(path);
    return ext.empty() ? path : path.substr(0, path.size() - ext.size() - 1);
}

struct Options {
    std::optional<Format> to;
    int category = 0;
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    bool help = false;
};

// The options, or the text of what is wrong with them.
std::variant<Options, std::string> parseOptions(std::span<const std::string> args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
                return a.substr(name.size() + 1);
            }
            if (a == name && i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--to" || a.starts_with("--to=")) {
            const std::optional<std::string> v = value("--to");
            if (!v) {
                return std::string("--to ohne FORMAT.");
            }
            o.to = formatNamed(*v);
            if (!o.to) {
                return "unbekanntes Format " + inQuotes(*v) + ".";
            }
        } else if (a == "--category" || a.starts_with("--category=")) {
            const std::optional<std::string> v = value("--category");
            if (!v || v->size() != 1 || !isCategoryNumber((*v)[0] - '0')) {
                return std::string("--category verlangt eine Rubrik von 1 bis 6.");
            }
            o.category = (*v)[0] - '0';
        } else if (a == "-o" || a.starts_with("-o=")) {
            const std::optional<std::string> v = value("-o");
            if (!v || v->empty()) {
                return std::string("-o ohne AUSGABE.");
            }
            o.output = *v;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unbekannte Option " + inQuotes(a) + ".";
        } else {
            o.inputs.push_back(a);
        }
    }
    return o;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

ReadResult readDataFile(std::string_view bytes, std::string_view fileName) {
    ReadResult result;
    const DecodedDataFile decoded =
        decodeDataFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
    const std::string file = "Datei " + inQuotes(fileName) + ": ";
    if (decoded.error == DataFileError::NoCount) {
        result.error = file + "der Dateikopf endet vor der Anzahl der Datens\xC3\xA4tze.";
        return result;
    }
    const DataFileContent& content = *decoded.content;
    if (decoded.error == DataFileError::Truncated) {
        result.error = file + "endet in Datensatz " + std::to_string(content.records.size() + 1) +
                       " von " + std::to_string(content.header.count) + ".";
        return result;
    }
    if (content.header.widths != kFieldWidths) {
        result.notes.push_back(file +
                               "ungew\xC3\xB6hnliche Feldbreiten im Dateikopf; geschrieben werden "
                               "70, 25, 40, 35, 120, 120.");
    }
    if (content.trailingBytes > 0) {
        result.notes.push_back(file + std::to_string(content.trailingBytes) +
                               " Bytes nach dem letzten Datensatz nicht \xC3\xBC"
                               "bernommen.");
    }
    for (const Record& record : content.records) {
        result.recipes.push_back(recipeOfRecord(record, content.header.category));
    }
    return result;
}

// Reads one input, whatever its format.
ReadResult readInput(const std::string& path) {
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        ReadResult failed;
        failed.error = "Datei " + inQuotes(path) + " kann nicht gelesen werden.";
        return failed;
    }
    if (decodeHeaderCategory(std::as_bytes(std::span(bytes->data(), bytes->size())))) {
        return readDataFile(*bytes, path);
    }
    const std::string_view text = withoutBom(*bytes);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && (text[first] == '[' || text[first] == '{')) {
        return readJson(text, path);
    }
    if (looksLikeCsv(text)) {
        return readCsv(*bytes, path);
    }
    if (looksLikeMealMaster(text)) {
        return readMealMaster(*bytes, path);
    }
    ReadResult unknown;
    if (text.starts_with(kFileMagic)) {
        unknown.error = "Datei " + inQuotes(path) +
                        ": keine g\xC3\xBCltige Rubrikdatei (Kennung, Rubrik oder Feldzahl im "
                        "Dateikopf falsch).";
        return unknown;
    }
    unknown.error = placeOf(path, 1) +
                    "unbekanntes Format (keine Rubrikdatei, kein JSON, kein MealMaster, keine "
                    "CSV-Datei mit der Spalte \xE2\x80\x9E"
                    "Bezeichnung\xE2\x80\x9C).";
    return unknown;
}

struct OutputFile {
    std::string path;
    std::string bytes;
    std::size_t recipes;
};

std::vector<OutputFile> encodeOutput(const Format& format, const std::string& path,
                                     const std::vector<Recipe>& recipes, Notes& notes) {
    switch (format.kind) {
        case Kind::Json:
            return {{path, writeJson(recipes), recipes.size()}};
        case Kind::MealMaster:
            return {{path, writeMealMaster(recipes), recipes.size()}};
        case Kind::Csv:
            return {{path, writeCsv(recipes, notes), recipes.size()}};
        case Kind::DataFile:
            break;
    }
    std::vector<Record> records;
    records.reserve(recipes.size());
    for (const Recipe& recipe : recipes) {
        records.push_back(recordOfRecipe(recipe, notes));
    }
    if (records.size() <= kSetCapacity) {
        const std::vector<std::byte> bytes = encodeDataFile(format.category, records);
        return {{path, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                 records.size()}};
    }
    std::vector<OutputFile> files;
    const std::string stem(withoutExtension(path));
    std::string suffix = ".";
    suffix += suffixOf(format);
    for (std::size_t from = 0; from < records.size(); from += kSetCapacity) {
        const std::size_t n = std::min<std::size_t>(kSetCapacity, records.size() - from);
        const std::vector<std::byte> bytes =
            encodeDataFile(format.category, std::span(records).subspan(from, n));
        files.push_back({stem + "-" + std::to_string(files.size() + 1) + suffix,
                         std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                         n});
    }
    notes.push_back(std::to_string(records.size()) + " Rezepte passen nicht in eine Rubrikdatei (" +
                    std::to_string(kSetCapacity) + " je Datei): verteilt auf " +
                    std::to_string(files.size()) + " Dateien " + inQuotes(files.front().path) +
                    " bis " + inQuotes(files.back().path) + ".");
    return files;
}

// Writes every file to a temporary file first and puts them in place only
// when all were written; an error text otherwise.
std::optional<std::string> writeAll(Platform& platform, const std::vector<OutputFile>& files) {
    std::vector<std::unique_ptr<BinaryWriter>> writers;
    for (const OutputFile& file : files) {
        std::string ansiPath;
        if (!utf8ToAnsi(file.path, ansiPath)) {
            return "der Dateiname " + inQuotes(file.path) +
                   " enth\xC3\xA4lt Zeichen, die Windows-1252 nicht kennt.";
        }
        std::unique_ptr<BinaryWriter> writer = platform.createWrite(ansiPath);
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

}  // namespace

int runConvert(std::span<const std::string> args, Platform& platform, std::ostream& out,
               std::ostream& err) {
    const auto parsed = parseOptions(args);
    if (const std::string* wrong = std::get_if<std::string>(&parsed)) {
        err << "rezepta-convert: " << *wrong << "\n" << kUsage;
        return kExitUsage;
    }
    const Options& o = std::get<Options>(parsed);
    if (o.help) {
        out << kUsage << kHelp;
        return kExitOk;
    }
    const auto usageError = [&](const std::string& text) {
        err << "rezepta-convert: " << text << "\n" << kUsage;
        return kExitUsage;
    };
    if (o.inputs.empty()) {
        return usageError("keine EINGABE angegeben.");
    }
    std::optional<Format> format = o.to;
    if (!format && o.output) {
        format = formatNamed(extensionOf(*o.output));
    }
    if (!format) {
        return usageError("Zielformat fehlt: --to FORMAT oder AUSGABE mit passender Endung.");
    }
    if (format->kind == Kind::DataFile && o.category != 0 && o.category != format->category) {
        return usageError("--category " + std::to_string(o.category) +
                          " widerspricht dem Zielformat " + suffixOf(*format) + ".");
    }
    const std::string output =
        o.output ? *o.output
                 : std::string(withoutExtension(o.inputs.front())) + "." + suffixOf(*format);
    for (const std::string& input : o.inputs) {
        if (input == output) {
            return usageError("die Ausgabe " + inQuotes(output) +
                              " w\xC3\xBCrde die Eingabe \xC3\xBC"
                              "berschreiben; -o angeben.");
        }
    }

    std::vector<Recipe> recipes;
    Notes notes;
    for (const std::string& input : o.inputs) {
        ReadResult read = readInput(input);
        for (std::string& note : read.notes) {
            notes.push_back(std::move(note));
        }
        if (read.error) {
            for (const std::string& note : notes) {
                err << "Hinweis: " << note << "\n";
            }
            err << "rezepta-convert: " << *read.error << "\n";
            return kExitFailed;
        }
        for (Recipe& recipe : read.recipes) {
            recipes.push_back(std::move(recipe));
        }
    }
    const int fallbackCategory = o.category != 0                  ? o.category
                                 : format->kind == Kind::DataFile ? format->category
                                                                  : 0;
    for (Recipe& recipe : recipes) {
        if (recipe.category == 0) {
            recipe.category = fallbackCategory;
        }
    }

    const std::vector<OutputFile> files = encodeOutput(*format, output, recipes, notes);
    for (const std::string& note : notes) {
        err << "Hinweis: " << note << "\n";
    }
    if (const std::optional<std::string> failure = writeAll(platform, files)) {
        err << "rezepta-convert: " << *failure << "\n";
        return kExitFailed;
    }
    for (const OutputFile& file : files) {
        out << file.path << ": " << file.recipes << (file.recipes == 1 ? " Rezept" : " Rezepte")
            << " geschrieben.\n";
    }
    return kExitOk;
}

}  // namespace rezepta::convert
