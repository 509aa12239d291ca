/*
 * Exercises saving the workspace's state to "Rezepta.ini" and restoring it, against a scripted
 * platform and a directory per workspace. A test arranges the store, the settings and the bytes on
 * disk, makes one or two calls, and compares the result with a ConfigImage or with the expected
 * state. Reading restores category, settings and file name, and loads the named data file, so that
 * file has to exist before the read unless its absence is the point. Messages are announced to the
 * platform before the call that raises them.
 */
#include "storage/ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "storage/ConfigImage.h"
#include "storage/StorageTestSupport.h"

namespace rezepta::test {
namespace {

// Settings that differ from the defaults in every record.
void changeSettings(Workspace& ws) {
    // 0xE4 is the single Windows-1252 byte for "ä", so the round trip also covers a byte above
    // 0x7F.
    ws.search.searchText.assign(
        "K\xE4"
        "se");
    ws.search.caseSensitive = 1;
    ws.search.searchField = {1, 0, 1, 0, 0, 1};
    ws.sort.useQuicksort = 0;
    ws.sort.useHeapsort = 1;
    // The repeated 5 has to survive as well: the sort keys are compared exactly, with no
    // expectation that they form a permutation.
    ws.sort.sortKey = {4, 3, 5, 5};
    ws.print.title.assign("Meine Rezepte: #D!");
    ws.print.leftMargin = 9;
    ws.print.copies = 3;
    ws.print.pageLines = 70;
    ws.print.printField = {0, 1, 1, 0, 1, 1};
}

std::string configPathOf(const TestWorkspace& t) {
    return t.dir.file("Rezepta.ini");
}

TEST(ConfigFileTest, WrittenFileReadsBackToTheSameState) {
    TestWorkspace t;
    const std::string data = t.dir.file("salate.rzd");
    // The configuration holds only the name and the position, so the ten records must be on disk
    // for the second workspace to load.
    writeFileBytes(data, dataFileBytes("SD", 10, sampleRecords(10, "Salat")));
    t.store().adoptCategory(4);
    t.addRecords(10);
    // Position 7 lies inside the ten records added just before; without them there would be no
    // seventh record to select.
    t.store().active().setCurrent(7);
    t.store().rememberFile(data);
    changeSettings(t.ws);

    writeConfiguration(t.ws);

    const std::string bytes = readFileBytes(configPathOf(t));
    // `expected.reserved` keeps its default, so the comparison below also demands eleven zero
    // bytes between the print block and the file name.
    ConfigImage expected;
    expected.category = 4;
    expected.position = 7;
    expected.search = t.ws.search;
    expected.sort = t.ws.sort;
    expected.print = t.ws.print;
    expected.fileName = nameField(data);
    EXPECT_EQ(bytes.size(), kConfigFileSize);
    EXPECT_EQ(bytes, expected.bytes());
    EXPECT_EQ(t.platform.freeSpaceAskedFor(), configPathOf(t));

    // A second workspace starts from the defaults, so whatever matches `t` afterwards came from
    // the file. Only the path is shared; both files lie in the directory of `t`.
    TestWorkspace u;
    u.ws.configFile = t.ws.configFile;
    EXPECT_TRUE(readConfiguration(u.ws));

    EXPECT_EQ(u.store().currentCategory(), 4);
    EXPECT_EQ(u.store().wholeSet().current(), 7);
    // The count is not part of the configuration: 10 shows that the data file was really loaded.
    EXPECT_EQ(u.store().wholeSet().count(), 10);
    EXPECT_EQ(u.store().fileName().view(), data);
    EXPECT_EQ(u.ws.search, t.ws.search);
    EXPECT_EQ(u.ws.sort, t.ws.sort);
    EXPECT_EQ(u.ws.print, t.ws.print);
    EXPECT_EQ(u.platform.cursor(), CursorShape::Arrow);
}

TEST(ConfigFileTest, WritesNothingBehindTheFileNamesTerminator) {
    TestWorkspace t;
    // The long name goes first so that its tail could linger behind the shorter one. Expected are
    // the 8 characters of "kurz.rzm" and 72 zeros, with no L among them.
    t.store().rememberFile(std::string(79, 'L'));
    t.store().rememberFile("kurz.rzm");

    writeConfiguration(t.ws);

    EXPECT_EQ(readFileBytes(configPathOf(t)).substr(249), nameField("kurz.rzm"));
}

TEST(ConfigFileTest, StartsOnTheLastRecordWhenTheStoredPositionIsBeyondIt) {
    TestWorkspace t;
    const std::string data = t.dir.file("getraenke.rzg");
    writeFileBytes(data, dataFileBytes("GC", 80, sampleRecords(80, "Drink")));
    ConfigImage image;
    // The stored category 2 disagrees with the data file on purpose. After loading, the category
    // is 6, the one belonging to the file, and position 120 is cut to the record count of 80.
    image.category = 2;
    image.position = 120;
    image.fileName = nameField(data);
    writeFileBytes(configPathOf(t), image.bytes());

    EXPECT_TRUE(readConfiguration(t.ws));

    EXPECT_EQ(t.store().currentCategory(), 6);
    EXPECT_EQ(t.store().wholeSet().count(), 80);
    EXPECT_EQ(t.store().wholeSet().current(), 80);
}

// A missing data file does not make the read fail: the result is true and category 5 stays. The
// name is dropped and position 3 becomes 0, because the set is empty.
TEST(ConfigFileTest, AMissingDataFileIsReportedAndForgotten) {
    TestWorkspace t;
    ConfigImage image;
    image.category = 5;
    image.position = 3;
    image.fileName = nameField(t.dir.file("weg.rzk"));
    writeFileBytes(configPathOf(t), image.bytes());
    t.platform.expectMessage(kConfiguredMissingText, kIoError, kExclamationOk);

    EXPECT_TRUE(readConfiguration(t.ws));

    EXPECT_EQ(t.store().currentCategory(), 5);
    EXPECT_TRUE(t.store().fileName().empty());
    EXPECT_TRUE(t.store().wholeSet().empty());
    EXPECT_EQ(t.store().wholeSet().current(), 0);
}

// `used` is the category expected after reading `stored`; 1 to 6 are valid, and other values
// become 1.
struct CategoryCase {
    std::uint8_t stored;
    std::uint8_t used;
};

class StoredCategoryTest : public testing::TestWithParam<CategoryCase> {};

TEST_P(StoredCategoryTest, IsTakenOverWhenValidElseOne) {
    TestWorkspace t;
    ConfigImage image;
    image.category = GetParam().stored;
    // With no file name there is nothing to load, so this position has to end up as 0.
    image.position = 5;
    // Eleven non-zero bytes fill the reserved area; they must not influence the result or cause
    // the file to be refused.
    image.reserved = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\xFF\xFE";
    SearchSettings search;
    // wholeWords is 0 by default, so the final comparison shows that the search block is still
    // used when the category is replaced.
    search.wholeWords = 1;
    image.search = search;
    writeFileBytes(configPathOf(t), image.bytes());

    EXPECT_TRUE(readConfiguration(t.ws));

    EXPECT_EQ(t.store().currentCategory(), GetParam().used);
    EXPECT_EQ(t.store().wholeSet().current(), 0);
    EXPECT_TRUE(t.store().wholeSet().empty());
    EXPECT_TRUE(t.store().fileName().empty());
    EXPECT_EQ(t.ws.search, search);
}

INSTANTIATE_TEST_SUITE_P(Categories, StoredCategoryTest,
                         testing::Values(CategoryCase{0, 1}, CategoryCase{7, 1},
                                         CategoryCase{255, 1}, CategoryCase{1, 1},
                                         CategoryCase{6, 6}),
                         [](const auto& info) {
                             // std::to_string promotes the byte to int, giving "Stored255" rather
                             // than a character; GoogleTest needs unique names made of letters,
                             // digits and underscores.
                             return "Stored" + std::to_string(info.param.stored);
                         });

TEST(ConfigFileTest, DamagedSettingsAreStoredAsTheyAre) {
    TestWorkspace t;
    std::string bytes = ConfigImage{}.bytes();
    // The offsets are block start plus field offset, here 21 + 56 = 77. That is the low byte of a
    // little-endian word whose high byte stays 0, so the value reads as 7.
    bytes[21 + 56] = '\x07';   // search: caseSensitive
    bytes[97 + 12] = '\x09';   // sort: first key
    // Reads as 255, since the margin is unsigned; neither this nor the key 9 is limited to a
    // usable range.
    bytes[113 + 81] = '\xFF';  // print: left margin
    writeFileBytes(configPathOf(t), bytes);

    EXPECT_TRUE(readConfiguration(t.ws));

    EXPECT_EQ(t.ws.search.caseSensitive, 7);
    EXPECT_EQ(t.ws.sort.sortKey[0], 9);
    EXPECT_EQ(t.ws.print.leftMargin, 255);
}

struct NameCase {
    const char* name;
    // The file-name field, given the path of an existing data file whose path
    // is exactly 79 characters long and of a shorter one.
    std::string (*field)(const std::string& long79, const std::string& shorter);
    // Selects which of the two existing files must be the one opened.
    bool usesLong;
};

// GoogleTest finds this overload by argument-dependent lookup; otherwise it would print the raw
// bytes of the structure.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(StoredFileNameTest, EndsAtItsTerminatorOrAfter79Characters) {
    const NameCase& c = GetParam();
    TestWorkspace t;
    const std::string prefix = t.dir.file("");
    // The n's fill what prefix and extension leave of 79: a 20-character prefix gets 55 of them. A
    // prefix above 75 characters would wrap the unsigned count, and std::string would throw.
    const std::string long79 = prefix + std::string(79 - prefix.size() - 4, 'n') + ".rzm";
    ASSERT_EQ(long79.size(), 79u);
    const std::string shorter = t.dir.file("kurz.rzm");
    // Both files exist and hold their own path as text, so opening the wrong one shows in the
    // loaded record and not merely as a missing file.
    for (const std::string& path : {long79, shorter}) {
        writeFileBytes(path, dataFileBytes("MT", 1, {sampleRecord(path)}));
    }
    ConfigImage image;
    image.fileName = c.field(long79, shorter);
    writeFileBytes(configPathOf(t), image.bytes());

    EXPECT_TRUE(readConfiguration(t.ws));

    const std::string& expected = c.usesLong ? long79 : shorter;
    EXPECT_EQ(t.store().fileName().view(), expected);
    ASSERT_EQ(t.store().wholeSet().count(), 1);
    // Only the first 70 characters are expected in the record's line, so the long path appears
    // there without its last nine.
    EXPECT_EQ(t.store().wholeSet().at(1).line(1), expected.substr(0, 70));
}

// The first field is 79 characters and a NUL; the second has "Z" in the 80th byte and no NUL, so
// the reader must stop by length. The third has leftovers behind the NUL, which must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Names, StoredFileNameTest,
    testing::Values(NameCase{"Exactly79",
                             [](const std::string& l, const std::string&) { return nameField(l); },
                             true},
                    NameCase{"WithoutTerminator",
                             [](const std::string& l, const std::string&) { return l + "Z"; },
                             true},
                    NameCase{"BytesAfterTheTerminator",
                             [](const std::string&, const std::string& s) {
                                 return nameField(s, "\x01rest of an older name\xFF");
                             },
                             false}),
    [](const auto& info) { return info.param.name; });

struct InvalidCase {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no file
    // Puts a directory at the configuration's path; `bytes` is not looked at then.
    bool directory;
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << c.name;
}

// Overwrites as many bytes as `replacement` has, so the size stays 329; an empty replacement
// returns the valid image. Category 3 differs from the categories the callers adopt, which makes a
// wrongly accepted or overwritten file visible.
std::string validWith(std::size_t offset, std::string_view replacement) {
    ConfigImage image;
    image.category = 3;
    std::string bytes = image.bytes();
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
}

class InvalidConfigTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidConfigTest, LeavesEverythingAsItWas) {
    const InvalidCase& c = GetParam();
    TestWorkspace t;
    if (c.directory) {
        std::filesystem::create_directory(configPathOf(t));
    } else if (c.bytes) {
        writeFileBytes(configPathOf(t), *c.bytes);
    }
    t.store().adoptCategory(2);
    t.store().rememberFile("bleibt.rza");
    changeSettings(t.ws);
    // The copies are taken after changeSettings, so a reader that reset the settings to their
    // defaults would be noticed too.
    const SearchSettings search = t.ws.search;
    const SortSettings sort = t.ws.sort;
    const PrintSettings print = t.ws.print;
    t.addRecords(2);

    EXPECT_FALSE(readConfiguration(t.ws));

    EXPECT_EQ(t.store().currentCategory(), 2);
    EXPECT_EQ(t.store().fileName().view(), "bleibt.rza");
    EXPECT_EQ(t.store().wholeSet().count(), 2);
    EXPECT_EQ(t.store().wholeSet().current(), 1);
    EXPECT_EQ(t.ws.search, search);
    EXPECT_EQ(t.ws.sort, sort);
    EXPECT_EQ(t.ws.print, print);
    EXPECT_EQ(t.platform.cursor(), CursorShape::Arrow);
}

// The sizes sit on boundaries: 17 bytes lack the mark at offset 17, 18 bytes are the header
// without a body, and 328 are one short of the whole. The altered headers keep the full length, so
// only their content can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Files, InvalidConfigTest,
    testing::Values(InvalidCase{"Missing", std::nullopt, false},
                    InvalidCase{"Directory", std::nullopt, true},
                    InvalidCase{"Empty", std::string(), false},
                    InvalidCase{"SeventeenBytes", validWith(0, "").substr(0, 17), false},
                    InvalidCase{"MagicInOtherCase", validWith(0, "REZEPTA"), false},
                    InvalidCase{"TagInLowerCase", validWith(14, "ini"), false},
                    InvalidCase{"OtherMark", validWith(17, "\x1B"), false},
                    InvalidCase{"HeaderOnly", validWith(0, "").substr(0, 18), false},
                    InvalidCase{"EndsBeforeByte329", validWith(0, "").substr(0, 328), false}),
    [](const auto& info) { return info.param.name; });

struct WriteFailureCase {
    const char* name;
    void (*script)(ScriptedPlatform&);
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigWriteFailureTest : public testing::TestWithParam<WriteFailureCase> {};

// The old file holds category 3 and the store 6, so even a partly replaced file would differ. The
// directory listing also rules out a temporary file left behind.
TEST_P(ConfigWriteFailureTest, IsReportedAndLeavesThePreviousFile) {
    TestWorkspace t;
    const std::string previous = validWith(0, "");
    writeFileBytes(configPathOf(t), previous);
    t.store().adoptCategory(6);
    GetParam().script(t.platform);
    t.platform.expectMessage("Konfigurationsdatei kann\rnicht geschrieben werden!",
                             "..Einstellungen sichern..", kExclamationOk);

    writeConfiguration(t.ws);

    EXPECT_EQ(readFileBytes(configPathOf(t)), previous);
    EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{"Rezepta.ini"});
}

// An unknown amount of free space counts as a failure, just like 511 bytes, one below the limit
// accepted in the next test.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConfigWriteFailureTest,
    testing::Values(WriteFailureCase{"FiveHundredElevenBytesFree",
                                     [](ScriptedPlatform& p) { p.setFreeSpace(511); }},
                    WriteFailureCase{"FreeSpaceUnknown",
                                     [](ScriptedPlatform& p) { p.setFreeSpace(std::nullopt); }},
                    WriteFailureCase{"WriteFails", [](ScriptedPlatform& p) { p.failWriteAt(1); }},
                    WriteFailureCase{"CommitFails",
                                     [](ScriptedPlatform& p) { p.failCommitAt(1); }}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigFileTest, FiveHundredTwelveBytesFreeAreEnough) {
    TestWorkspace t;
    t.platform.setFreeSpace(512);
    t.store().adoptCategory(6);

    writeConfiguration(t.ws);

    // Offset 18 is the category byte, directly after the 18-byte header; 6 proves that the file
    // was written, although 512 bytes is more than its 329.
    EXPECT_EQ(readFileBytes(configPathOf(t))[18], '\x06');
}

TEST(ConfigFileTest, ADirectoryThatCannotBeMadeIsReported) {
    TestWorkspace t;
    // A regular file stands where a parent directory would be needed, so creating
    // "besetzt/rezepta" must fail whatever the permissions are.
    writeFileBytes(t.dir.file("besetzt"), "eine Datei");
    t.ws.configFile = NativePath{t.dir.file("besetzt") + "/rezepta/Rezepta.ini"};
    t.platform.expectMessage("Konfigurationsdatei kann\rnicht geschrieben werden!",
                             "..Einstellungen sichern..", kExclamationOk);

    writeConfiguration(t.ws);

    EXPECT_EQ(readFileBytes(t.dir.file("besetzt")), "eine Datei");
}

}  // namespace
}  // namespace rezepta::test
