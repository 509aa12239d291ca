#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ConvertTestSupport.h"
#include "convert/CsvFormat.h"
#include "convert/IngredientSplit.h"
#include "convert/JsonFormat.h"
#include "convert/MealMasterFormat.h"
#include "convert/RecordMapping.h"
#include "convert/RezKonvFormat.h"

namespace rezepta::test {
namespace {

std::vector<std::filesystem::path> samples() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(REZEPTA_SAMPLES)) {
        files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Category file → `format` → category file, through the command.
void expectRoundTrip(ConvertFixture& f, const std::string& original, const std::string& suffix,
                     const std::string& format) {
    f.write("start." + suffix, original);
    const RunResult out = f.run({"--to", format, "@/start." + suffix, "-o", "@/mid." + format});
    ASSERT_EQ(out.status, 0) << out.err;
    const RunResult back = f.run({"@/mid." + format, "-o", "@/back." + suffix});
    ASSERT_EQ(back.status, 0) << back.err;
    const std::string again = f.read("back." + suffix);
    ASSERT_EQ(again.size(), original.size()) << format;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (again[i] != original[i]) {
            const std::size_t record = i < kDataHeaderSize ? 0 : (i - kDataHeaderSize) / 900 + 1;
            FAIL() << format << ": first difference at byte " << i << " (record " << record << ")";
        }
    }
}

TEST(RoundTripTest, EverySampleComesBackByteForByteThroughJsonAndCsv) {
    const auto files = samples();
    ASSERT_EQ(files.size(), 6u);
    for (const auto& sample : files) {
        const std::string original = readFileBytes(sample.string());
        const std::string suffix = sample.extension().string().substr(1);
        for (const char* format : {"json", "csv"}) {
            SCOPED_TRACE(sample.filename().string() + " via " + format);
            ConvertFixture f;
            expectRoundTrip(f, original, suffix, format);
        }
    }
}

TEST(RoundTripTest, FullRecordsWithOddBytesComeBackByteForByte) {
    const std::string original = fileBytes(4, generatedRecords());
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        ConvertFixture f;
        expectRoundTrip(f, original, "rzd", format);
    }
}

TEST(RoundTripTest, AnEmptyCategoryFileComesBackToo) {
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        ConvertFixture f;
        expectRoundTrip(f, fileBytes(3, {}), "rzs", format);
    }
}

TEST(RoundTripTest, OnlyRecordsThatNeedTheirBytesCarryThem) {
    const std::vector<Record> records = generatedRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const bool odd = i % 25 == 3 || i == 7 || i == 11;
        EXPECT_EQ(convert::recipeOfRecord(records[i], 4).stored.has_value(), odd) << "record " << i;
    }
}

// A recipe whose lines were edited elsewhere takes the new text, with zero
// bytes after it, while its untouched fields keep their stored bytes.
TEST(RoundTripTest, AnEditedFieldTakesTheNewTextAndTheOthersKeepTheirBytes) {
    Record record;
    record.setLine(1, "Langer alter Name");
    record.setLine(1, "Kurz");
    record.setLine(2, "2 Personen");
    record.setLine(2, "4");
    convert::Recipe recipe = convert::recipeOfRecord(record, 1);
    ASSERT_TRUE(recipe.stored);
    recipe.fields[2] = {"6"};
    convert::Notes notes;
    const Record back = convert::recordOfRecipe(recipe, notes);
    EXPECT_TRUE(std::equal(back.bytes.begin(), back.bytes.begin() + 71, record.bytes.begin()));
    EXPECT_EQ(back.line(2), "6");
    EXPECT_TRUE(std::all_of(back.bytes.begin() + 72, back.bytes.begin() + 97,
                            [](char c) { return c == 0; }));
    EXPECT_TRUE(notes.empty());
}

// The ingredient lines that are not empty, joined by ", ": a text format
// writes one ingredient per line and the record takes them back side by
// side, so that the ingredients survive but not where a line ended.
std::string ingredientsOf(const Record& record) {
    std::vector<std::string> lines;
    for (int n = fieldFirstLine[5]; n < fieldFirstLine[6]; ++n) {
        if (!record.line(n).empty()) {
            lines.emplace_back(record.line(n));
        }
    }
    return convert::joinIngredientItems(lines);
}

using TextWriter = std::function<std::string(std::span<const convert::Recipe>)>;
using TextReader = std::function<convert::ReadResult(std::string_view)>;

// Every sample written by `write` and read by `read` gives records with the
// same lines and the same ingredients.
void expectSamplesSurvive(TextWriter write, TextReader read) {
    for (const auto& sample : samples()) {
        SCOPED_TRACE(sample.filename().string());
        const std::string bytes = readFileBytes(sample.string());
        const DecodedDataFile file =
            decodeDataFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
        ASSERT_TRUE(file.content);
        std::vector<convert::Recipe> recipes;
        for (const Record& r : file.content->records) {
            recipes.push_back(convert::recipeOfRecord(r, file.content->header.category));
        }
        const convert::ReadResult back = read(write(recipes));
        ASSERT_FALSE(back.error) << *back.error;
        ASSERT_EQ(back.recipes.size(), recipes.size());
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            const Record& original = file.content->records[i];
            EXPECT_EQ(back.recipes[i].category, file.content->header.category);
            convert::Notes notes;
            const Record record = convert::recordOfRecipe(back.recipes[i], notes);
            EXPECT_TRUE(notes.empty());
            for (int n = 1; n <= kLineCount; ++n) {
                if (n < fieldFirstLine[5] || n >= fieldFirstLine[6]) {
                    EXPECT_EQ(record.line(n), original.line(n))
                        << "record " << i + 1 << " line " << n;
                }
            }
            EXPECT_EQ(ingredientsOf(record), ingredientsOf(original)) << "record " << i + 1;
        }
    }
}

TEST(RoundTripTest, MealMasterExportOfTheSamplesReadsBackToTheSameRecords) {
    expectSamplesSurvive(mealMasterOf, [](std::string_view text) {
        return convert::readMealMaster(text, {"x.mmf"});
    });
}

TEST(RoundTripTest, RezKonvExportOfTheSamplesReadsBackToTheSameRecords) {
    expectSamplesSurvive(convert::writeRezKonv, convert::readRezKonv);
}

}  // namespace
}  // namespace rezepta::test
