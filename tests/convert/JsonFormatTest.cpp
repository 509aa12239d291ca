#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/JsonFormat.h"
#include "convert/RecordMapping.h"
#include "convert/UnicodeText.h"
#include "records/Category.h"

namespace rezepta::test {
namespace {

using Json = nlohmann::json;

TEST(JsonFormatTest, EveryExportedObjectIsASchemaOrgRecipeWithTheMappedProperties) {
    for (const auto& e : std::filesystem::directory_iterator(REZEPTA_SAMPLES)) {
        SCOPED_TRACE(e.path().filename().string());
        const std::string bytes = readFileBytes(e.path().string());
        const DecodedDataFile file =
            decodeDataFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
        ASSERT_TRUE(file.content);
        const int category = file.content->header.category;
        std::vector<convert::Recipe> recipes;
        for (const Record& r : file.content->records) {
            recipes.push_back(convert::recipeOfRecord(r, category));
        }
        const Json all = Json::parse(convert::writeJson(recipes));
        ASSERT_TRUE(all.is_array());
        ASSERT_EQ(all.size(), file.content->records.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Json& o = all[i];
            const Record& r = file.content->records[i];
            const auto line = [&](int n) { return convert::toUtf8(r.line(n)); };
            EXPECT_EQ(o.at("@context"), "https://schema.org");
            EXPECT_EQ(o.at("@type"), "Recipe");
            EXPECT_EQ(o.at("name"), line(1));
            EXPECT_EQ(o.at("recipeYield"), line(2));
            EXPECT_EQ(o.at("recipeCategory"), line(3));
            EXPECT_EQ(o.at("isBasedOn"), line(4));
            EXPECT_EQ(o.at("keywords"), convert::toUtf8(rezepta::category(category).name));
            ASSERT_TRUE(o.at("recipeIngredient").is_array());
            ASSERT_FALSE(o.at("recipeIngredient").empty());
            EXPECT_EQ(o["recipeIngredient"][0], line(5));
            const Json& steps = o.at("recipeInstructions");
            ASSERT_TRUE(steps.is_array());
            ASSERT_FALSE(steps.empty());
            for (const Json& step : steps) {
                EXPECT_EQ(step.at("@type"), "HowToStep");
            }
            EXPECT_EQ(steps[0].at("text"), line(7));
            EXPECT_FALSE(o.contains("rezepta:record"));
        }
    }
}

TEST(JsonFormatTest, ReadsRecipesAsOtherProgramsWriteThem) {
    const std::string text = R"({
  "@context": "https://schema.org",
  "@graph": [
    {"@type": "WebPage", "name": "Startseite"},
    {"@type": ["Recipe"],
     "name": "Borschtsch",
     "recipeYield": 4,
     "recipeCategory": ["Suppe", "Hauptgericht"],
     "isBasedOn": {"@type": "Book", "name": "Russische K\u00fcche"},
     "keywords": "rot, Suppen & Eint\u00f6pfe",
     "image": "borschtsch.jpg",
     "recipeIngredient": ["500 g Rote Bete", "1 Zwiebel", "2 Kartoffeln"],
     "recipeInstructions": [
       {"@type": "HowToSection", "name": "Vorbereiten",
        "itemListElement": [{"@type": "HowToStep", "text": "Sch\u00e4len."}]},
       "Kochen."
     ]},
    {"@type": "Recipe", "name": "Tee", "recipeInstructions": "Wasser kochen.\n\nAufgie\u00dfen."}
  ]
})";
    const convert::ReadResult read = convert::readJson(text, "fremd.json");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);

    convert::Notes notes;
    const Record borscht = convert::recordOfRecipe(read.recipes[0], notes);
    EXPECT_EQ(borscht.line(1), "Borschtsch");
    EXPECT_EQ(borscht.line(2), "4");
    EXPECT_EQ(borscht.line(3), "Suppe, Hauptgericht");
    EXPECT_EQ(borscht.line(4),
              "Russische K\xFC"
              "che");
    EXPECT_EQ(borscht.line(5), "500 g Rote Bete, 1 Zwiebel, 2 Kartoffeln");
    EXPECT_EQ(borscht.line(7), "Vorbereiten");
    EXPECT_EQ(borscht.line(8), "Sch\xE4len.");
    EXPECT_EQ(borscht.line(9), "Kochen.");
    EXPECT_EQ(read.recipes[0].category, 3);

    const Record tea = convert::recordOfRecipe(read.recipes[1], notes);
    EXPECT_EQ(tea.line(7), "Wasser kochen.");
    EXPECT_EQ(tea.line(8),
              "Aufgie\xDF"
              "en.");
    EXPECT_EQ(read.recipes[1].category, 0);
    EXPECT_TRUE(notes.empty());

    ASSERT_EQ(read.notes.size(), 2u);
    EXPECT_NE(read.notes[0].find("1 Objekte ohne"), std::string::npos) << read.notes[0];
    EXPECT_NE(read.notes[1].find("image"), std::string::npos) << read.notes[1];
}

TEST(JsonFormatTest, RefusesBrokenInputWithFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"missing comma", "[\n  {\"@type\": \"Recipe\"\n   \"name\": \"x\"}\n]",
         "Datei \xE2\x80\x9E"
         "k.json\xE2\x80\x9C, Zeile 3: kein g\xC3\xBCltiges JSON"},
        {"cut off", "[\n {\"@type\": \"Recipe\",\n", "Zeile 3: kein g\xC3\xBCltiges JSON"},
        {"no recipe", "[{\"@type\": \"Person\"}]", "Zeile 1: enth\xC3\xA4lt kein Objekt"},
        {"broken bytes", "[{\"@type\": \"Recipe\", \"rezepta:record\": \"AAAA\"}]",
         "rezepta:record von Rezept"},
        {"bad UTF-8", "[{\"@type\": \"Recipe\", \"name\": \"K\xE4se\"}]",
         "Zeile 1: kein g\xC3\xBCltiges JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readJson(c.text, "k.json");
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
    }
}

}  // namespace
}  // namespace rezepta::test
