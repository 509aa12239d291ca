/*
 * Feeds saved recipe pages to readWebPage and to the converter's command line, and checks which
 * JSON-LD recipes come out and which pages are refused. The first and the last test share kPage
 * and expect its two recipes; the middle one brings small pages of its own, each refused for a
 * different reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConvertTestSupport.h"
#include "convert/WebPageFormat.h"

namespace rezepta::test {
namespace {

// A recipe page as sites and their plugins save it: JSON-LD for the site in
// one block, the recipe in another, with HTML in its texts.
const std::string kPage = R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<title>Apfelstrudel</title>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"Organization","name":"Backblog"}</script>
<SCRIPT TYPE="Application/LD+JSON">
[{"@context": "https://schema.org", "@graph": [
  {"@type": "WebSite", "name": "Backblog"},
  {"@type": "WebPage", "name": "Apfelstrudel",
   "mainEntity": {"@type": "Recipe", "name": "Apfelstrudel &amp; Vanilleso&szlig;e",
                  "recipeYield": "8",
                  "recipeIngredient": ["1 kg &Auml;pfel", "<b>100 g</b> Rosinen"],
                  "recipeInstructions": [{"@type": "HowToStep", "text": "Teig ziehen.<br>F&uuml;llen."}]}}]}]
</SCRIPT>
<script>var x = "<script type=application/ld+json>";</script>
</head>
<body><h1>Apfelstrudel</h1>
<script type="application/ld+json">
{"@context": "https://schema.org", "@type": "Recipe", "name": "Vanillesoße"}
</script>
</body></html>
)";

// The first recipe sits in an array, under @graph and then mainEntity, in a block whose tag and
// type are written in other letter cases; the second stands directly in a block in the body. The
// script tag quoted inside the JavaScript string must yield neither a recipe nor an error.
TEST(WebPageTest, EveryRecipeOnASavedPageComesIn) {
    ASSERT_TRUE(convert::looksLikeWebPage(kPage));
    const convert::ReadResult read = convert::readWebPage(kPage, {"strudel.html"});
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 2u);
    const convert::Recipe& strudel = read.recipes[0];
    // The literal is split because a hex escape takes in every hex digit after it: the final e
    // would otherwise join \x9F.
    EXPECT_EQ(strudel.fields[1], std::vector<std::string>{"Apfelstrudel & Vanilleso\xC3\x9F"
                                                          "e"});
    EXPECT_EQ(strudel.fields[5], (std::vector<std::string>{"1 kg \xC3\x84pfel", "100 g Rosinen"}));
    // The line break tag turns the single step into two entries.
    EXPECT_EQ(strudel.fields[6], (std::vector<std::string>{"Teig ziehen.", "F\xC3\xBCllen."}));
    EXPECT_EQ(read.recipes[1].fields[1], std::vector<std::string>{"Vanilleso\xC3\x9F"
                                                                  "e"});
}

// In the broken block the JSON stands on the fourth line of the page, after html, head and the
// script tag, so the reported line counts from the top of the page and not of the block.
TEST(WebPageTest, APageWithoutRecipesOrWithBrokenJsonIsRefusedWithItsLine) {
    const struct {
        const char* name;
        std::string page;
        std::string expected;
    } cases[] = {
        {"no block", "<html><body>Kuchen</body></html>",
         "Zeile 1: kein <script type=\"application/ld+json\">"},
        {"no recipe",
         "<html>\n<script type=\"application/ld+json\">{\"@type\": \"WebSite\"}</script>",
         "enth\xC3\xA4lt kein Objekt"},
        {"broken block",
         "<html>\n<head>\n<script type=\"application/ld+json\">\n{\"@type\": \"Recipe\",,}\n"
         "</script>",
         "Zeile 4: kein g\xC3\xBCltiges JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readWebPage(c.page, {"seite.html"});
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
    }
}

TEST(WebPageTest, APageIsRecognisedByItsContentAndNotWritten) {
    ConvertFixture f;
    f.write("seite.txt", kPage);
    const RunResult r = f.run({"@/seite.txt", "-o", "@/rezepte.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, f.path("rezepte.json") + ": 2 Rezepte geschrieben.\n");
    // The recipes just written are good input, so status 2 comes from asking for html as the
    // target.
    const RunResult out = f.run({"--to", "html", "@/rezepte.json"});
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.err.find("wird nur gelesen"), std::string::npos) << out.err;
}

}  // namespace
}  // namespace rezepta::test
