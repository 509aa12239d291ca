// Feeds arbitrary bytes to the readers of rezepta-convert. Whatever they
// accept must fit into records without leaving a slot; the MealMaster reader
// must read the same recipes when the lines carry trailing blanks or the
// blank lines are doubled, as files edited by hand do; any bytes taken as
// records must come back byte for byte through JSON-LD, CSV and a Nextcloud
// Cookbook archive, and every format must write them as it writes the
// recipes made of them; and any bytes taken as a text come back through the
// HTML escaping of JSON-LD. The readers' own JSON parser takes exactly the
// texts that nlohmann's takes, up to the depth it is given.
//
// Inputs may be up to kMaxLength bytes, enough to nest JSON past the depth
// the reader refuses (64) many times over; the seeds hold one of each input
// format.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "convert/CsvFormat.h"
#include "convert/Formats.h"
#include "convert/HtmlText.h"
#include "convert/JsonFormat.h"
#include "convert/JsonValue.h"
#include "convert/MealMasterFormat.h"
#include "convert/NextcloudFormat.h"
#include "convert/RecordMapping.h"
#include "convert/RezKonvFormat.h"
#include "convert/WebPageFormat.h"

namespace {

using namespace rezepta;
using namespace rezepta::convert;
using rezepta::fuzz::check;

void checkFits(const ReadResult& read) {
    for (const Recipe& recipe : read.recipes) {
        Notes notes;
        const Record record = recordOfRecipe(recipe, notes);
        for (int n = 1; n <= kLineCount; ++n) {
            check(record.line(n).size() <= lineCapacity(n) || recipe.stored);
        }
    }
}

// `text` with two blanks more at the end of every line (before a CR), or,
// when `doubleBlankLines`, with every line of nothing but blanks written twice.
std::string relaidOut(std::string_view text, bool doubleBlankLines) {
    std::string out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        const bool cr = line.ends_with('\r');
        line.remove_suffix(cr ? 1 : 0);
        const std::string newline = std::string(cr ? "\r" : "") + (end < text.size() ? "\n" : "");
        if (!doubleBlankLines) {
            out += std::string(line) + "  " + newline;
        } else if (line.find_first_not_of(" \t") == std::string_view::npos && end < text.size()) {
            out += std::string(line) + newline + std::string(line) + newline;
        } else {
            out += std::string(line) + newline;
        }
        from = end + 1;
    }
    return out;
}

bool sameRecipes(const ReadResult& a, const ReadResult& b) {
    if (a.error.has_value() != b.error.has_value() || a.recipes.size() != b.recipes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.recipes.size(); ++i) {
        if (a.recipes[i].fields != b.recipes[i].fields ||
            a.recipes[i].category != b.recipes[i].category) {
            return false;
        }
    }
    return true;
}

void checkMealMasterLayout(std::string_view text) {
    const ReadResult plain = readMealMaster(text, {"f.mmf"});
    for (const bool doubleBlankLines : {false, true}) {
        check(sameRecipes(plain, readMealMaster(relaidOut(text, doubleBlankLines), {"f.mmf"})));
    }
}

// Every format writes the records as it writes the recipes made of them,
// the same bytes and notes (the Nextcloud archive's entries carry the time
// they are written).
void checkRecordsWrittenAsRecipes(const std::vector<Record>& records,
                                  const std::vector<Recipe>& recipes) {
    for (const Format& format : formats()) {
        if (format.encoder == nullptr || format.writeFolder != nullptr) {
            continue;
        }
        const auto direct = format.encoder(2);
        const auto throughRecipes = format.encoder(2);
        std::string directBytes;
        std::string recipeBytes;
        Notes directNotes;
        Notes recipeNotes;
        for (std::size_t i = 0; i < records.size(); ++i) {
            direct->addRecord(records[i], 2, directBytes, directNotes);
            throughRecipes->add(recipes[i], recipeBytes, recipeNotes);
        }
        direct->finish(directBytes, directNotes);
        throughRecipes->finish(recipeBytes, recipeNotes);
        check(directBytes == recipeBytes && directNotes == recipeNotes);
    }
}

void checkRoundTrip(const std::vector<Record>& records) {
    std::vector<Recipe> recipes;
    for (const Record& r : records) {
        recipes.push_back(recipeOfRecord(r, 2));
    }
    checkRecordsWrittenAsRecipes(records, recipes);
    Notes notes;
    std::vector<ReadResult> backs{readJson(writeJson(recipes), "f.json"),
                                  readCsv(writeCsv(recipes, notes), {"f.csv"})};
    if (!recipes.empty()) {  // an archive without a recipe.json is no collection
        backs.push_back(readNextcloudZip(writeNextcloudZip(recipes), "f.zip"));
    }
    for (const ReadResult& back : backs) {
        check(!back.error);
        check(back.recipes.size() == records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            Notes none;
            check(recordOfRecipe(back.recipes[i], none).bytes == records[i].bytes);
            check(back.recipes[i].category == 2);
        }
    }
}

// The deepest nesting of "[" and "{" outside strings.
std::size_t nestingOf(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            i += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

void checkJsonGrammar(std::string_view text) {
    constexpr std::size_t kDepth = 64;
    const bool taken = parseJson(text, kDepth, [](const JsonValue&) {});
    check(taken == (nlohmann::json::accept(text) && nestingOf(text) <= kDepth));
}

constexpr std::size_t kMaxLength = 64 * 1024;

}  // namespace

// Gives the run its length limit unless the command line names one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args(*argv, *argv + *argc);
    static std::string maxLen = "-max_len=" + std::to_string(kMaxLength);
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with("-max_len=")) {
            return 0;
        }
    }
    args.insert(args.begin() + 1, maxLen.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkJsonGrammar(text);
    checkFits(readJson(text, "f.json"));
    checkFits(readWebPage(text, {"f.html"}));
    for (const CodePage page : {CodePage::Utf8, CodePage::Windows1252, CodePage::Dos}) {
        checkFits(readMealMaster(text, {"f.mmf", page}));
        checkFits(readCsv(text, {"f.csv", page}));
    }
    checkFits(readMealMaster(text, {"f.mmf"}));
    checkMealMasterLayout(text);
    checkFits(readCsv(text, {"f.csv"}));
    check(textOfHtml(escapeForHtml(text), false) == text);
    check(textOfHtml(escapeForHtml(text), true) == text);
    checkFits(readRezKonv(text, {"f.rk"}));
    checkFits(readNextcloudZip(text, "f.zip"));

    std::vector<Record> records((size + kRecordSize - 1) / kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t n = std::min(kRecordSize, size - i * kRecordSize);
        std::memcpy(records[i].bytes.data(), data + i * kRecordSize, n);
    }
    checkRoundTrip(records);
    return 0;
}
