/*
 * Checks that recipes survive the way out of a category file and back. JSON, CSV and both
 * Nextcloud forms must give the same bytes again, which expectRoundTrip tests through the command;
 * MealMaster and RezKonv must keep the lines and the ingredients, which expectSamplesSurvive tests
 * through the functions. The rest looks at the step between record and recipe: when a recipe has
 * to carry its record's bytes in `stored`, and whether the encoders treat a record like the recipe
 * made of it. Data comes from the sample files, from generatedRecords and from random bytes with a
 * fixed seed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "ConvertTestSupport.h"
#include "convert/CategoryFileFormat.h"
#include "convert/CsvFormat.h"
#include "convert/Formats.h"
#include "convert/IngredientSplit.h"
#include "convert/JsonFormat.h"
#include "convert/MealMasterFormat.h"
#include "convert/RecordMapping.h"
#include "convert/RezKonvFormat.h"
#include "convert/UnicodeText.h"
#include "records/RecordSet.h"

namespace rezepta::test {
namespace {

std::vector<std::filesystem::path> samples() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(REZEPTA_SAMPLES)) {
        files.push_back(e.path());
    }
    // A directory is listed in no fixed order; sorting makes runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// A way out and back in: the --to name and the output's name.
struct Via {
    const char* format;
    const char* output;
};
constexpr Via kJson{"json", "mid.json"};
constexpr Via kCsv{"csv", "mid.csv"};
constexpr Via kNextcloudFolder{"nextcloud", "mid"};
// Same format name as the folder; the ending .zip of the output asks for the archive.
constexpr Via kNextcloudZip{"nextcloud", "mid.zip"};
constexpr Via kByteForByte[] = {kJson, kCsv, kNextcloudFolder, kNextcloudZip};

// Category file → `via` → category file, through the command.
void expectRoundTrip(ConvertFixture& f, const std::string& original, const std::string& suffix,
                     const Via& via) {
    f.write("start." + suffix, original);
    const std::string mid = std::string("@/") + via.output;
    const RunResult out = f.run({"--to", via.format, "@/start." + suffix, "-o", mid});
    ASSERT_EQ(out.status, 0) << out.err;
    // No --to this time: the result must be a category file again.
    const RunResult back = f.run({mid, "-o", "@/back." + suffix});
    ASSERT_EQ(back.status, 0) << back.err;
    const std::string again = f.read("back." + suffix);
    // An ASSERT, because the loop below indexes both strings with the same i.
    ASSERT_EQ(again.size(), original.size()) << via.output;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (again[i] != original[i]) {
            // Records are 900 bytes long and follow the header. They are counted from 1, and 0
            // stands for the header: byte kDataHeaderSize + 900 is the first of record 2.
            const std::size_t record = i < kDataHeaderSize ? 0 : (i - kDataHeaderSize) / 900 + 1;
            FAIL() << via.output << ": first difference at byte " << i << " (record " << record
                   << ")";
        }
    }
}

TEST(RoundTripTest, EverySampleComesBackByteForByteThroughJsonCsvAndNextcloud) {
    const auto files = samples();
    // Without this count, an empty or incomplete sample folder would let the test pass with little
    // or nothing compared.
    ASSERT_EQ(files.size(), 6u);
    for (const auto& sample : files) {
        const std::string original = readFileBytes(sample.string());
        // extension() includes the dot, which substr(1) takes off.
        const std::string suffix = sample.extension().string().substr(1);
        for (const Via& via : kByteForByte) {
            SCOPED_TRACE(sample.filename().string() + " via " + via.output);
            // A new fixture for each way out. In a shared one, a Nextcloud folder from an earlier
            // sample would still be there, and its recipes would be read back along with the new
            // ones.
            ConvertFixture f;
            expectRoundTrip(f, original, suffix, via);
        }
    }
}

// The generated records, a third of them with ingredient lines that list
// ingredients up to the last character of the slot: amounts, fractions,
// units, umlauts, "\x80", "|" and parentheses with commas inside.
std::vector<Record> recordsWithLists() {
    // Bytes are Windows-1252, as in a record: "\xD6" is "Ö", "\xBD" is "½" and "\x80" the euro
    // sign.
    static const std::vector<std::string> items{"1 kg Kartoffeln",
                                                "2 EL \xD6l",
                                                "\xBD TL Salz",
                                                "1 Zwiebel, fein gehackt",
                                                "3 \x80 Trinkgeld",
                                                "5|6 Eier",
                                                "1 Dose (400 g, gesch\xE4lt)",
                                                "Prise Zucker",
                                                "200 ml Sahne",
                                                "Pfeffer"};
    std::vector<Record> records = generatedRecords();
    for (std::size_t i = 0; i < records.size(); i += 3) {
        // Runs over the lines of field 5; the first line of field 6 is the end of the range.
        for (int n = fieldFirstLine[5]; n < fieldFirstLine[6]; ++n) {
            std::string line;
            // Starts at a different item for each line, so that the items meet the end of the slot
            // at different places. The loop goes on until the line is at least as long as the slot
            // can hold.
            for (std::size_t k = i + static_cast<std::size_t>(n); line.size() < lineCapacity(n);
                 ++k) {
                line += (line.empty() ? "" : ", ") + items[k % items.size()];
            }
            // Cuts to the exact capacity, often in the middle of an item. A way back that trims or
            // rejoins the list differently would change the bytes.
            line.resize(lineCapacity(n));
            records[i].setLine(n, line);
        }
    }
    return records;
}

TEST(RoundTripTest, FullRecordsWithListsAndOddBytesComeBackByteForByte) {
    const std::string original = fileBytes(4, recordsWithLists());
    for (const Via& via : kByteForByte) {
        SCOPED_TRACE(via.output);
        ConvertFixture f;
        expectRoundTrip(f, original, "rzd", via);
    }
}

TEST(RoundTripTest, AnEmptyCategoryFileComesBackToo) {
    // The Nextcloud forms are left out: an archive without any recipe.json is refused on reading.
    // With no records, the header is all there is to compare.
    for (const Via& via : {kJson, kCsv}) {
        SCOPED_TRACE(via.output);
        ConvertFixture f;
        expectRoundTrip(f, fileBytes(3, {}), "rzs", via);
    }
}

TEST(RoundTripTest, ReadingACategoryFileNotesWhatItDoesNotTakeAsItStands) {
    const std::string plain = fileBytes(3, std::vector<Record>(2));
    std::string oddWidths = plain;
    // Byte 18 lies in the header, and 71 is none of the widths the note lists as written. The file
    // is still read, and the note says that the usual widths will be written.
    oddWidths[18] = 71;
    const struct {
        const char* name;
        std::string bytes;
        convert::Notes notes;
    } cases[] = {
        {"plain", plain, {}},
        {"odd widths",
         oddWidths,
         {"Datei \xE2\x80\x9Es.rzs\xE2\x80\x9C: ungew\xC3\xB6hnliche Feldbreiten im Dateikopf; "
          "geschrieben werden 70, 25, 40, 35, 120, 120."}},
        {"one byte behind",
         plain + "x",
         {"Datei \xE2\x80\x9Es.rzs\xE2\x80\x9C: 1 Byte nach dem letzten Datensatz nicht "
          "\xC3\xBC"
          "bernommen."}},
    };
    // Oddities give notes, not errors: in each case both records and the category must still come
    // through.
    for (const auto& c : cases) {
        const convert::ReadResult read =
            convert::readCategoryFile(c.bytes, convert::InputContext("s.rzs"));
        EXPECT_FALSE(read.error) << c.name;
        EXPECT_EQ(read.records.records.size(), 2u) << c.name;
        EXPECT_EQ(read.records.category, 3) << c.name;
        EXPECT_EQ(read.notes, c.notes) << c.name;
    }
}

TEST(RoundTripTest, OnlyRecordsThatNeedTheirBytesCarryThem) {
    const std::vector<Record> records = generatedRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Relies on the order in which generatedRecords builds its records: numbers 3, 28, 53 and
        // so on, and 7 and 11, are the ones that text alone cannot give back. If that function
        // changes, this line has to follow.
        const bool odd = i % 25 == 3 || i == 7 || i == 11;
        EXPECT_EQ(convert::recipeOfRecord(records[i], 4).stored.has_value(), odd) << "record " << i;
    }
}

// A slot filled to its last byte, without a NUL, with characters of three
// bytes in UTF-8 ("\x91" is U+2018) comes back from its recipe as it was.
TEST(RoundTripTest, AFullSlotOfWideCharactersComesBackFromItsRecipe) {
    for (int n = 1; n <= kLineCount; ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        Record record;
        // Writes the bytes directly, so that the last one of the slot is filled too. 70 of these
        // characters take 210 bytes in UTF-8; a length limit applied to the UTF-8 text would cut
        // them.
        std::fill_n(record.bytes.begin() + static_cast<std::ptrdiff_t>(kLineSlots[n].offset),
                    kLineSlots[n].size, '\x91');
        convert::Notes notes;
        EXPECT_TRUE(convert::recordOfRecipe(convert::recipeOfRecord(record, 1), notes).bytes ==
                    record.bytes);
        EXPECT_TRUE(notes.empty());
    }
}

// Every format writes a record of a category file as it writes the recipe
// made of it, the same bytes and the same notes, whether its encoder takes
// the record itself or not. The Nextcloud archive is left out: its entries
// carry the time they are written.
TEST(RoundTripTest, EveryFormatWritesARecordAsItWritesItsRecipe) {
    std::vector<Record> records = recordsWithLists();
    // Leaves room for the eight records added below, so that the set stays within its capacity.
    records.resize(kSetCapacity - 10);
    // Texts that clash with the syntax of one format or another: line breaks, control characters,
    // end and section lines, HTML, and quotes and commas. These are where a shortcut for records
    // is most likely to differ from the way through a recipe.
    for (const char* text : {"Zeilen\r\numbruch", "\x01\x1F Steuerzeichen", "MMMMM", "-----",
                             "===== TEIG =====", "Mac &amp; <b>Cheese</b>", "\"Dip\", dazu",
                             "1 kg Kartoffeln, 1 Bund Suppengr\xFCn, 1 Zwiebel"}) {
        // The reference holds until the next emplace_back, which may move the records; it is not
        // used beyond this pass.
        Record& r = records.emplace_back();
        for (int n = 1; n <= kLineCount; ++n) {
            r.setLine(n, text);
        }
    }
    for (const convert::Format& format : convert::formats()) {
        // Skips formats that have no encoder and those that write a folder.
        if (format.encoder == nullptr || format.writeFolder != nullptr) {
            continue;
        }
        SCOPED_TRACE(std::string(format.names.front()));
        const auto direct = format.encoder(4);
        // A second encoder, because one may keep state from recipe to recipe until finish().
        const auto throughRecipe = format.encoder(4);
        std::string directBytes;
        std::string recipeBytes;
        convert::Notes directNotes;
        convert::Notes recipeNotes;
        for (const Record& record : records) {
            direct->addRecord(record, 4, directBytes, directNotes);
            throughRecipe->add(convert::recipeOfRecord(record, 4), recipeBytes, recipeNotes);
        }
        // finish() may still add bytes and notes, so the comparison has to come after it.
        direct->finish(directBytes, directNotes);
        throughRecipe->finish(recipeBytes, recipeNotes);
        // Two empty outputs would be equal as well and prove nothing.
        EXPECT_FALSE(directBytes.empty());
        EXPECT_TRUE(directBytes == recipeBytes);
        EXPECT_EQ(directNotes, recipeNotes);
    }
}

// The recipe of a record by the plain rule alone, without its bytes.
convert::Recipe plainRecipeOf(const Record& record) {
    convert::Recipe recipe;
    for (int f = 1; f <= kFieldCount; ++f) {
        // Field f ends where field f + 1 begins, so for the last field the table is read one entry
        // past kFieldCount.
        for (int n = fieldFirstLine[f]; n < fieldFirstLine[f + 1]; ++n) {
            recipe.fields[f].push_back(convert::toUtf8(record.line(n)));
        }
        // Empty lines are dropped at the end only. One between two others stays, since it holds
        // the place of those after it: "a", "", "b", "" becomes "a", "", "b".
        while (!recipe.fields[f].empty() && recipe.fields[f].back().empty()) {
            recipe.fields[f].pop_back();
        }
    }
    return recipe;
}

// plainRuleKeeps decides without converting; it must say what converting
// there and back says, for every byte in a line and for records of random
// bytes, NULs and tails.
TEST(RoundTripTest, TheCheckForRecordsThatNeedTheirBytesAgreesWithTheWayBack) {
    std::vector<Record> records;
    // Starts at 1, since a zero byte would end the line. The byte stands between two letters, so
    // that trimming at the ends plays no part. 255 bytes in three lines give 765 records.
    for (int b = 1; b < 256; ++b) {
        for (const int n : {1, 5, 10}) {
            Record r;
            std::string text = "a";
            text += static_cast<char>(b);
            text += 'z';
            r.setLine(n, text);
            records.push_back(r);
        }
    }
    // A fixed seed gives the same records on each run, so a record number in a failure can be
    // looked up again.
    std::mt19937 random(15);
    const auto pick = [&](int below) { return static_cast<int>(random() % below); };
    for (int i = 0; i < 3000; ++i) {
        Record r;
        for (int n = 1; n <= kLineCount; ++n) {
            const LineSlot& slot = kLineSlots[n];
            // Kind 0 takes any byte, NUL included; 1 puts a character in the slot's last byte,
            // behind the text; 2 fills the slot with no NUL at all; 3 to 5 are ordinary text.
            const int kind = pick(6);
            std::string line;
            for (int k = pick(static_cast<int>(slot.size) + 1); k > 0; --k) {
                // 0x20 + pick(0xE0) gives 0x20 to 0xFF: no control characters below the blank and
                // no NUL.
                line +=
                    kind == 0 ? static_cast<char>(pick(256)) : static_cast<char>(0x20 + pick(0xE0));
            }
            r.setLine(n, line);
            // The raw bytes are set after setLine, which would otherwise write over them.
            if (kind == 1) {
                r.bytes[slot.offset + slot.size - 1] = static_cast<char>(0x20 + pick(0xE0));
            } else if (kind == 2) {
                std::fill_n(r.bytes.begin() + static_cast<std::ptrdiff_t>(slot.offset), slot.size,
                            'x');
            }
        }
        records.push_back(r);
    }
    for (const Record& r : generatedRecords()) {
        records.push_back(r);
    }
    std::size_t plain = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        convert::Notes notes;
        // The recipe has no stored bytes, so recordOfRecipe must build the record from the text
        // alone. If the result equals the original, the record does not need its bytes.
        const bool backAsItWas =
            convert::recordOfRecipe(plainRecipeOf(records[i]), notes).bytes == records[i].bytes;
        EXPECT_EQ(convert::plainRuleKeeps(records[i]), backAsItWas) << "record " << i;
        plain += backAsItWas ? 1 : 0;
    }
    // Both answers occur often.
    EXPECT_GT(plain, 500u);
    EXPECT_GT(records.size() - plain, 500u);
}

// A recipe whose lines were edited elsewhere takes the new text, with zero
// bytes after it, while its untouched fields keep their stored bytes.
TEST(RoundTripTest, AnEditedFieldTakesTheNewTextAndTheOthersKeepTheirBytes) {
    Record record;
    record.setLine(1, "Langer alter Name");
    // The shorter text leaves the end of the longer one behind it in the slot. Such leftovers are
    // what text alone cannot give back, so the recipe has to carry the bytes.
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
        // The text is a temporary that lives until the end of this statement, so what the reader
        // returns must not point into it.
        const convert::ReadResult back = read(write(recipes));
        ASSERT_FALSE(back.error) << *back.error;
        // An ASSERT, since the loop uses the same index for both lists and for the original
        // records.
        ASSERT_EQ(back.recipes.size(), recipes.size());
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            const Record& original = file.content->records[i];
            EXPECT_EQ(back.recipes[i].category, file.content->header.category);
            convert::Notes notes;
            const Record record = convert::recordOfRecipe(back.recipes[i], notes);
            // A note here would mean that something did not go back into the record unchanged.
            EXPECT_TRUE(notes.empty());
            for (int n = 1; n <= kLineCount; ++n) {
                // Leaves out the lines of field 5. Ingredients may move to another line on the way
                // back, so they are compared as one joined list below.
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
    // writeRezKonv fits TextWriter as it is; the reader needs the lambda, because it also takes a
    // file name for its messages.
    expectSamplesSurvive(convert::writeRezKonv, [](std::string_view text) {
        return convert::readRezKonv(text, {"x.rk"});
    });
}

}  // namespace
}  // namespace rezepta::test
