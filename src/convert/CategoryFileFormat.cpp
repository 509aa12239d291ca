/*
 * Reads a category data file into records and builds a new one from recipes, leaving the byte
 * layout to the data file codec. Reading stops with an error text at the first failure, while odd
 * but usable content only adds notes. The encoder merely collects records in add and appends the
 * whole file to the output in finish.
 */
#include "convert/CategoryFileFormat.h"

#include <vector>

#include "convert/RecordMapping.h"
#include "storage/DataFileCodec.h"

namespace rezepta::convert {

namespace {

std::span<const std::byte> asBytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

class CategoryFileEncoder : public RecipeEncoder {
public:
    explicit CategoryFileEncoder(int category) : category_(category) {}
    void add(const Recipe& recipe, std::string&, Notes& notes) override {
        records_.push_back(recordOfRecipe(recipe, notes));
    }
    void finish(std::string& out, Notes&) override {
        const std::vector<std::byte> bytes = encodeDataFile(category_, records_);
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

private:
    int category_;
    std::vector<Record> records_;
};

}  // namespace

bool looksLikeCategoryFile(std::string_view bytes) {
    return bytes.starts_with(kFileMagic);
}

ReadResult readCategoryFile(std::string_view bytes, const InputContext& input) {
    ReadResult result;
    const std::string file = "Datei " + inQuotes(input.fileName) + ": ";
    // Tested apart from the decoding so that a bad header gets its own message; the checks below
    // deal with a missing count and a cut-off record.
    if (!decodeHeaderCategory(asBytes(bytes))) {
        result.error = file +
                       "keine g\xC3\xBCltige Rubrikdatei (Kennung, Rubrik oder Feldzahl im "
                       "Dateikopf falsch).";
        return result;
    }
    DecodedDataFile decoded = decodeDataFile(asBytes(bytes));
    if (decoded.error == DataFileError::NoCount) {
        result.error = file + "der Dateikopf endet vor der Anzahl der Datens\xC3\xA4tze.";
        return result;
    }
    // Read only once NoCount is ruled out. The truncated case still needs the content for its
    // message: with 3 records decoded of 10 announced, it names record 4 of 10.
    DataFileContent& content = *decoded.content;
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
        result.notes.push_back(file + std::to_string(content.trailingBytes) + " " +
                               std::string(oneOrMany(content.trailingBytes, "Byte", "Bytes")) +
                               " nach dem letzten Datensatz nicht \xC3\xBC"
                               "bernommen.");
    }
    // Moves the records out of the local `decoded`, so anything that reads them through `content`
    // has to come before this.
    result.records = {content.header.category, std::move(content.records)};
    return result;
}

std::unique_ptr<RecipeEncoder> categoryFileEncoder(int category) {
    return std::make_unique<CategoryFileEncoder>(category);
}

}  // namespace rezepta::convert
