/*
 * Checks the converter's Nextcloud Cookbook format, a folder or ZIP archive with a recipe.json in
 * a folder for each recipe. Some tests call the convert functions directly on recipes built by
 * named(); the others run the whole command through ConvertFixture, where a path starting with @/
 * lies in the fixture's own directory. The export tests write a category file, run the command and
 * look at the tree it leaves. For failures, FailingFileCalls and FailingMakeDirectories make one
 * chosen call fail, and treeOf is taken before and after to show that nothing stayed behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/NextcloudFormat.h"
#include "convert/RecordMapping.h"
#include "convert/ZipLibrary.h"
#include "support/FaultyFileCalls.h"

namespace rezepta::test {
namespace {

using Json = nlohmann::json;
using Entries = std::vector<std::string>;

// Sets field 1, the recipe's name, and nothing else. An empty name leaves the field without any
// line instead of with one empty line, which is how a recipe without a name looks.
convert::Recipe named(const std::string& name) {
    convert::Recipe r;
    if (!name.empty()) {
        r.fields[1] = {name};
    }
    return r;
}

// folderNames gets the whole list at once because a name depends on the ones given out before it
// and on those in `taken`.
TEST(NextcloudTest, FolderNamesAreSafeOnEveryFileSystemAndUnique) {
    struct Case {
        const char* name;
        std::vector<std::string> recipes;
        // Names the target folder already holds; they count as used but are not part of the
        // result.
        std::vector<std::string> taken;
        // Expected names, one for each recipe and in the same order.
        std::vector<std::string> folders;
    };
    // The two-byte "ä" fills bytes 100 and 101. The expected name stops after the 99 letters, so a
    // cut must not leave half a character behind.
    const std::string longName = std::string(99, 'a') + "\xC3\xA4rger";
    // Each forbidden or control character becomes one underscore, so the six in "<*?|\>" give six.
    // A device name gets its underscore before the extension, in any case, while "Console" merely
    // begins like one. "..." has nothing left once its dots are trimmed and falls back to
    // "Rezept". Numbers are found without regard to case: with "suppe" and "Suppe (2)" taken, two
    // recipes named "Suppe" become "Suppe (3)" and "Suppe (4)".
    const Case cases[] = {
        {"forbidden characters",
         {"Brot/Br\xC3\xB6tchen: \"fein\" <*?|\\>"},
         {},
         {"Brot_Br\xC3\xB6tchen_ _fein_ ______"}},
        {"blanks and dots at the ends", {"  Tee ... "}, {}, {"Tee"}},
        {"control characters", {"Zwei\tZeilen\n"}, {}, {"Zwei_Zeilen_"}},
        {"device names",
         {"CON", "nul.txt", "Com1", "Console"},
         {},
         {"CON_", "nul_.txt", "Com1_", "Console"}},
        {"no name", {"", "..."}, {}, {"(ohne Bezeichnung)", "Rezept"}},
        {"cut at a character", {longName}, {}, {std::string(99, 'a')}},
        {"same name, any case",
         {"Suppe", "suppe", "SUPPE"},
         {},
         {"Suppe", "suppe (2)", "SUPPE (3)"}},
        {"what the folder holds",
         {"Suppe", "Suppe"},
         {"suppe", "Suppe (2)"},
         {"Suppe (3)", "Suppe (4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<convert::Recipe> recipes;
        for (const std::string& name : c.recipes) {
            recipes.push_back(named(name));
        }
        EXPECT_EQ(convert::folderNames(recipes, c.taken), c.folders);
    }
}

// A Cookbook folder as Nextcloud keeps it: recipe.json with the Cookbook's
// own properties, a picture beside one, and a folder that is no recipe.
TEST(NextcloudTest, ReadsAFolderAsNextcloudCookbookKeepsIt) {
    ConvertFixture f;
    const RunResult r = f.run(
        {"--to", "json", std::string(REZEPTA_CONVERT_FIXTURES) + "/nextcloud", "-o", "@/aus.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A folder without recipe.json is counted in a message and does not make the run fail.
    EXPECT_NE(r.err.find("1 Unterordner ohne recipe.json"), std::string::npos) << r.err;
    // The properties that get lost are listed once for the whole run, in alphabetical order. The
    // full stop in the expected text makes sure that nothing follows "url".
    EXPECT_NE(r.err.find("cookTime, description, image, prepTime, url."), std::string::npos)
        << r.err;
    // This property is dropped without a word.
    EXPECT_EQ(r.err.find("dateCreated"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Kalter Hund/recipe.json"), std::string::npos)
        << "an empty property is no loss: " << r.err;

    const Json all = Json::parse(f.read("aus.json"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["name"], "Kalter Hund");
    EXPECT_EQ(all[0]["recipeYield"], "12");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xA4ck"
    // would read the "c" as part of the number.
    EXPECT_EQ(all[0]["keywords"],
              "Kuchen & Geb\xC3\xA4"
              "ck");
    EXPECT_EQ(all[1]["name"], "K\xC3\xA4sesp\xC3\xA4tzle");
    // The Cookbook's keywords go after the kind of dish.
    EXPECT_EQ(all[1]["recipeCategory"], "Hauptgericht, vegetarisch, Allg\xC3\xA4u");
    EXPECT_EQ(all[1]["recipeIngredient"],
              Json::array({"400 g Mehl", "4 Eier", "200 g Bergk\xC3\xA4se, gerieben"}));
    EXPECT_EQ(all[1]["recipeInstructions"][1]["text"],
              "Sp\xC3\xA4tzle schaben und mit dem K\xC3\xA4se schichten.");
}

TEST(NextcloudTest, WritesOneFolderPerRecipeAndReplacesNoneThatIsThere) {
    ConvertFixture f;
    std::filesystem::create_directories(f.path("rezepte/Kartoffelsuppe"));
    // The content differs from what an export would write, so an overwritten file would show
    // below.
    f.write("rezepte/Kartoffelsuppe/recipe.json", "{\"name\": \"alt\"}");
    Record soup;
    soup.setLine(1, "Kartoffelsuppe");
    soup.setLine(2, "4 Portionen");
    soup.setLine(5, "1 kg Kartoffeln, 1 Zwiebel");
    Record cake;
    // Records hold Windows-1252 bytes, here "\xE4" for "ä", while file names and JSON are UTF-8.
    // The slash must not open a subfolder; it becomes an underscore.
    cake.setLine(1, "K\xE4sekuchen/Quarkkuchen");
    f.write("ein.rzs", fileBytes(3, {soup, cake}));

    const RunResult r = f.run({"--to", "nextcloud", "@/ein.rzs", "-o", "@/rezepte"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, f.path("rezepte") + ": 2 Rezepte geschrieben.\n");
    EXPECT_EQ(f.read("rezepte/Kartoffelsuppe/recipe.json"), "{\"name\": \"alt\"}");
    const Json written = Json::parse(f.read("rezepte/Kartoffelsuppe (2)/recipe.json"));
    EXPECT_EQ(written["name"], "Kartoffelsuppe");
    // The Cookbook gets the bare number. Since "4" alone would lose the word "Portionen", the full
    // text is kept beside it under the converter's own key.
    EXPECT_EQ(written["recipeYield"], 4);
    EXPECT_EQ(written["rezepta:recipeYield"], "4 Portionen");
    // One line of the record is split where a comma is followed by a new amount.
    EXPECT_EQ(written["recipeIngredient"], Json::array({"1 kg Kartoffeln", "1 Zwiebel"}));
    EXPECT_EQ(written["description"], "");
    EXPECT_TRUE(f.exists("rezepte/K\xC3\xA4sekuchen_Quarkkuchen/recipe.json"));
}

// The n-th makeDirectories fails after making all but the last folder of
// its path, as mkdir -p does when the last one cannot be made.
class FailingMakeDirectories final : public SystemServicesWrapper {
public:
    FailingMakeDirectories(SystemServices& target, int n) : SystemServicesWrapper(target), n_(n) {}
    bool makeDirectories(const NativePath& directory) override {
        // Counting starts at 1, so n = 0 lets all calls through.
        if (++calls_ != n_) {
            return SystemServicesWrapper::makeDirectories(directory);
        }
        const std::string& path = directory.bytes;
        // Goes to the base class directly, so that making the parents does not count as a call.
        // For "a/nc/Suppe" it makes "a/nc" and then reports failure. The path needs a slash in it;
        // without one the whole path would be made.
        SystemServicesWrapper::makeDirectories({path.substr(0, path.rfind('/'))});
        return false;
    }

private:
    int n_;
    int calls_ = 0;
};

// Every path below `root` with the bytes of each file ("" for a folder).
std::map<std::string, std::string> treeOf(const std::filesystem::path& root) {
    std::map<std::string, std::string> tree;
    // A root that is not there gives an empty tree; the iterator would throw.
    if (!std::filesystem::exists(root)) {
        return tree;
    }
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        // Keys are relative to the root and the map is sorted, so two trees compare equal whatever
        // order the iterator visits them in.
        tree[std::filesystem::relative(e.path(), root).string()] =
            e.is_directory() ? std::string() : readFileBytes(e.path().string());
    }
    return tree;
}

// Each failure is tried on a new output folder and on a Cookbook that already has content. The
// failures at the second recipe matter most: by then the first one is complete and has to be taken
// back.
TEST(NextcloudTest, AFailedFolderExportLeavesNothingOfTheNewTreeAndTheOldOneAsItWas) {
    struct Case {
        const char* name;
        int writeFails;  // the n-th write of any file, 0 for none
        // With callFails at 0 the kind named here has no effect; those cases put Read as a filler.
        FileCall call;   // or the n-th call of this kind
        int callFails;
        int mkdirFails;  // or the n-th making of a folder
        std::string message;
    };
    // Begins with the end of the quoted path, so that the message must name the second recipe's
    // file.
    const std::string second = "Linsensuppe/recipe.json\xE2\x80\x9C kann nicht geschrieben werden";
    const Case cases[] = {
        {"the second recipe.json cannot be written", 2, FileCall::Read, 0, 0, second},
        {"the second recipe.json cannot be put in place", 0, FileCall::Rename, 2, 0, second},
        {"the second recipe.json cannot be flushed", 0, FileCall::Flush, 2, 0, second},
        {"the first folder cannot be made", 0, FileCall::Read, 0, 1,
         "Erbsensuppe\xE2\x80\x9C kann nicht angelegt werden."},
        {"the second folder cannot be made", 0, FileCall::Read, 0, 2,
         "Linsensuppe\xE2\x80\x9C kann nicht angelegt werden."},
    };
    Record a;
    a.setLine(1, "Erbsensuppe");
    Record b;
    b.setLine(1, "Linsensuppe");
    for (const Case& c : cases) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", into a Cookbook" : ", new folder"));
            // Declared before the fixture, which is built on it, and so destroyed after it.
            FailingFileCalls calls(c.call, c.callFails);
            ConvertFixture f(calls);
            f.write("ein.rzs", fileBytes(3, {a, b, a}));
            // Without a Cookbook there, the folders above it are new as well.
            const std::string output = existing ? "nc" : "neu/nc";
            if (existing) {
                std::filesystem::create_directories(f.path("nc/Alt"));
                f.write("nc/Alt/recipe.json", "{\"name\": \"Alt\"}");
                f.write("nc/notiz.txt", "bleibt");
            }
            // Taken after the setup and before any failure is armed, so it holds the input file
            // and, where there is one, the old Cookbook.
            const std::map<std::string, std::string> before = treeOf(f.path("."));
            f.platform.failWriteAt(c.writeFails);
            FailingMakeDirectories system(f.platform, c.mkdirFails);
            // Folder making goes through the failing wrapper, the other calls to the fixture's
            // platform.
            ComposedPlatform platform(system, f.platform);
            const RunResult r =
                f.run({"--to", "nextcloud", "@/ein.rzs", "-o", "@/" + output}, platform);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            // Compares the whole fixture directory, not just the output folder. Temporary files,
            // the new parent "neu" and folders left by a failed makeDirectories would all show
            // here.
            EXPECT_EQ(treeOf(f.path(".")), before);
        }
    }
}

TEST(NextcloudTest, AYieldChangedInTheCookbookWinsOverTheTextKeptBesideIt) {
    ConvertFixture f;
    Record soup;
    soup.setLine(1, "Suppe");
    soup.setLine(2, "4 Portionen");
    f.write("ein.rzs", fileBytes(3, {soup}));
    ASSERT_EQ(f.run({"--to", "nextcloud", "@/ein.rzs", "-o", "@/nc"}).status, 0);
    Json o = Json::parse(f.read("nc/Suppe/recipe.json"));
    // Only the number is changed; "4 Portionen" stays beside it and now contradicts it. The record
    // must get "6", neither the old text nor a mix of both.
    o["recipeYield"] = 6;
    f.write("nc/Suppe/recipe.json", o.dump());
    const RunResult r = f.run({"@/nc", "-o", "@/back.rzs"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = f.read("back.rzs");
    // The span points into `bytes`, which therefore has to be a named string that outlives the
    // decoding.
    const DecodedDataFile back =
        decodeDataFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
    ASSERT_TRUE(back.content);
    ASSERT_EQ(back.content->records.size(), 1u);
    EXPECT_EQ(back.content->records[0].line(2), "6");
}

TEST(NextcloudTest, AZipComesBackInTheOrderItWasWritten) {
    // Sorting by name would put "Zwiebelkuchen" last, so a reader that sorts fails here. The two
    // equal names must both survive and come back without a number.
    std::vector<convert::Recipe> recipes{named("Zwiebelkuchen"), named("Apfelkuchen"),
                                         named("Apfelkuchen")};
    const std::string zip = convert::writeNextcloudZip(recipes);
    ASSERT_TRUE(convert::looksLikeZip(zip));
    const convert::ReadResult read = convert::readNextcloudZip(zip, "r.zip");
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.recipes.size(), 3u);
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        EXPECT_EQ(read.recipes[i].fields[1], recipes[i].fields[1]) << i;
    }
}

TEST(NextcloudTest, LibzipIsLoadedOnlyWithAllItsFunctions) {
    EXPECT_TRUE(convert::loadZipCalls(convert::kZipLibrary).has_value());
    EXPECT_NE(convert::zipCalls(), nullptr);
    // Two ways to fail: a library that does not exist, and one that loads but has none of libzip's
    // functions.
    EXPECT_FALSE(convert::loadZipCalls("libzip-gibt-es-nicht.so.0").has_value());
    EXPECT_FALSE(convert::loadZipCalls("libc.so.6").has_value()) << "a library without them";
}

TEST(NextcloudTest, RefusesABrokenArchiveWithTheFileItNames) {
    const std::string good = convert::writeNextcloudZip(std::vector{named("Suppe")});
    // A byte of the packed recipe.json changed: it no longer unpacks to what
    // its checksum says.
    std::string damaged = good;
    // The first match is the name in the entry's local header, which stands before the packed
    // data; the central directory repeats it at the end of the archive.
    const std::size_t at = damaged.find("Suppe/recipe.json");
    ASSERT_NE(at, std::string::npos);
    // The name is 17 bytes long, so offset 40 lies 23 bytes behind its end. XOR with a value other
    // than zero changes the byte whatever it was.
    damaged[at + 40] = static_cast<char>(damaged[at + 40] ^ 0x55);
    // Half an archive lacks the central directory, which a ZIP file has at its end. An archive
    // written from no recipes is refused as well, with a message of its own. For the damaged entry
    // the message must name archive and entry together.
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"cut off", good.substr(0, good.size() / 2), "kein lesbares ZIP-Archiv"},
        {"no recipe.json", convert::writeNextcloudZip({}), "enth\xC3\xA4lt keine recipe.json"},
        {"damaged entry", damaged, "r.zip/Suppe/recipe.json\xE2\x80\x9C kann nicht entpackt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const convert::ReadResult read = convert::readNextcloudZip(c.bytes, "r.zip");
        ASSERT_TRUE(read.error);
        EXPECT_NE(read.error->find(c.expected), std::string::npos) << *read.error;
    }
}

}  // namespace
}  // namespace rezepta::test
