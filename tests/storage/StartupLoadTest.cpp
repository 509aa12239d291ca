/*
 * Runs one load scenario per table row: it writes a data file into a workspace, points the store
 * at it, scripts the platform and calls startupLoad. A row carries both the input and the expected
 * result, so the single test body has no case of its own. Builders make whole, cut or damaged
 * files out of numbered sample records. The platform is told which message to expect before the
 * load, and store, caption and counter line are compared after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "storage/DataFile.h"
#include "storage/StorageTestSupport.h"

namespace rezepta::test {
namespace {

// A marker put into caption and counter line before the load, so that a write by the load can be
// told from no write at all.
constexpr std::string_view kUntouched =
    "unber\xFC"
    "hrt";

struct StartupCase {
    const char* name;
    // The named file: its bytes, or nothing when it does not exist.
    std::optional<std::string> bytes;
    // The position asked for; it may lie outside the loaded records, and expectedPosition holds
    // what it is brought to.
    std::uint16_t position;
    void (*script)(ScriptedPlatform&);
    // When this is set, caption must be set too, because the test dereferences both together.
    const std::string* text;  // the one message, if any
    const std::string* caption;
    MessageStyle style;
    int category;
    int count;
    // With records, the position is held between 1 and the number loaded: 0 gives 1, 120 with 80
    // records gives 80. Without records it is 0, whatever was asked for.
    std::uint16_t expectedPosition;
    // False for files that are rejected or missing, where the store must forget the name it was
    // given.
    bool nameKept;
};

void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

// The stated count and the records really present are separate, so a file can promise more than it
// holds: fileOf("SE", 9, 4) announces nine records and ends after four.
std::string fileOf(std::string_view code, int count, int present) {
    return dataFileBytes(code, static_cast<std::uint16_t>(count), sampleRecords(present, "Neu"));
}

// Starts from a one-record file and replaces one byte, so a rejection can come only from that
// byte. The offset must lie inside the file.
std::string damaged(std::size_t offset, char byte) {
    std::string bytes = fileOf("SE", 1, 1);
    bytes[offset] = byte;
    return bytes;
}

void nothing(ScriptedPlatform&) {}

class StartupLoadTest : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupLoadTest, LoadsTheConfiguredFileIntoTheEmptyStore) {
    const StartupCase& c = GetParam();
    TestWorkspace t;
    const std::string path = t.dir.file("start.rzx");
    if (c.bytes) {
        writeFileBytes(path, *c.bytes);
    }
    // The name is in the store before the load starts, so an empty name afterwards proves that the
    // load removed it.
    t.store().rememberFile(path);
    t.display.caption = kUntouched;
    t.display.counterLine = kUntouched;
    c.script(t.platform);
    if (c.text) {
        t.platform.expectMessage(*c.text, *c.caption, c.style);
    }

    startupLoad(t.ws.platform, t.ws.store, t.ws.loadedFile, c.position);

    const RecordStore& s = t.store();
    EXPECT_EQ(s.currentCategory(), c.category);
    EXPECT_EQ(s.wholeSet().count(), c.count);
    // Positions count from 1, so this reads the last record; its number shows that the records
    // arrived in file order up to there.
    if (c.count > 0) {
        EXPECT_EQ(s.wholeSet().at(c.count).line(1), "Neu " + std::to_string(c.count));
    }
    EXPECT_EQ(s.wholeSet().current(), c.expectedPosition);
    EXPECT_EQ(s.activeSet(), ActiveSet::Whole);
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(s.fileName().view(), c.nameKept ? path : "");
    // Only an early ending with records names the file in the caption; the
    // start-up sequence shows the rest.
    const bool captioned = c.text && c.count > 0 && c.caption != &kLoadCaptionText;
    // This compares addresses, not texts. OverCapacity has a message and 250 records but uses
    // kLoadCaptionText, so its caption stays untouched; Escape, with five records and another
    // caption, shows the path.
    EXPECT_EQ(t.display.caption, captioned ? captionFor(path) : std::string(kUntouched));
    EXPECT_EQ(t.display.counterLine, kUntouched);
    EXPECT_TRUE(t.platform.cursorHistory().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupLoadTest,
    testing::Values(
        StartupCase{"Loads", fileOf("KG", 3, 3), 2, nothing, nullptr, nullptr, {}, 5, 3, 2, true},
        StartupCase{"PositionZeroBecomesOne",
                    fileOf("KG", 3, 3),
                    0,
                    nothing,
                    nullptr,
                    nullptr,
                    {},
                    5,
                    3,
                    1,
                    true},
        StartupCase{"PositionBeyondTheRecordsIsLowered",
                    fileOf("GC", 80, 80),
                    120,
                    nothing,
                    nullptr,
                    nullptr,
                    {},
                    6,
                    80,
                    80,
                    true},
        StartupCase{
            "NoRecords", fileOf("AP", 0, 0), 5, nothing, nullptr, nullptr, {}, 2, 0, 0, true},
        StartupCase{"Missing", std::nullopt, 5, nothing, &kConfiguredMissingText, &kIoError,
                    kExclamationOk, 1, 0, 0, false},
        StartupCase{"Empty", std::string(), 5, nothing, &kConfiguredWrongFormatText, &kIoError,
                    kExclamationOk, 1, 0, 0, false},
        StartupCase{"NoMark", damaged(16, '\0'), 5, nothing, &kConfiguredWrongFormatText, &kIoError,
                    kExclamationOk, 1, 0, 0, false},
        StartupCase{"UnknownCode", damaged(15, 'X'), 5, nothing, &kConfiguredWrongFormatText,
                    &kIoError, kExclamationOk, 1, 0, 0, false},
        StartupCase{"AtCapacity",
                    fileOf("SD", 250, 250),
                    260,
                    nothing,
                    nullptr,
                    nullptr,
                    {},
                    4,
                    250,
                    250,
                    true},
        StartupCase{"OverCapacity", fileOf("SD", 300, 300), 260, nothing, &kStartupCapacityText,
                    &kLoadCaptionText, kInfoOk, 4, 250, 250, true},
        StartupCase{"FileEndsBeforeItsCount", fileOf("SE", 9, 4), 7, nothing, &kReadErrorText,
                    &kIoError, kExclamationOk, 3, 4, 4, true},
        StartupCase{"CountMissing", fileOf("SE", 0, 0).substr(0, 22), 7, nothing, &kReadErrorText,
                    &kIoError, kExclamationOk, 3, 0, 0, true},
        StartupCase{"Escape", fileOf("SE", 9, 9), 7,
                    [](ScriptedPlatform& p) { p.pressFromPoll(AbortKey::Escape, 6); },
                    &kLoadAbortText, &kLoadAbortCaption, kInfoOk, 3, 5, 5, true},
        StartupCase{"NoMemory", fileOf("SE", 9, 9), 7,
                    [](ScriptedPlatform& p) {
                        // The load ends without a record, yet the category from the file's code
                        // and the file name are kept, unlike for a rejected file.
                        p.setFreeHeap({1000, 1000});
                    },
                    &kNoMemoryText, &kNoMemoryCaption, kExclamationOk, 3, 0, 0, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace rezepta::test
