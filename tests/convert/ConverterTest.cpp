/*
 * Drives the converter's command inside the test process: a test puts input files into a temporary
 * directory of its own, runs the command there and checks the status, the messages and the files
 * left behind. Status 0 stands for a finished conversion, 1 for an input or output that failed,
 * and 2 for a call that is refused. Where the exact bytes matter, the expected ones come from
 * calling the readers and encoders directly, one recipe after another, and are compared with what
 * the command wrote. Failures of the disk are brought about through the scripted platform, failing
 * file calls or a wrapper that reports a chosen file size.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include <sys/stat.h>

#include "ConvertTestSupport.h"
#include "base/SystemServicesWrapper.h"
#include "convert/Formats.h"
#include "convert/InputFile.h"
#include "platform/PosixPlatform.h"
#include "support/FaultyFileCalls.h"
#include "support/TempDir.h"

namespace rezepta::test {
namespace {

std::string mealMaster(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Rezept " +
                std::to_string(i) + "\n Categories: Test\n\n      1    Ei\n\n  Kochen.\nMMMMM\n";
    }
    return text;
}

// Bytes that do not decode fail the test and give an empty list. Callers that go on to index the
// records therefore assert the size first.
std::vector<Record> recordsOf(const std::string& bytes) {
    const DecodedDataFile file =
        decodeDataFile(std::as_bytes(std::span(bytes.data(), bytes.size())));
    EXPECT_FALSE(file.error);
    return file.content ? file.content->records : std::vector<Record>{};
}

TEST(ConverterTest, MoreThanACategoryFileHoldsGoesIntoNumberedFilesAndSaysSo) {
    ConvertFixture f;
    f.write("alle.mmf", mealMaster(600));
    const RunResult r = f.run({"--to", "rzm", "@/alle.mmf", "-o", "@/gross.rzm"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The list holds the numbered parts but no plain gross.rzm: when the output is split, the
    // given name serves only as the pattern for the names of the parts.
    EXPECT_EQ(f.files(),
              (std::vector<std::string>{"alle.mmf", "gross-1.rzm", "gross-2.rzm", "gross-3.rzm"}));
    EXPECT_NE(r.err.find("600 Rezepte passen nicht in eine Rubrikdatei"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("verteilt auf 3 Dateien"), std::string::npos) << r.err;
    const std::size_t sizes[] = {250, 250, 100};
    // Counts on across the parts, so a recipe dropped, repeated or swapped where one file ends and
    // the next begins would shift the titles that follow.
    int next = 1;
    for (int part = 1; part <= 3; ++part) {
        const std::vector<Record> records =
            recordsOf(f.read("gross-" + std::to_string(part) + ".rzm"));
        ASSERT_EQ(records.size(), sizes[part - 1]);
        for (const Record& rec : records) {
            EXPECT_EQ(rec.line(1), "Rezept " + std::to_string(next++));
        }
    }
}

// The output is written in pieces as the recipes come, input after input;
// what arrives is the file the format's writer makes of all recipes at once.
TEST(ConverterTest, ALongCollectionIsWrittenInPiecesAsTheWholeFileWouldBe) {
    // Titles are numbered from `from`, so the two inputs made below, 1 to 700 and 701 to 1600,
    // form one unbroken sequence and any change of order shows in the bytes.
    const auto withSteps = [](int from, int count) {
        std::string text;
        for (int i = from; i < from + count; ++i) {
            text += "MMMMM----- Meal-Master\n      Title: Eintopf " + std::to_string(i) +
                    "\n\n      1 kg  Kartoffeln\n      2    Zwiebeln, gew\xC3\xBCrfelt\n\n" +
                    "  Kartoffeln sch\xC3\xA4len und w\xC3\xBCrfeln, mit den Zwiebeln in " +
                    "Butter and\xC3\xBCnsten, mit Br\xC3\xBChe auff\xC3\xBCllen und " +
                    "zugedeckt kochen, bis alles weich ist.\nMMMMM\n";
        }
        return text;
    };
    const std::string first = withSteps(1, 700);
    const std::string second = withSteps(701, 900);
    std::vector<convert::Recipe> recipes = convert::readMealMaster(first, {"a.mmf"}).recipes;
    for (convert::Recipe& r : convert::readMealMaster(second, {"b.mmf"}).recipes) {
        recipes.push_back(std::move(r));
    }
    // Guards the comparison itself: had the reader dropped recipes, the expected bytes would be
    // short as well and could agree with an equally short output.
    ASSERT_EQ(recipes.size(), 1600u);
    // Makes a new encoder for each call, so nothing carries over from one expected file to the
    // next. The format has to be a name that targetNamed knows, as its result is dereferenced
    // unchecked.
    const auto wholeFile = [&](std::string_view format, std::span<const convert::Recipe> some) {
        const std::optional<convert::Target> target = convert::targetNamed(format);
        const std::unique_ptr<convert::RecipeEncoder> encoder =
            target->format->encoder(target->category);
        convert::Notes notes;
        return convert::encodeAll(*encoder, some, notes);
    };
    for (const char* format : {"json", "csv", "mmf", "rk"}) {
        SCOPED_TRACE(format);
        ConvertFixture f;
        f.write("a.mmf", first);
        f.write("b.mmf", second);
        const std::string output = std::string("@/aus.") + format;
        const RunResult r = f.run({"--to", format, "@/a.mmf", "@/b.mmf", "-o", output});
        ASSERT_EQ(r.status, 0) << r.err;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two files of 1600 recipes;
        // substr(2) takes off the "@/" that only the fixture's run expands.
        EXPECT_TRUE(f.read(output.substr(2)) == wholeFile(format, recipes));
        // The equal bytes alone would also fit a file written in one go; the number of writes
        // shows that it came in pieces.
        EXPECT_GT(f.platform.writes(), 1);
    }
    // Category files: each part as the writer makes it of its recipes.
    ConvertFixture f;
    f.write("a.mmf", first);
    f.write("b.mmf", second);
    const RunResult r = f.run({"--to", "rza", "@/a.mmf", "@/b.mmf", "-o", "@/aus.rza"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 1600 recipes make 7 parts: the last turn has part = 6 and starts at recipe 1500, where
    // min(250, 100) leaves 100. With part = 7 the offset of 1750 is past the end and the loop
    // stops.
    for (std::size_t part = 0; part * 250 < recipes.size(); ++part) {
        SCOPED_TRACE(part + 1);
        const std::size_t n = std::min<std::size_t>(250, recipes.size() - part * 250);
        EXPECT_TRUE(f.read("aus-" + std::to_string(part + 1) + ".rza") ==
                    wholeFile("rza", std::span(recipes).subspan(part * 250, n)));
    }
    // Part 7 took the rest, so an eighth file could only be an empty or repeated part.
    EXPECT_FALSE(f.exists("aus-8.rza"));
}

// What reading the inputs and encoding every recipe in turn gives: the
// bytes of the file, and the standard error of the run, each input's notes
// followed by those of its recipes; up to the first input that cannot be
// read, whose error ends it.
struct InTurn {
    std::string bytes;
    std::string err;
};
// Works on one thread with a single encoder and a single list of notes for all inputs, which fixes
// the order that the command has to reproduce. The inputs are names in the fixture's directory,
// without "@/".
InTurn encodedInTurn(const ConvertFixture& f, std::string_view format,
                     const std::vector<std::string>& inputs) {
    const std::optional<convert::Target> target = convert::targetNamed(format);
    const std::unique_ptr<convert::RecipeEncoder> encoder =
        target->format->encoder(target->category);
    InTurn expected;
    convert::Notes notes;
    // Adds the notes gathered so far to the expected standard error in the form the command prints
    // them. It runs once per call, either at the first broken input or after the last one.
    const auto printed = [&] {
        for (const std::string& note : notes) {
            expected.err += "Hinweis: " + note + "\n";
        }
    };
    for (const std::string& name : inputs) {
        const std::string bytes = f.read(name);
        const std::string path = f.path(name);
        // The reader is chosen by content and gets the full path, because the notes and errors
        // name the file as the command sees it once "@/" has been expanded.
        convert::ReadResult read = convert::formatOf(bytes)->read(bytes, {path});
        // Added before the error is looked at, so the notes of an input that fails halfway still
        // come ahead of its error.
        notes.insert(notes.end(), read.notes.begin(), read.notes.end());
        if (read.error) {
            printed();
            expected.err += "rezepta-convert: " + *read.error + "\n";
            // The bytes lack the encoder's finish here; for a run that fails only the standard
            // error is compared.
            return expected;
        }
        for (const convert::Recipe& recipe : read.recipes) {
            encoder->add(recipe, expected.bytes, notes);
        }
    }
    // finish is handed the notes as well as the bytes, so the notes can be printed only after it.
    encoder->finish(expected.bytes, notes);
    printed();
    return expected;
}

// "--to format @/input … -o @/output".
std::vector<std::string> argsOf(const char* format, const std::vector<std::string>& inputs,
                                const std::string& output) {
    // The "@/" prefixes are left for the fixture's run to replace by the test directory. The
    // inputs keep their order, on which the order of recipes and notes depends.
    std::vector<std::string> args{"--to", format};
    for (const std::string& input : inputs) {
        args.push_back("@/" + input);
    }
    args.insert(args.end(), {"-o", "@/" + output});
    return args;
}

// Recipes are encoded on several threads while the next inputs are read:
// the file and the notes come out as encoding one recipe after another
// gives them, also where an input has no recipe, where a long one is cut
// into several parts, and where an input cannot be read after others.
TEST(ConverterTest, RecipesEncodedBesideTheReadingComeOutAsInTurn) {
    // A title longer than MealMaster's line, with a letter that Windows-1252
    // lacks: a note for every recipe in every format but JSON.
    const auto titled = [](int i) {
        // The number stands near the start of the title, so it survives the cutting and tells in
        // each note which recipe it belongs to. The 70 letters at the end make the title too long.
        return "Rezept " + std::to_string(i) +
               " nach Art von \xC5\x81\xC3\xB3"
               "d\xC5\xBA mit " +
               std::string(70, 'x');
    };
    std::string longInput = "Vorwort\n";  // a line outside the recipes: the reader's note
    for (int i = 1; i <= 600; ++i) {
        longInput += "MMMMM----- Meal-Master\n      Title: " + titled(i) +
                     "\n\n      1    Ei\n\n  Kochen.\nMMMMM\n";
    }
    ConvertFixture f;
    f.write("lang.mmf", longInput);
    f.write("leer.json", "[]");
    std::vector<std::string> inputs{"lang.mmf", "leer.json"};
    // Thirty small inputs with two recipes each, titled 1000 and 1001 up to 1058 and 1059. No
    // number occurs in the long input, which ends at 600, so notes that changed places cannot look
    // alike.
    for (int k = 0; k < 30; ++k) {
        const std::string name = "klein-" + std::to_string(k) + ".json";
        f.write(name, "[{\"@type\": \"Recipe\", \"name\": \"" + titled(1000 + 2 * k) +
                          "\"}, {\"@type\": \"Recipe\", \"name\": \"" + titled(1001 + 2 * k) +
                          "\"}]");
        inputs.push_back(name);
    }
    // Not added to `inputs`: the first run of each format has to succeed, and only the second one
    // meets this file.
    f.write("kaputt.json", "[{\"@type\": \"Recipe\",,}]");
    for (const char* format : {"json", "csv", "mmf", "rk"}) {
        SCOPED_TRACE(format);
        const std::string output = std::string("aus.") + format;
        const RunResult r = f.run(argsOf(format, inputs, output));
        // The message is cut because the standard error can hold a note for each of more than 600
        // recipes.
        ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
        const InTurn expected = encodedInTurn(f, format, inputs);
        EXPECT_TRUE(f.read(output) == expected.bytes);
        EXPECT_EQ(r.err, expected.err);

        // The broken input after the others: their notes, then its error.
        const std::vector<std::string> broken{"lang.mmf", "leer.json", "klein-0.json",
                                              "kaputt.json", "klein-1.json"};
        // klein-1.json follows the broken input. A note about its recipes would show that
        // something read or encoded ahead had reached the output past the error. The same output
        // name serves all formats, as --to decides what is written.
        const RunResult failed = f.run(argsOf(format, broken, "kaputt-aus.json"));
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, encodedInTurn(f, format, broken).err);
        EXPECT_FALSE(f.exists("kaputt-aus.json"));
    }
}

// The upper edge of a single file: 250 recipes still fit, so no number is added to the name.
// Without -o the output takes the name of the input with the suffix of the target format, here
// alle.rzk beside alle.mmf.
TEST(ConverterTest, ExactlyAFullCategoryFileStaysOneFile) {
    ConvertFixture f;
    f.write("alle.mmf", mealMaster(250));
    const RunResult r = f.run({"--to", "rzk", "@/alle.mmf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(f.files(), (std::vector<std::string>{"alle.mmf", "alle.rzk"}));
    EXPECT_EQ(recordsOf(f.read("alle.rzk")).size(), 250u);
    // These are the two header bytes that the "damaged header" case of the next test overwrites.
    EXPECT_EQ(f.read("alle.rzk").substr(14, 2), "KG");
}

TEST(ConverterTest, BadInputIsRefusedWithFileAndLineAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
    };
    // 250 valid records, from which two cases are made: without its last byte the file breaks off
    // in record 250, and with two header bytes replaced it is no category file at all.
    const std::string data = fileBytes(1, generatedRecords());
    const Case cases[] = {
        {"unknown", "Kartoffeln\nZwiebeln\n", "Zeile 1: unbekanntes Format"},
        {"broken JSON", "[\n{\"@type\": \"Recipe\",,}\n]", "Zeile 2: kein g\xC3\xBCltiges JSON"},
        {"truncated MealMaster", mealMaster(2).substr(0, mealMaster(2).size() - 7),
         "Zeile 15: das Rezept \xE2\x80\x9ERezept 2\xE2\x80\x9C ab Zeile 9 endet ohne"},
        {"unclosed quote", "Bezeichnung,Menge\nSuppe,4\n\"Tee,2\n",
         "Zeile 3: Anf\xC3\xBChrungszeichen"},
        {"ragged CSV", "Bezeichnung,Menge\nSuppe,4,extra\n", "Zeile 2: 3 Spalten"},
        {"truncated data file", data.substr(0, data.size() - 1), "endet in Datensatz 250 von 250"},
        {"damaged header", data.substr(0, 14) + "XX" + data.substr(16),
         "keine g\xC3\xBCltige Rubrikdatei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that the list of files at the end can be exactly the
        // input.
        ConvertFixture f;
        f.write("ein.txt", c.content);
        const RunResult r = f.run({"--to", "rzs", "@/ein.txt", "-o", "@/aus.rzs"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(f.path("ein.txt")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_EQ(f.files(), std::vector<std::string>{"ein.txt"});
    }
}

TEST(ConverterTest, RefusesInputsThatAreNoRegularFileWithoutReadingThem) {
    ConvertFixture f;
    std::filesystem::create_directory(f.path("ordner"));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A
    // converter that opened it before looking at its kind would hang the test.
    ASSERT_EQ(::mkfifo(f.path("fifo").c_str(), 0600), 0);
    // Beyond the cap, and sparse: nothing of it is on the disk.
    f.write("riesig.mmf", "");
    // 512 shifted by 20 gives 536,870,912 bytes; the one byte more makes this the smallest size
    // that is refused.
    std::filesystem::resize_file(f.path("riesig.mmf"), (std::uintmax_t{512} << 20) + 1);
    // The paths are complete, so the fixture passes them on unchanged. /dev/zero would never come
    // to an end if it were read. /proc/self/mem presents itself as a regular file, so it gets past
    // the check of the kind and is turned down for its format instead.
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        // A folder is read as a Nextcloud Cookbook folder; this one holds none.
        {f.path("ordner"), "kein Unterordner mit einer recipe.json"},
        {f.path("fifo"), "ist keine gew\xC3\xB6hnliche Datei."},
        {"/dev/zero", "ist keine gew\xC3\xB6hnliche Datei."},
        {"/proc/self/mem", "unbekanntes Format"},
        {f.path("fehlt.json"), "kann nicht gelesen werden."},
        {f.path("riesig.mmf"),
         "ist gr\xC3\xB6\xC3\x9F"
         "er als 512 MB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const RunResult r = f.run({"--to", "json", c.input, "-o", "@/aus.json"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.input), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_FALSE(f.exists("aus.json"));
    }
}

// The real files, where every regular file has the size `size` and cannot
// be opened, so that nothing of that size is read.
class SizedFiles final : public SystemServicesWrapper {
public:
    SizedFiles(SystemServices& target, std::uint64_t size)
        : SystemServicesWrapper(target), size_(size) {}
    // Only the size is replaced. A path without a status stays without one, so a missing file does
    // not turn into one of `size_` bytes.
    std::optional<FileStatus> fileStatus(const NativePath& path) override {
        std::optional<FileStatus> status = SystemServicesWrapper::fileStatus(path);
        if (status) {
            status->stamp.size = size_;
        }
        return status;
    }
    // Null stands for a file that cannot be opened. The test below relies on it: the reader has to
    // get as far as opening the file, yet no 512 MB need exist.
    std::unique_ptr<BinaryReader> openReadNative(const NativePath&) override { return nullptr; }

private:
    std::uint64_t size_;
};

// An input of exactly the cap is read (here: tried, and found unreadable);
// one byte more is refused unread, above.
TEST(ConverterTest, AnInputOfExactly512MBIsNotRefusedForItsSize) {
    TempDir dir;
    const std::string path = dir.file("gross.mmf");
    writeFileBytes(path, mealMaster(1));
    PosixPlatform posix;
    SizedFiles files(posix, convert::kMaxInputSize);
    // Called directly, since the fixture would bring a platform of its own. The error asked for
    // below is the one about reading, not the one about size, which shows that the size was
    // accepted.
    const convert::InputBytes input = convert::readInputFile(files, path);
    EXPECT_EQ(input.error, "Datei \xE2\x80\x9E" + path + "\xE2\x80\x9C kann nicht gelesen werden.");
    EXPECT_TRUE(input.bytes.empty());
}

TEST(ConverterTest, AFailedReadIsReportedAndWritesNothing) {
    ConvertFixture f;
    f.write("ein.mmf", mealMaster(3));
    // The very first read fails, so the run knows nothing of the input but its status.
    f.platform.failReadAt(1);
    // No --to is given here: the target format follows from the suffix of the output, .json.
    const RunResult r = f.run({"@/ein.mmf", "-o", "@/aus.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Datei \xE2\x80\x9E" + f.path("ein.mmf") +
                         "\xE2\x80\x9C kann nicht gelesen werden."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(f.files(), std::vector<std::string>{"ein.mmf"});
}

TEST(ConverterTest, AFailedWriteLeavesThePreviousFileAndNoOther) {
    // A 0 means that no call of that kind fails. The last case needs 3000 recipes so that the
    // output is long enough for a third write; by then two pieces have been written and have to
    // disappear again.
    const struct {
        const char* name;
        int recipes;
        int failWrite;  // or 0
        int failCommit;
    } cases[] = {
        {"the write", 3, 1, 0},
        {"the commit", 3, 0, 1},
        {"a later piece of a long output", 3000, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertFixture f;
        f.write("ein.mmf", mealMaster(c.recipes));
        f.write("aus.json", "vorher");
        f.platform.failWriteAt(c.failWrite);
        f.platform.failCommitAt(c.failCommit);
        const RunResult r = f.run({"@/ein.mmf", "-o", "@/aus.json"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("kann nicht geschrieben werden"), std::string::npos) << r.err;
        // The old content has to survive even after some pieces were written, so the new bytes
        // must not go into the file itself before the commit.
        EXPECT_EQ(f.read("aus.json"), "vorher");
        // The exact list also rules out a temporary file left behind by the failed attempt.
        EXPECT_EQ(f.files(), (std::vector<std::string>{"aus.json", "ein.mmf"}));
    }
}

TEST(ConverterTest, AnOutputThatIsAnInputByAnotherPathIsRefused) {
    // The author has no field in a recipe and is dropped in conversion. If the input were
    // overwritten after all, its content would differ and the comparison below would notice.
    const std::string input = "[{\"@type\": \"Recipe\", \"name\": \"Tee\", \"author\": \"Oma\"}]";
    ConvertFixture f;
    f.write("ein.json", input);
    std::filesystem::create_directory(f.path("sub"));
    // The target of the link is relative to the directory that holds the link, so the bare name
    // points to the file beside it.
    std::filesystem::create_symlink("ein.json", f.path("verweis.json"));
    std::filesystem::create_hard_link(f.path("ein.json"), f.path("zweiter-name.json"));
    // Comparing the text of the paths would miss all four. The first two could be found by
    // normalizing the path and the third by following the link, but the hard link is an equal name
    // of the same file and shows only in the file's identity.
    for (const std::string& output : {f.path("./ein.json"), f.path("sub/../ein.json"),
                                      f.path("verweis.json"), f.path("zweiter-name.json")}) {
        SCOPED_TRACE(output);
        const RunResult r = f.run({"--to", "json", "@/ein.json", "-o", output});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("w\xC3\xBCrde die Eingabe"), std::string::npos) << r.err;
        EXPECT_EQ(f.read("ein.json"), input);
    }
}

// The clash is not with the name given to -o but with one derived from it. 300 recipes and one
// more make 301, hence two parts, and the second would replace an input.
TEST(ConverterTest, ASplitOutputThatIsAnInputIsRefusedAndNothingIsWritten) {
    ConvertFixture f;
    f.write("alle.mmf", mealMaster(300));
    f.write("gross-2.rzm", fileBytes(1, {sampleRecord("Alt")}));
    const RunResult r = f.run({"--to", "rzm", "@/alle.mmf", "@/gross-2.rzm", "-o", "@/gross.rzm"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Ausgabe \xE2\x80\x9E" + f.path("gross-2.rzm")), std::string::npos)
        << r.err;
    // gross-1.rzm clashes with nothing, yet it must be missing too: the names of all parts have to
    // be checked before the first one is written.
    EXPECT_EQ(f.files(), (std::vector<std::string>{"alle.mmf", "gross-2.rzm"}));
    EXPECT_EQ(f.read("gross-2.rzm"), fileBytes(1, {sampleRecord("Alt")}));
}

TEST(ConverterTest, SplitFilesChangeAllTogetherOrNotAtAll) {
    const std::vector<std::string> old{fileBytes(1, {sampleRecord("Alt 1")}),
                                       fileBytes(1, {sampleRecord("Alt 2")})};
    const std::vector<std::string> before{"alle.mmf", "gross-1.rzm", "gross-2.rzm"};
    // Both steps are tried because they leave different things to undo: a failed flush comes while
    // the new bytes are being secured, a failed rename while files are being put in place.
    for (const FileCall call : {FileCall::Rename, FileCall::Flush}) {
        SCOPED_TRACE(nameOf(call));
        // With 2 the failure falls on the second part, as the expected message shows, while
        // gross-1.rzm must still end up with its old bytes. `calls` is declared before the fixture
        // that refers to it and so outlives it.
        FailingFileCalls calls(call, 2);
        ConvertFixture f(calls);
        f.write("alle.mmf", mealMaster(300));
        f.write("gross-1.rzm", old[0]);
        f.write("gross-2.rzm", old[1]);
        const RunResult r = f.run({"--to", "rzm", "@/alle.mmf", "-o", "@/gross.rzm"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Datei \xE2\x80\x9E" + f.path("gross-2.rzm") +
                             "\xE2\x80\x9C kann nicht geschrieben werden; keine der 2 Dateien "
                             "wurde ge\xC3\xA4ndert."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(f.read("gross-1.rzm"), old[0]);
        EXPECT_EQ(f.read("gross-2.rzm"), old[1]);
        // No new or temporary file may remain beside the input and the two old parts.
        EXPECT_EQ(f.files(), before);
    }
}

TEST(ConverterTest, PartsOfAnEarlierLargerRunAreNamed) {
    ConvertFixture f;
    f.write("alle.mmf", mealMaster(300));
    // 300 recipes fill only parts 1 and 2, so these two files are not replaced. Read together with
    // the new parts they would pass for more of the same collection, which is why the run has to
    // name them although it succeeds.
    for (const char* part : {"gross-3.rzm", "gross-4.rzm"}) {
        f.write(part, fileBytes(1, {sampleRecord("Alt")}));
    }
    const RunResult r = f.run({"--to", "rzm", "@/alle.mmf", "-o", "@/gross.rzm"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.err.find("Hinweis: \xE2\x80\x9E" + f.path("gross-3.rzm") + "\xE2\x80\x9C, \xE2\x80\x9E" +
                   f.path("gross-4.rzm") + "\xE2\x80\x9C stammen aus einem fr\xC3\xBCheren Lauf"),
        std::string::npos)
        << r.err;
}

TEST(ConverterTest, OnlyCategoryFilesNeedAWindows1252Name) {
    ConvertFixture f;
    f.write("ein.mmf", mealMaster(1));
    // The suffix alone selects the format, so the same name is tried with each of the three
    // formats that accept it.
    for (const char* suffix : {"json", "csv", "mmf"}) {
        const std::string name = std::string(
                                     "\xC5\x81\xC3\xB3"
                                     "dz.") +
                                 suffix;
        const RunResult r = f.run({"@/ein.mmf", "-o", f.path(name)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(f.exists(name)) << name;
    }
    // Status 1 and not 2: the call is well formed, but this output cannot be made under such a
    // name.
    const RunResult r = f.run({"@/ein.mmf", "-o",
                               f.path("\xC5\x81\xC3\xB3"
                                      "dz.rzm")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Zeichen, die Windows-1252 nicht kennt"), std::string::npos) << r.err;
    EXPECT_FALSE(
        f.exists("\xC5\x81\xC3\xB3"
                 "dz.rzm"));
}

TEST(ConverterTest, NotesAboutAHugeRecipeStayReadable) {
    // The title is 200,000 letters followed by 5,000 characters that need replacing. Quoted in
    // full, or with a note for each replacement, it would swamp the standard error.
    std::string name(200000, 'N');
    for (int i = 0; i < 5000; ++i) {
        name += "\xC5\x82";  // "ł", which Windows-1252 lacks
    }
    ConvertFixture f;
    f.write("gross.json", "[{\"@type\": \"Recipe\", \"name\": \"" + name + "\"}]");
    const RunResult r = f.run({"@/gross.json", "-o", "@/gross.rzm"});
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
    // The limit holds for all notes of the run together. The name is quoted with its first 60
    // characters and an ellipsis, and of the 5,000 replacements 4,997 are left to the closing
    // count, written with a dot between the thousands.
    EXPECT_LT(r.err.size(), 2000u) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("Rezept \xE2\x80\x9E" + std::string(60, 'N') +
                         "\xE2\x80\xA6\xE2\x80\x9C: "
                         "\xE2\x80\xA6 und 4.997 weitere Zeichen ersetzt."),
              std::string::npos)
        << r.err;
}

// Notes and errors count one thing in the singular and more in the plural.
TEST(ConverterTest, NotesAndErrorsSayOneThingInTheSingular) {
    const std::string taken =
        "\xC3\xBC"
        "bernommen: ";
    // Forty characters take up the whole Kategorie field, so the keywords that follow find no room
    // and have to be reported.
    const std::string kind = std::string(40, 'K');
    // A complete file with one record. The last two cases append one and two bytes to it, which
    // are reported but do not spoil the record.
    const std::string tea = fileBytes(1, {sampleRecord("Tee")});
    // The cases come in pairs, one thing and then more than one. Where the expected text begins
    // with a colon, this ties the noun or the number to the start of the message, so that no
    // longer wording can match by accident.
    const struct {
        const char* file;
        std::string content;
        std::string expected;
    } cases[] = {
        {"eine.csv", "Bezeichnung,Notiz\r\nSuppe,x\r\n",
         ": Spalte ohne Feld nicht " + taken + "\xE2\x80\x9ENotiz\xE2\x80\x9C."},
        {"zwei.csv", "Bezeichnung,Notiz,Foto\r\nSuppe,x,y\r\n",
         ": Spalten ohne Feld nicht " + taken +
             "\xE2\x80\x9ENotiz\xE2\x80\x9C, \xE2\x80\x9E"
             "Foto\xE2\x80\x9C."},
        {"kurz.csv", "Bezeichnung,Menge\r\nSuppe\r\n", "Zeile 2: 1 Spalte, die Kopfzeile hat 2."},
        {"lang.csv", "Bezeichnung\r\nSuppe,4\r\n", "Zeile 2: 2 Spalten, die Kopfzeile hat 1."},
        {"eine.json", R"([{"@type": "Recipe", "name": "Tee", "author": "Oma"}])",
         ": Eigenschaft ohne Feld nicht " + taken + "author."},
        {"zwei.json",
         R"([{"@type": "Recipe", "name": "Tee", "author": "Oma", "cookTime": "PT5M"}])",
         ": Eigenschaften ohne Feld nicht " + taken + "author, cookTime."},
        {"ein-objekt.json", R"([{"@type": "Recipe", "name": "Tee"}, {"@type": "Person"}])",
         ": 1 Objekt ohne \"@type\": \"Recipe\" \xC3\xBC"
         "bersprungen."},
        {"zwei-objekte.json",
         R"([{"@type": "Recipe", "name": "Tee"}, {"@type": "Person"}, {"@type": "Place"}])",
         ": 2 Objekte ohne \"@type\": \"Recipe\" \xC3\xBC"
         "bersprungen."},
        {"ein-wort.json",
         R"([{"@type": "Recipe", "name": "Tee", "recipeCategory": ")" + kind +
             R"(", "keywords": "Sommer"}])",
         ": Schlagwort ohne Platz im Feld Kategorie nicht " + taken + "Sommer."},
        {"zwei-worte.json",
         R"([{"@type": "Recipe", "name": "Tee", "recipeCategory": ")" + kind +
             R"(", "keywords": "Sommer, Winter"}])",
         ": Schlagw\xC3\xB6rter ohne Platz im Feld Kategorie nicht " + taken + "Sommer, Winter."},
        {"ein-byte.rzm", tea + "x",
         ": 1 Byte nach dem letzten Datensatz nicht \xC3\xBC"
         "bernommen."},
        {"zwei-bytes.rzm", tea + "xy",
         ": 2 Bytes nach dem letzten Datensatz nicht \xC3\xBC"
         "bernommen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ConvertFixture f;
        f.write(c.file, c.content);
        // The status is left out of the comparison because the cases differ in it: kurz.csv and
        // lang.csv are refused for their uneven rows, while the others are converted with a note.
        const RunResult r = f.run({"--to", "json", std::string("@/") + c.file, "-o", "@/aus.json"});
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

TEST(ConverterTest, TheCodePageOfTextInputsCanBeGiven) {
    ConvertFixture f;
    // Byte 0x84 is "ä" in the DOS code pages and a low opening quotation mark in Windows-1252, so
    // the title tells which table was used.
    f.write(
        "dos.mmf",
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: K\x84se\n\n  Essen.\nMMMMM\n");
    for (const auto& [option, name] :
         {std::pair{"dos", "K\xC3\xA4se"}, std::pair{"ansi", "K\xE2\x80\x9Ese"}}) {
        const RunResult r = f.run({"--zeichensatz", option, "@/dos.mmf", "-o", "@/aus.json"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(f.read("aus.json"))[0]["name"], name) << option;
    }
    // An unknown character set is a wrong call and therefore gives status 2, before the input
    // matters.
    const RunResult wrong = f.run({"--zeichensatz", "ebcdic", "@/dos.mmf", "-o", "@/aus.json"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--zeichensatz verlangt dos, ansi oder utf8."), std::string::npos);
}

TEST(ConverterTest, AnOptionTakesItsValueAlsoAfterAnEqualsSign) {
    const std::vector<std::string> options[] = {{"--to=json"}, {"--to", "json"}};
    // Taken by value, since the arguments common to both spellings are added to the list.
    for (std::vector<std::string> args : options) {
        ConvertFixture f;
        f.write("a.mmf", mealMaster(1));
        // Copied before the insert, which may move the elements and would leave a reference to the
        // first one dangling.
        const std::string option = args.front();
        // The suffix .out names no format, so the JSON found below can only come from --to.
        args.insert(args.end(), {"@/a.mmf", "-o", "@/b.out"});
        const RunResult r = f.run(args);
        ASSERT_EQ(r.status, 0) << option << ": " << r.err;
        EXPECT_TRUE(f.read("b.out").starts_with("[")) << option;
    }
}

TEST(ConverterTest, RefusesWrongCallsWithTheUsageAndStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // None of these inputs exists. A missing input alone gives status 1, so the expected 2 shows
    // that the arguments are judged before a file is read. With "12" the whole value has to be
    // checked, not its first digit; rzm already fixes a category, which 2 contradicts; and the
    // last call has no -o, so its output would be named like its input.
    const Case cases[] = {
        {{}, "keine EINGABE"},
        {{"--to", "xml", "a"}, "unbekanntes Format"},
        {{"--to"}, "--to ohne FORMAT"},
        {{"--category", "7", "--to", "json", "a"}, "Rubrik von 1 bis 6"},
        {{"--category", "12", "--to", "json", "a"}, "Rubrik von 1 bis 6"},
        {{"--category", "2", "--to", "rzm", "a"}, "widerspricht"},
        {{"--fast", "a"}, "unbekannte Option"},
        {{"a.mmf"}, "Zielformat fehlt"},
        {{"a.mmf", "-o", "ohne"}, "Zielformat fehlt"},
        {{"-"}, "Zielformat fehlt"},
        {{"--to", "json", "a.json"},
         "Eingabe \xC3\xBC"
         "berschreiben"},
    };
    for (const Case& c : cases) {
        ConvertFixture f;
        const RunResult r = f.run(c.args);
        EXPECT_EQ(r.status, 2) << c.expected;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Aufruf: rezepta-convert"), std::string::npos) << r.err;
        EXPECT_TRUE(f.files().empty());
    }
}

TEST(ConverterTest, HelpIsGerman) {
    ConvertFixture f;
    // Help that was asked for goes to standard output with status 0, whereas a wrong call gets the
    // usage on standard error.
    const RunResult r = f.run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("Aufruf: rezepta-convert [--to FORMAT] [--category N]"));
    EXPECT_NE(r.out.find("Beispiele:"), std::string::npos);
}

TEST(ConverterTest, RecognisesTheFormatByContentNotBySuffix) {
    ConvertFixture f;
    f.write("eigentlich-json.rzm", "[{\"@type\": \"Recipe\", \"name\": \"Tee\"}]");
    f.write("eigentlich-rubrik.json", fileBytes(6, {sampleRecord("Punsch")}));
    f.write("eigentlich-csv.mmf", "Rubrik,Bezeichnung\r\n,Kakao\r\n");
    // Each suffix belongs to another format than the content, so a reader picked by name would
    // fail on all three. The recipes land in one file in the order of the arguments.
    const RunResult r = f.run({"--to", "rzg", "@/eigentlich-json.rzm", "@/eigentlich-rubrik.json",
                               "@/eigentlich-csv.mmf", "-o", "@/alle.rzg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Record> records = recordsOf(f.read("alle.rzg"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].line(1), "Tee");
    // All bytes are compared, not just the title: a record that comes from a category file has to
    // pass into another one unchanged.
    EXPECT_EQ(records[1].bytes, sampleRecord("Punsch").bytes);
    EXPECT_EQ(records[2].line(1), "Kakao");
}

TEST(ConverterTest, AByteOrderMarkBeforeTheTextIsSkipped) {
    ConvertFixture f;
    // The three bytes that encode U+FEFF in UTF-8. Left in place they would stand before the very
    // characters by which the format is recognised, so each text format is tried with them.
    const std::string bom = "\xEF\xBB\xBF";
    f.write("a.json", bom + "[{\"@type\": \"Recipe\", \"name\": \"Tee\"}]");
    f.write("b.mmf", bom + "MMMMM----- Meal-Master\n      Title: Kaffee\n\nMMMMM\n");
    f.write("c.csv", bom + "Bezeichnung\r\nKakao\r\n");
    const RunResult r =
        f.run({"--to", "rzg", "@/a.json", "@/b.mmf", "@/c.csv", "-o", "@/alle.rzg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Record> records = recordsOf(f.read("alle.rzg"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].line(1), "Tee");
    EXPECT_EQ(records[1].line(1), "Kaffee");
    EXPECT_EQ(records[2].line(1), "Kakao");
}

TEST(ConverterTest, CategoryGoesToRecipesThatNameNone) {
    ConvertFixture f;
    // The text has a line "Categories: Test", but that is none of the six categories, so the
    // recipe counts as naming none and takes the 5 from the command line.
    f.write("omas.mmf", mealMaster(1));
    // Written as category 3, which its recipe keeps in spite of --category 5.
    f.write("suppe.rzs", fileBytes(3, {sampleRecord("Suppe")}));
    const RunResult r =
        f.run({"--category", "5", "@/omas.mmf", "@/suppe.rzs", "-o", "@/alle.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json all = nlohmann::json::parse(f.read("alle.json"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["keywords"],
              "Kuchen & Geb\xC3\xA4"
              "ck");
    EXPECT_EQ(all[1]["keywords"], "Suppen & Eint\xC3\xB6pfe");
    EXPECT_EQ(r.out, f.path("alle.json") + ": 2 Rezepte geschrieben.\n");
}

TEST(ConverterTest, ReportsEveryCutAndSubstitutionOnTheWayIntoTheFile) {
    ConvertFixture f;
    // Two losses in one recipe: the title has a letter that Windows-1252 lacks, and the yield is
    // 30 characters long where its line holds 25.
    f.write("lang.json",
            "[{\"@type\": \"Recipe\", \"name\": \"Pierogi \xC5\x81\xC3\xB3"
            "dzkie\","
            " \"recipeYield\": \"" +
                std::string(30, '4') + "\"}]");
    const RunResult r = f.run({"@/lang.json", "-o", "@/lang.rza"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The note quotes the title as it was in the input, before the substitution. Only the "Ł" is
    // reported, since "ó" exists in Windows-1252.
    EXPECT_NE(r.err.find("Hinweis: Rezept \xE2\x80\x9EPierogi \xC5\x81\xC3\xB3"
                         "dzkie\xE2\x80\x9C, "
                         "Feld Bezeichnung: \xE2\x80\x9E\xC5\x81\xE2\x80\x9C (U+0141) als "
                         "\xE2\x80\x9EL\xE2\x80\x9C gespeichert."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Feld Menge: passt nicht in 1 Zeile zu 25 Zeichen"), std::string::npos)
        << r.err;
    const std::vector<Record> records = recordsOf(f.read("lang.rza"));
    ASSERT_EQ(records.size(), 1u);
    // Stored as single bytes: the "Ł" has become a plain L, and "ó" is 0xF3.
    EXPECT_EQ(records[0].line(1),
              "Pierogi L\xF3"
              "dzkie");
    // The first 25 of the 30 characters are kept and the last 5 dropped.
    EXPECT_EQ(records[0].line(2), std::string(25, '4'));
}

}  // namespace
}  // namespace rezepta::test
