/*
 * Checks the JSON form of recipes in both directions: what convert::writeJson puts out, and what
 * convert::readJson makes of its own output and of other programs' files. Export tests turn
 * records into recipes, write them and parse the text with nlohmann's library to look at single
 * properties. Import tests look at the recipe fields, or go on through recordOfRecipe to see the
 * lines of the finished record. The notes of reading and the notes of fitting are separate lists.
 * Records hold Windows-1252, while JSON and recipes hold UTF-8, hence the two spellings of
 * umlauts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/IngredientSplit.h"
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
        // One object per record, in the same order; the loop below relies on this when it uses one
        // index for both lists.
        ASSERT_EQ(all.size(), file.content->records.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Json& o = all[i];
            const Record& r = file.content->records[i];
            // Record lines must be converted before they are compared, because the JSON text is
            // UTF-8.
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
            // The items are views into this string, so it needs a name and must live as long as
            // they do; views into a temporary would dangle.
            const std::string ingredients = line(5);
            std::vector<std::string_view> items;
            convert::ingredientItems(ingredients, items);
            // On a const object, operator[] requires that the key exists. The checks with at()
            // above have made sure of it, and that the list has a first element.
            EXPECT_EQ(o["recipeIngredient"][0], std::string(items.front()));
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
    {"@type": "Recipe", "name": "Tee", "keywords": "hei\u00df", "recipeIngredient": "1 Beutel Tee",
     "recipeInstructions": "Wasser kochen.\n\nAufgie\u00dfen."}
  ]
})";
    const convert::ReadResult read = convert::readJson(text, "fremd.json");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);

    convert::Notes notes;
    const Record borscht = convert::recordOfRecipe(read.recipes[0], notes);
    EXPECT_EQ(borscht.line(1), "Borschtsch");
    EXPECT_EQ(borscht.line(2), "4");
    // The two categories are joined and the keyword "rot" is put behind them. The other keyword
    // names a category of the program, so it sets the category to 3 and does not appear in the
    // text.
    EXPECT_EQ(borscht.line(3), "Suppe, Hauptgericht, rot");
    EXPECT_EQ(borscht.line(4),
              "Russische K\xFC"
              "che");
    EXPECT_EQ(borscht.line(5), "500 g Rote Bete, 1 Zwiebel, 2 Kartoffeln");
    // The section's name becomes an entry of its own with a colon, before the steps inside the
    // section.
    EXPECT_EQ(borscht.line(7), "Vorbereiten:");
    EXPECT_EQ(borscht.line(8), "Sch\xE4len.");
    EXPECT_EQ(borscht.line(9), "Kochen.");
    EXPECT_EQ(read.recipes[0].category, 3);

    const Record tea = convert::recordOfRecipe(read.recipes[1], notes);
    EXPECT_EQ(tea.line(3), "hei\xDF");       // a keyword before any category
    EXPECT_EQ(tea.line(5), "1 Beutel Tee");  // one text, not a list
    // A single string is split into steps at its line breaks, and the blank line between them
    // gives no empty step.
    EXPECT_EQ(tea.line(7), "Wasser kochen.");
    EXPECT_EQ(tea.line(8),
              "Aufgie\xDF"
              "en.");
    EXPECT_EQ(read.recipes[1].category, 0);
    // Both recordOfRecipe calls add to this list, so one check covers both recipes.
    EXPECT_TRUE(notes.empty());

    // What had no place is told by the reader: the web page object that is no recipe, and the
    // property "image".
    ASSERT_EQ(read.notes.size(), 2u);
    EXPECT_NE(read.notes[0].find("1 Objekt ohne"), std::string::npos) << read.notes[0];
    EXPECT_NE(read.notes[1].find("image"), std::string::npos) << read.notes[1];
}

// The fields of the first recipe read from `text`, with the notes.
struct ReadBack {
    std::array<std::vector<std::string>, kFieldCount + 1> fields;
    std::string notes;
};

ReadBack readFirst(const std::string& text) {
    const convert::ReadResult read = convert::readJson(text, "web.json");
    // This is an EXPECT because ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failure the function goes on, so the list is tested for
    // being empty before its first recipe is used.
    EXPECT_FALSE(read.error) << *read.error;
    ReadBack back;
    if (!read.recipes.empty()) {
        back.fields = read.recipes.front().fields;
    }
    for (const std::string& note : read.notes) {
        back.notes += note + "\n";
    }
    return back;
}

TEST(JsonFormatTest, WebTextsAreHtmlAndComeInAsPlainText) {
    const ReadBack back = readFirst(R"([{"@type": "Recipe",
        "name": "Mac &amp; Cheese &#8211; Cr&egrave;me fra&icirc;che &#xE4;",
        "recipeYield": "<b>4</b>&nbsp;Portionen",
        "recipeIngredient": ["<b>2</b> Eier", "Salz &amp Pfeffer", "1 < 2 &unbekannt;"],
        "recipeInstructions": "<p>Eier schlagen.</p><p>Backen.<br>Servieren.</p>"}])");
    // Named, decimal and hex entities are all decoded. In the values below, an ampersand without
    // its semicolon and an unknown entity stay as written.
    EXPECT_EQ(back.fields[1], std::vector<std::string>{"Mac & Cheese \xE2\x80\x93 Cr\xC3\xA8me "
                                                       "fra\xC3\xAE"
                                                       "che \xC3\xA4"});
    // The entity becomes a real no-break space, U+00A0, and not a plain blank.
    EXPECT_EQ(back.fields[2], std::vector<std::string>{"4\xC2\xA0Portionen"});
    EXPECT_EQ(back.fields[5],
              (std::vector<std::string>{"2 Eier", "Salz &amp Pfeffer", "1 < 2 &unbekannt;"}));
    // Paragraph ends and line breaks in the markup separate the steps, so one string gives three
    // entries.
    EXPECT_EQ(back.fields[6],
              (std::vector<std::string>{"Eier schlagen.", "Backen.", "Servieren."}));
    // The same in the text of a HowToStep.
    const ReadBack steps = readFirst(R"([{"@type": "Recipe", "name": "Brot",
        "recipeInstructions": [{"@type": "HowToStep",
                                "text": "<p>Teig kneten.</p><p>Ruhen lassen.<br/>Backen.</p>"}]}])");
    EXPECT_EQ(steps.fields[6],
              (std::vector<std::string>{"Teig kneten.", "Ruhen lassen.", "Backen."}));
}

TEST(JsonFormatTest, WhatLooksLikeHtmlInOurOwnTextsComesBackUnchanged) {
    // The reader takes texts for HTML, so the writer has to put these in a form that decodes to
    // exactly the same text. "&amp;amp;" shows a wrong number of rounds: decoded once too often it
    // would come back as "&amp;".
    const std::vector<std::string> texts{
        "Mac &amp; Cheese",
        "<b>fett</b>",
        "a &lt;b> &#228;",
        "Suppen & Eint\xC3\xB6pfe",
        "1 < 2 > 0",
        "<!-- x -->",
        "&amp;amp;",
        "<br>",
        "Kartoffeln und Quark &amp; Kr\xC3\xA4uter, dazu <b>viel</b> Butter &#228;"};
    convert::Recipe recipe;
    recipe.fields[1] = {texts[0]};
    recipe.fields[5] = texts;
    recipe.fields[6] = texts;
    const std::string json = convert::writeJson(std::span(&recipe, 1));
    // A lone ampersand with a blank after it cannot be mistaken for an entity, so this text must
    // not be escaped.
    EXPECT_NE(json.find("Suppen & Eint"), std::string::npos) << "plain text stays plain";
    const ReadBack back = readFirst(json);
    EXPECT_EQ(back.fields[1], recipe.fields[1]);
    EXPECT_EQ(back.fields[5], texts);
    EXPECT_EQ(back.fields[6], texts);
}

TEST(JsonFormatTest, MapsYieldKeywordsAndStepNamesThatHaveAPlace) {
    const ReadBack back = readFirst(R"([{"@type": "Recipe", "name": "Gulasch",
        "recipeYield": {"@type": "QuantitativeValue", "value": 4, "unitText": "Portionen"},
        "recipeCategory": "Hauptgericht",
        "keywords": ["deftig", "Men\u00fcs & Tellergerichte", "ungarisch", "f\u00fcr G\u00e4ste und Familienfeiern"],
        "recipeInstructions": [
          {"@type": "HowToStep", "name": "Anbraten", "text": "Fleisch scharf anbraten."},
          {"@type": "HowToStep", "name": "Schmoren.", "text": "Schmoren. Zwei Stunden."}]}])");
    // Value and unit are joined with a blank into one entry.
    EXPECT_EQ(back.fields[2], std::vector<std::string>{"4 Portionen"});
    // Keywords are added as long as the field has room. The long one does not fit and goes into a
    // note, while the shorter ones stay.
    EXPECT_EQ(back.fields[3], std::vector<std::string>{"Hauptgericht, deftig, ungarisch"});
    EXPECT_NE(back.notes.find("Schlagwort ohne Platz im Feld Kategorie nicht "
                              "\xC3\xBC"
                              "bernommen: f\xC3\xBCr G\xC3\xA4ste und Familienfeiern."),
              std::string::npos)
        << back.notes;
    // A step's name becomes an entry with a colon unless the text already starts with it.
    // "Anbraten" is added, since its text starts with "Fleisch"; "Schmoren." is not, as it would
    // stand there twice.
    EXPECT_EQ(back.fields[6], (std::vector<std::string>{"Anbraten:", "Fleisch scharf anbraten.",
                                                        "Schmoren. Zwei Stunden."}));
}

TEST(JsonFormatTest, NumbersBeyondADoubleAndDeepNestingAreErrorsAtTheirLine) {
    // The depth is far beyond the limit of 64, and the cases put it under different properties, so
    // the limit must hold wherever a value is read.
    const std::string deep = std::string(50000, '[') + "\"x\"" + std::string(50000, ']');
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // 1e999 is larger than a double can hold, which ends near 1.8e308, and so is a number of 400
    // nines. Where a case has a line break, the error must name the line of the value and not the
    // start of the object.
    const Case cases[] = {
        {"1e999", "[{\"@type\": \"Recipe\",\n \"name\": 1e999}]",
         "Zeile 2: die Zahl 1e999 ist zu gro\xC3\x9F."},
        {"-1e999", "[{\"@type\": \"Recipe\", \"name\": -1e999}]", "die Zahl -1e999 ist zu gro"},
        {"400 digits", "[{\"@type\": \"Recipe\", \"recipeYield\": " + std::string(400, '9') + "}]",
         "ist zu gro\xC3\x9F."},
        {"deep name", "[{\"@type\": \"Recipe\",\n\"name\": " + deep + "}]",
         "Zeile 2: mehr als 64 Ebenen ineinander geschachtelt."},
        {"deep keywords", "[{\"@type\": \"Recipe\", \"keywords\": " + deep + "}]", "64 Ebenen"},
        {"deep steps", "[{\"@type\": \"Recipe\", \"recipeInstructions\": " + deep + "}]",
         "64 Ebenen"},
        {"deep text", "[{\"@type\": \"Recipe\", \"recipeInstructions\": {\"text\": " + deep + "}}]",
         "64 Ebenen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readJson(c.text, "zahl.json");
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find("Datei \xE2\x80\x9E"
                                   "zahl.json\xE2\x80\x9C"),
                  std::string::npos);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
    }
    // 64 levels are still read: brackets inside texts do not count.
    const std::string deepest =
        "[{\"@type\": \"Recipe\", \"name\": \"[[[{{{\", \"x\": " + std::string(62, '[') +
        std::string(62, ']') + "}]";
    // The outer list and the object are two levels and the 62 brackets the rest, which makes
    // exactly 64. If the six brackets in the name counted, the text would be refused.
    EXPECT_FALSE(convert::readJson(deepest, "tief.json").error);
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
        // Recipes are read while the text is parsed: a broken one before a
        // syntax error is not the error reported.
        {"broken bytes, then a syntax error",
         "[{\"@type\": \"Recipe\", \"rezepta:record\": \"AAAA\"},\n {\"@type\": \"Recipe\",,}]",
         "Zeile 2: kein g\xC3\xBCltiges JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readJson(c.text, "k.json");
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
        // An error leaves no recipes behind, so a caller does not get part of a file.
        EXPECT_TRUE(read.recipes.empty());
    }
}

// A record whose first ingredient line lists three ingredients, and whose
// second lists none.
Record listRecord() {
    Record record;
    record.setLine(1, "Kartoffelsuppe");
    // Lines are set in Windows-1252, so the umlaut is one byte here. The last comma starts no new
    // item, because "fein gehackt" has no amount.
    record.setLine(5, "1 kg Kartoffeln, 1 Bund Suppengr\xFCn, 1 Zwiebel, fein gehackt");
    record.setLine(6, "Salz, Pfeffer");
    return record;
}

TEST(JsonFormatTest, ALineThatListsIngredientsIsOneEntryPerIngredient) {
    const convert::Recipe recipe = convert::recipeOfRecord(listRecord(), 3);
    const Json o = Json::parse(convert::writeJson({&recipe, 1}))[0];
    EXPECT_EQ(o.at("recipeIngredient"), Json::array({"1 kg Kartoffeln", "1 Bund Suppengr\xC3\xBCn",
                                                     "1 Zwiebel, fein gehackt", "Salz, Pfeffer"}));
    EXPECT_EQ(o.at("rezepta:ingredientsPerLine"), Json::array({3, 1}));

    Record plain;
    plain.setLine(5, "500 g Mehl");
    const convert::Recipe single = convert::recipeOfRecord(plain, 3);
    // With one ingredient per line the counts would say nothing new, so the property is left out.
    EXPECT_FALSE(
        Json::parse(convert::writeJson({&single, 1}))[0].contains("rezepta:ingredientsPerLine"));
}

// The text is written directly, not through a document: it must stay what
// nlohmann's dump(2) of the same values gives, byte for byte.
TEST(JsonFormatTest, TheTextIsLaidOutAndEscapedAsTheDocumentsDumpWouldBe) {
    struct Case {
        const char* name;
        convert::Recipe recipe;
    };
    // Fills the fields that the cases vary; those not named here stay empty.
    const auto recipeOf = [](std::vector<std::string> name, std::vector<std::string> ingredients,
                             std::vector<std::string> steps, int category) {
        convert::Recipe recipe;
        recipe.fields[1] = std::move(name);
        recipe.fields[5] = std::move(ingredients);
        recipe.fields[6] = std::move(steps);
        recipe.category = category;
        return recipe;
    };
    // All 31 control characters from 1 to 0x1F, because JSON does not allow them unescaped in a
    // string.
    std::string controls;
    for (char c = 1; c < 0x20; ++c) {
        controls += c;
    }
    // The length 10 is given for the text with the NUL (3 + 1 + 6), as the string would otherwise
    // end before it.
    Case cases[] = {
        {"empty", recipeOf({}, {}, {}, 0)},
        {"escapes",
         recipeOf({"\"Zitat\" \\ Pfad/ \x7F" + controls}, {"a\tb", "c\nd", "Kartoffel\"n\t"},
                  {"Zeile\r\nzwei", std::string("NUL\0danach", 10)}, 3)},
        {"umlauts, euro, lists",
         recipeOf({"K\xC3\xA4sesp\xC3\xA4tzle \xE2\x82\xAC 5 | \xF0\x9F\x8D\xB2"},
                  {"1 kg Kartoffeln, 1 Bund Suppengr\xC3\xBCn", "", "Salz"}, {"", "Backen."}, 6)},
        {"stored record", convert::recipeOfRecord(listRecord(), 2)},
    };
    // The changed byte makes recipeOfRecord set `stored`, which the assertion below confirms. The
    // fourth case is replaced with this recipe, so the layout of a recipe that carries its stored
    // record is compared, too.
    Record odd = listRecord();
    odd.bytes[100] = 'x';  // behind a line's NUL
    cases[3].recipe = convert::recipeOfRecord(odd, 2);
    ASSERT_TRUE(cases[3].recipe.stored);
    std::vector<convert::Recipe> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = convert::writeJson({&c.recipe, 1});
        // ordered_json keeps the properties in the order they were written; the plain json type
        // sorts them by name, and the dump would then differ. Comparing the text with its own
        // parsed form tests layout and escapes but not the values.
        EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump(2) + "\n");
        all.push_back(c.recipe);
    }
    // All recipes once more in one list, which adds the separators between objects to the
    // comparison.
    const std::string text = convert::writeJson(all);
    EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump(2) + "\n");
}

// The ingredients as another program may hand them back: untouched, one
// edited, one removed, the count of a line damaged.
TEST(JsonFormatTest, IngredientsGoBackIntoTheirLinesWhileTheCountStillFits) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing. Each
        // changes the parsed document in place before it is written again.
        void (*edit)(Json&);
        std::string line5;
        std::string line6;
    };
    const Case cases[] = {
        {"untouched", [](Json&) {},
         "1 kg Kartoffeln, 1 Bund Suppengr\xFCn, 1 Zwiebel, fein gehackt", "Salz, Pfeffer"},
        {"one edited", [](Json& o) { o["recipeIngredient"][1] = "2 Bund Petersilie"; },
         "1 kg Kartoffeln, 2 Bund Petersilie, 1 Zwiebel, fein gehackt", "Salz, Pfeffer"},
        {"one removed", [](Json& o) { o["recipeIngredient"].erase(1); },
         "1 kg Kartoffeln, 1 Zwiebel, fein gehackt, Salz, Pfeffer", ""},
        {"count not a number", [](Json& o) { o["rezepta:ingredientsPerLine"][0] = "3"; },
         "1 kg Kartoffeln, 1 Bund Suppengr\xFCn, 1 Zwiebel, fein gehackt, Salz, Pfeffer", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::Recipe recipe = convert::recipeOfRecord(listRecord(), 3);
        Json all = Json::parse(convert::writeJson({&recipe, 1}));
        c.edit(all[0]);
        const convert::ReadResult read = convert::readJson(all.dump(), "k.json");
        ASSERT_FALSE(read.error) << *read.error;
        ASSERT_EQ(read.recipes.size(), 1u);
        // Counts that no longer fit are ignored without a note, because no ingredient is lost.
        EXPECT_TRUE(read.notes.empty());
        convert::Notes notes;
        const Record back = convert::recordOfRecipe(read.recipes[0], notes);
        EXPECT_EQ(back.line(5), c.line5);
        EXPECT_EQ(back.line(6), c.line6);
        EXPECT_TRUE(notes.empty());
    }
}

}  // namespace
}  // namespace rezepta::test
