#include "convert/CsvFormat.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "base/Charset.h"
#include "convert/Base64.h"
#include "convert/RecordMapping.h"
#include "convert/UnicodeText.h"
#include "records/Category.h"

namespace rezepta::convert {

namespace {

constexpr std::string_view kCategoryColumn = "Rubrik";
constexpr std::string_view kRecordColumn = "Datensatz";

std::vector<std::string> headerColumns() {
    std::vector<std::string> columns{std::string(kCategoryColumn)};
    for (int n = 1; n <= kLineCount; ++n) {
        columns.push_back(toUtf8(lineName(n)));
    }
    columns.emplace_back(kRecordColumn);
    return columns;
}

void appendCell(std::string& out, std::string_view cell) {
    // One search for each byte runs faster than one search for any of them.
    const auto lacks = [&](char c) { return cell.find(c) == std::string_view::npos; };
    if (lacks(',') && lacks('"') && lacks('\r') && lacks('\n')) {
        out += cell;
        return;
    }
    out += '"';
    for (std::size_t quote = cell.find('"'); quote != std::string_view::npos;
         quote = cell.find('"')) {
        out += cell.substr(0, quote + 1);
        out += '"';
        cell.remove_prefix(quote + 1);
    }
    out += cell;
    out += '"';
}

void appendRow(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendCell(out, cells[i]);
    }
    out += "\r\n";
}

// The row of a record: its category's name (empty for none), each line in
// UTF-8, and the record in Base64 where its lines cannot give it back.
void appendRecordRow(std::string& out, const Record& record, int category) {
    if (isCategoryNumber(category)) {
        appendCell(out, categoryName(category));
    }
    // Written before it is read: not cleared for every row.
    std::array<char, 3 * kRecordSize> utf8;
    for (int n = 1; n <= kLineCount; ++n) {
        const char* end = ansiToUtf8(record.line(n), utf8.data());
        out += ',';
        appendCell(out, std::string_view(utf8.data(), static_cast<std::size_t>(end - utf8.data())));
    }
    out += ',';
    if (!plainRuleKeeps(record)) {
        appendCell(out, base64Encode(record.bytes));
    }
    out += "\r\n";
}

// The header row, then a row per recipe as it comes.
class CsvEncoder : public RecipeEncoder {
public:
    void add(const Recipe& recipe, std::string& out, Notes& notes) override {
        writeHeaderOnce(out);
        appendRecordRow(out, recordOfRecipe(recipe, notes), recipe.category);
    }
    // A record of a category file is its own row: recordOfRecipe would give
    // its bytes back.
    void addRecord(const Record& record, int category, std::string& out, Notes&) override {
        writeHeaderOnce(out);
        appendRecordRow(out, record, category);
    }
    void finish(std::string& out, Notes&) override { writeHeaderOnce(out); }
    // The header row comes with the first recipe.
    std::unique_ptr<RecipeEncoder> continuing(std::size_t before) const override {
        auto encoder = std::make_unique<CsvEncoder>();
        encoder->headerWritten_ = before > 0;
        return encoder;
    }

private:
    void writeHeaderOnce(std::string& out) {
        if (!headerWritten_) {
            appendRow(out, headerColumns());
            headerWritten_ = true;
        }
    }

    bool headerWritten_ = false;
};

struct Row {
    std::size_t line;  // where the row starts
    std::span<const std::string> cells;
};

// Calls `onRow` for every row that is not blank, in order, until it returns
// false; the error of a malformed row, which ends the parse. The cells of
// one row are kept for the next, so that their room is used again.
std::optional<std::string> parseRows(std::string_view text, char separator,
                                     std::string_view fileName,
                                     const std::function<bool(const Row&)>& onRow) {
    const auto endsCell = [&](char c) { return c == separator || c == '\r' || c == '\n'; };
    std::vector<std::string> cells;
    std::size_t i = 0;
    std::size_t line = 1;
    while (i < text.size()) {
        const std::size_t rowLine = line;
        std::size_t used = 0;
        while (true) {
            if (used == cells.size()) {
                cells.emplace_back();
            }
            std::string& cell = cells[used++];
            cell.clear();
            if (i < text.size() && text[i] == '"') {
                const std::size_t startLine = line;
                ++i;
                while (true) {
                    const std::size_t quote = text.find('"', i);
                    if (quote == std::string_view::npos) {
                        return placeOf(fileName, startLine) +
                               "Anf\xC3\xBChrungszeichen wird nicht geschlossen.";
                    }
                    const std::string_view piece = text.substr(i, quote - i);
                    line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
                    cell += piece;
                    i = quote + 1;
                    if (i < text.size() && text[i] == '"') {
                        cell += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (i < text.size() && !endsCell(text[i])) {
                    return placeOf(fileName, line) +
                           "nach dem schlie\xC3\x9F"
                           "enden Anf\xC3\xBChrungszeichen "
                           "fehlt das Trennzeichen.";
                }
            } else {
                const std::size_t start = i;
                while (i < text.size() && !endsCell(text[i])) {
                    ++i;
                }
                cell.assign(text.substr(start, i - start));
            }
            if (i < text.size() && text[i] == separator) {
                ++i;
                continue;
            }
            if (i < text.size() && text[i] == '\r') {
                ++i;
            }
            if (i < text.size() && text[i] == '\n') {
                ++i;
            }
            ++line;
            break;
        }
        const bool blank = used == 1 && cells[0].empty();
        if (!blank && !onRow(Row{rowLine, std::span(cells.data(), used)})) {
            break;
        }
    }
    return std::nullopt;
}

// A header name as the table knows it: blanks around it and case do not
// matter, as spreadsheets and people write them.
std::string headerKey(std::string_view name) {
    const auto first = name.find_first_not_of(" \t");
    const auto last = name.find_last_not_of(" \t");
    std::string key(first == std::string_view::npos ? std::string_view()
                                                    : name.substr(first, last - first + 1));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

// The separator whose split of the first row gives a column "Bezeichnung":
// "," as we write it, ";" or a tab as German spreadsheets save it.
std::optional<char> separatorOf(std::string_view text) {
    const std::string wanted = headerKey(toUtf8(kFieldNames[1]));
    for (const char separator : {',', ';', '\t'}) {
        std::vector<std::string> header;
        const auto takeHeader = [&](const Row& row) {
            header.assign(row.cells.begin(), row.cells.end());
            return false;
        };
        if (parseRows(text, separator, "", takeHeader)) {
            continue;
        }
        for (const std::string& cell : header) {
            if (headerKey(cell) == wanted) {
                return separator;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<RecipeEncoder> csvEncoder() {
    return std::make_unique<CsvEncoder>();
}

std::string writeCsv(std::span<const Recipe> recipes, Notes& notes) {
    CsvEncoder encoder;
    return encodeAll(encoder, recipes, notes);
}

bool looksLikeCsv(std::string_view text) {
    return separatorOf(withoutBom(text)).has_value();
}

ReadResult readCsv(std::string_view bytes, const InputContext& input) {
    ReadResult result;
    const std::string_view fileName = input.fileName;
    // A spreadsheet saves in UTF-8 or in the Windows code page.
    const CodePage page = input.codePage.value_or(
        invalidUtf8At(withoutBom(bytes)) == std::string_view::npos ? CodePage::Utf8
                                                                   : CodePage::Windows1252);
    const std::optional<DecodedText> decoded = decodeInput(bytes, page, fileName, result);
    if (!decoded) {
        return result;
    }
    const std::string_view body = decoded->text();
    const std::optional<char> separator = separatorOf(body);
    if (!separator) {
        result.error = placeOf(fileName, 1) +
                       "keine Kopfzeile mit der Spalte \xE2\x80\x9E"
                       "Bezeichnung\xE2\x80\x9C.";
        return result;
    }
    // Each row becomes a recipe as it is parsed: the rows are never all held.
    std::size_t columns = 0;
    std::optional<std::size_t> categoryAt;
    std::optional<std::size_t> recordAt;
    std::array<std::optional<std::size_t>, kLineCount + 1> lineAtColumn{};
    const auto takeHeader = [&](const Row& header) {
        columns = header.cells.size();
        std::string unknown;
        std::size_t unknownCount = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string& name = header.cells[c];
            const std::string key = headerKey(name);
            bool known = false;
            if (key == headerKey(kCategoryColumn)) {
                categoryAt = c;
                known = true;
            } else if (key == headerKey(kRecordColumn)) {
                recordAt = c;
                known = true;
            }
            for (int n = 1; n <= kLineCount && !known; ++n) {
                if (key == headerKey(toUtf8(lineName(n)))) {
                    lineAtColumn[n] = c;
                    known = true;
                }
            }
            if (!known) {
                unknown += (unknown.empty() ? "" : ", ") + inQuotes(name);
                ++unknownCount;
            }
        }
        if (!unknown.empty()) {
            result.notes.push_back("Datei " + inQuotes(fileName) + ": " +
                                   std::string(oneOrMany(unknownCount, "Spalte", "Spalten")) +
                                   " ohne Feld nicht \xC3\xBC"
                                   "bernommen: " +
                                   unknown + ".");
        }
    };
    // The recipe of one row, or the error of the first broken row. The parse
    // goes on after it, as a malformed row later in the file is the error to
    // report before any other.
    const auto takeRecipe = [&](const Row& row) {
        if (result.error) {
            return true;
        }
        if (row.cells.size() != columns) {
            result.error = placeOf(fileName, row.line) + std::to_string(row.cells.size()) + " " +
                           std::string(oneOrMany(row.cells.size(), "Spalte", "Spalten")) +
                           ", die Kopfzeile hat " + std::to_string(columns) + ".";
            return true;
        }
        Recipe recipe;
        const auto cellOf = [&](int n) -> std::string_view {
            return lineAtColumn[n] ? std::string_view(row.cells[*lineAtColumn[n]]) : "";
        };
        for (int f = 1; f <= kFieldCount; ++f) {
            // Up to the last filled line: the entries are made at their size.
            int end = fieldFirstLine[f + 1];
            while (end > fieldFirstLine[f] && cellOf(end - 1).empty()) {
                --end;
            }
            recipe.fields[f].reserve(static_cast<std::size_t>(end - fieldFirstLine[f]));
            for (int n = fieldFirstLine[f]; n < end; ++n) {
                recipe.fields[f].emplace_back(cellOf(n));
            }
        }
        if (categoryAt) {
            const std::string& named = row.cells[*categoryAt];
            recipe.category = categoryNumberNamed(named);
            if (recipe.category == 0 && !named.empty()) {
                addToKind(recipe, std::span(&named, 1), {"Rubrik", "Rubriken"}, result.notes);
            }
        }
        if (recordAt && !row.cells[*recordAt].empty()) {
            recipe.stored = base64Record(row.cells[*recordAt]);
            if (!recipe.stored) {
                result.error = placeOf(fileName, row.line) + "Spalte " + inQuotes(kRecordColumn) +
                               " ist kein Datensatz von " + std::to_string(kRecordSize) +
                               " Bytes in Base64.";
                return true;
            }
        }
        result.recipes.push_back(std::move(recipe));
        return true;
    };
    bool sawHeader = false;
    const std::optional<std::string> broken =
        parseRows(body, *separator, fileName, [&](const Row& row) {
            if (!sawHeader) {
                sawHeader = true;
                takeHeader(row);
                return true;
            }
            return takeRecipe(row);
        });
    if (broken) {
        result.error = broken;
    }
    if (result.error) {
        result.recipes.clear();
    }
    return result;
}

}  // namespace rezepta::convert
