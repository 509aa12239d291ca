/*
 * Keeps one constant table with a row per file format, and answers lookups by walking it from the
 * top and taking the first match. A row joins its names and message text to function pointers for
 * recognising, reading and writing, so the callers reach a format's code only through these
 * pointers. Lookups by name, by content or for folders hand out pointers into the table, which
 * lives as long as the program, so they can be kept. Row order decides which reader gets an input
 * that several rows would accept.
 */
#include "convert/Formats.h"

#include <array>

#include "convert/CategoryFileFormat.h"
#include "convert/CsvFormat.h"
#include "convert/JsonFormat.h"
#include "convert/MealMasterFormat.h"
#include "convert/NextcloudFormat.h"
#include "convert/RezKonvFormat.h"
#include "convert/WebPageFormat.h"
#include "records/RecordSet.h"

namespace rezepta::convert {

namespace {

// The position is the meaning here: targetNamed turns index i into category i + 1, so "rzs" at
// index 2 is category 3. Reordering the names would send recipes to another category.
constexpr std::array<std::string_view, 6> kCategoryFileNames{"rzm", "rza", "rzs",
                                                             "rzd", "rzk", "rzg"};
constexpr std::array<std::string_view, 1> kJsonNames{"json"};
constexpr std::array<std::string_view, 2> kMealMasterNames{"mmf", "mm"};
constexpr std::array<std::string_view, 1> kCsvNames{"csv"};
constexpr std::array<std::string_view, 2> kWebPageNames{"html", "htm"};
constexpr std::array<std::string_view, 1> kRezKonvNames{"rk"};
constexpr std::array<std::string_view, 2> kNextcloudNames{"zip", "nextcloud"};

// A member left out of a row keeps its default from Format, and a null pointer there means the
// ability is missing: the web page row sets no encoder, as it is only read. The initialisers must
// follow the order in which Format declares its members.
const std::array kFormats{
    Format{
        .names = kCategoryFileNames,
        .namesAreCategories = true,
        .notThis = "keine Rubrikdatei",
        .sniff = looksLikeCategoryFile,
        .read = readCategoryFile,
        .encoder = categoryFileEncoder,
        .recipesPerFile = kSetCapacity,
        .help = "  rzm rza rzs rzd rzk rzg  Rubrikdatei der Rubrik 1 bis 6\n",
    },
    Format{
        .names = kJsonNames,
        .notThis = "kein JSON",
        .sniff = looksLikeJson,
        .read = [](std::string_view bytes,
                   const InputContext& input) { return readJson(bytes, input.fileName); },
        .encoder = [](int) { return jsonEncoder(); },
        .help = "  json                     schema.org-Rezepte als JSON-LD (UTF-8)\n",
    },
    Format{
        .names = kWebPageNames,
        .notThis = "keine Webseite mit JSON-LD",
        .sniff = looksLikeWebPage,
        .read = readWebPage,
        .help = "  html                     gespeicherte Webseite mit schema.org-Rezepten\n"
                "                           (nur lesen)\n",
    },
    Format{
        .names = kCsvNames,
        .notThis = "keine CSV-Datei mit der Spalte \xE2\x80\x9E"
                   "Bezeichnung\xE2\x80\x9C",
        .sniff = looksLikeCsv,
        .read = readCsv,
        .encoder = [](int) { return csvEncoder(); },
        .help = "  csv                      CSV nach RFC 4180 (UTF-8), eine Spalte je Zeile\n",
    },
    Format{
        .names = kNextcloudNames,
        .notThis = "kein ZIP-Archiv",
        .sniff = looksLikeZip,
        .read = [](std::string_view bytes,
                   const InputContext& input) { return readNextcloudZip(bytes, input.fileName); },
        .encoder = [](int) { return nextcloudZipEncoder(); },
        .encoderMissing = zipLibraryMissing,
        .writeFolder = nextcloudFolderFiles,
        .readFolder = readNextcloudFolder,
        .help = "  nextcloud (zip)          Nextcloud-Cookbook-Ordner: je Rezept ein Unterordner\n"
                "                           mit recipe.json; ein ZIP-Archiv davon, wenn AUSGABE\n"
                "                           auf .zip endet\n",
    },
    // Before MealMaster: a collection that mixes both is read by the RezKonv
    // reader, which hands the MealMaster recipes on.
    Format{
        .names = kRezKonvNames,
        .notThis = "kein RezKonv",
        .sniff = looksLikeRezKonv,
        .read = [](std::string_view bytes,
                   const InputContext& input) { return readRezKonv(bytes, input); },
        .encoder = [](int) -> std::unique_ptr<RecipeEncoder> {
            // The lambda spells out its return type because it has to convert to the plain
            // function pointer in Format, whose return type must match exactly; make_unique alone
            // would give a pointer to the derived class.
            return std::make_unique<EachRecipeEncoder>(writeRezKonvRecipe);
        },
        .help = "  rk                       RezKonv-Text (UTF-8)\n",
    },
    Format{
        .names = kMealMasterNames,
        .notThis = "kein MealMaster",
        .sniff = looksLikeMealMaster,
        .read = readMealMaster,
        .encoder = [](int) -> std::unique_ptr<RecipeEncoder> {
            return std::make_unique<EachRecipeEncoder>(writeMealMasterRecipe);
        },
        .help = "  mmf                      MealMaster-Text (UTF-8)\n",
    },
};

}  // namespace

std::span<const Format> formats() {
    return kFormats;
}

// Names are compared exactly, so "CSV" finds nothing. A row that is only read is found as well, so
// a caller that wants to write must look at its encoder first.
std::optional<Target> targetNamed(std::string_view name) {
    for (const Format& format : kFormats) {
        for (std::size_t i = 0; i < format.names.size(); ++i) {
            if (format.names[i] != name) {
                continue;
            }
            if (format.namesAreCategories) {
                // The suffix is taken from the table and not from `name`, so the Target does not
                // depend on the caller's string.
                return Target{&format, format.names[i], static_cast<int>(i) + 1};
            }
            // An alias is written under the row's first name: "htm" gives the suffix "html" and
            // "nextcloud" gives "zip".
            return Target{&format, format.names.front(), 0};
        }
    }
    return std::nullopt;
}

const Format* folderFormat() {
    for (const Format& format : kFormats) {
        if (format.readFolder != nullptr) {
            return &format;
        }
    }
    return nullptr;
}

const Format* formatOf(std::string_view bytes) {
    for (const Format& format : kFormats) {
        // Called without a null check, so a new row must set its sniff.
        if (format.sniff(bytes)) {
            return &format;
        }
    }
    return nullptr;
}

std::string noKnownFormat() {
    std::string text;
    for (const Format& format : kFormats) {
        // The comma goes before each entry but the first, so the list ends without one.
        text += (text.empty() ? "" : ", ") + std::string(format.notThis);
    }
    return text;
}

}  // namespace rezepta::convert
