// Feeds arbitrary bytes to the readers of rezepta-convert. Whatever they
// accept must fit into records without leaving a slot; and any bytes taken
// as records must come back byte for byte through JSON-LD and through CSV.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "convert/CsvFormat.h"
#include "convert/JsonFormat.h"
#include "convert/MealMasterFormat.h"
#include "convert/RecordMapping.h"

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

void checkRoundTrip(const std::vector<Record>& records) {
    std::vector<Recipe> recipes;
    for (const Record& r : records) {
        recipes.push_back(recipeOfRecord(r, 2));
    }
    Notes notes;
    for (const ReadResult& back :
         {readJson(writeJson(recipes), "f.json"), readCsv(writeCsv(recipes, notes), {"f.csv"})}) {
        check(!back.error);
        check(back.recipes.size() == records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            Notes none;
            check(recordOfRecipe(back.recipes[i], none).bytes == records[i].bytes);
            check(back.recipes[i].category == 2);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkFits(readJson(text, "f.json"));
    checkFits(readMealMaster(text, {"f.mmf"}));
    checkFits(readCsv(text, {"f.csv"}));

    std::vector<Record> records((size + kRecordSize - 1) / kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t n = std::min(kRecordSize, size - i * kRecordSize);
        std::memcpy(records[i].bytes.data(), data + i * kRecordSize, n);
    }
    checkRoundTrip(records);
    return 0;
}
