/*
 * Checks the functions that decide, before any window exists, what the program was asked to open
 * and which Qt platform it should use. The tests are mostly tables: arguments or environment
 * values go in, and the kind, the path or the forced platform is compared. A failing row prints
 * its input, since the rows share one test. Refused arguments leave the file name empty, and an
 * unusable path comes back as an empty string.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DisplayPlatform.h"

namespace rezepta {
namespace {

// An argument that starts with "-" is refused unless "--" stands before it, so "-x.rzs" needs "--"
// to be taken as a file. Just the first "--" has this meaning: in {"--", "--", "a.rzm"} two
// arguments are left, which is one too many.
TEST(CommandLineTest, TakesNothingOrOneDataFileAndRefusesEverythingElse) {
    using Kind = CommandLine::Kind;
    const struct {
        std::vector<const char*> arguments;
        Kind kind;
        std::string dataFile;
    } cases[] = {
        {{}, Kind::NoFile, ""},
        {{"/home/koch/suppen.rzs"}, Kind::DataFile, "/home/koch/suppen.rzs"},
        {{"suppen.rzs"}, Kind::DataFile, "suppen.rzs"},
        {{"~suppen.rzs"}, Kind::DataFile, "~suppen.rzs"},
        {{"-h"}, Kind::Refused, ""},
        {{"--help"}, Kind::Refused, ""},
        {{"-platform", "xcb"}, Kind::Refused, ""},
        {{"-"}, Kind::Refused, ""},
        {{""}, Kind::Refused, ""},
        {{"a.rzm", "b.rza"}, Kind::Refused, ""},
        {{"a.rzm", "--"}, Kind::Refused, ""},
        {{"--", "-x.rzs"}, Kind::DataFile, "-x.rzs"},
        {{"--", "suppen.rzs"}, Kind::DataFile, "suppen.rzs"},
        {{"--"}, Kind::NoFile, ""},
        {{"--", ""}, Kind::Refused, ""},
        {{"--", "a.rzm", "b.rza"}, Kind::Refused, ""},
        {{"--", "--", "a.rzm"}, Kind::Refused, ""},
    };
    for (const auto& c : cases) {
        // Brackets around each argument make an empty one visible: {""} is shown as [], no
        // arguments as nothing.
        std::string shown;
        for (const char* a : c.arguments) {
            shown += std::string("[") + a + "]";
        }
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.kind, c.kind) << shown;
        EXPECT_EQ(line.dataFile, c.dataFile) << shown;
    }
}

// A name that reaches the terminal or a message box unchanged could move the
// cursor, clear the screen or break the line: its control characters are
// shown as hex escapes, everything else as it is.
TEST(CommandLineTest, TheRefusalShowsControlCharactersEscaped) {
    // The escape byte 0x1b must come out as the four characters \x1b, the tab as \x09. The two
    // bytes of the UTF-8 letter lie above 0x7f and pass unchanged, while 0x7f itself is escaped.
    const std::string text = unusableDataFileText("a\x1b[2J\tb\r\n\x7f\xC3\xA4.rzs");
    EXPECT_TRUE(text.starts_with("rezepta: a\\x1b[2J\\x09b\\x0d\\x0a\\x7f\xC3\xA4.rzs: ")) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(CommandLineTest, UsageNamesTheProgramAndItsOneArgument) {
    EXPECT_TRUE(kUsageText.starts_with("Aufruf: rezepta [--] [DATEI]\n"));
    EXPECT_TRUE(kUsageText.ends_with("\n"));
    EXPECT_EQ(kUsageExitStatus, 2);
}

TEST(CommandLineTest, DataFilePathIsAbsoluteWindows1252AndFitsTheRememberedName) {
    // "/r/" takes 3 of the 79 characters, so the name has 76. That path is just accepted; the row
    // with one more x makes 80 and gives an empty path.
    const std::string longName(79 - std::string("/r/").size(), 'x');
    // A "~" is an ordinary character here and is not replaced by the home directory. "." and ".."
    // are resolved without the directories having to exist. The euro sign has a place in
    // Windows-1252, 0x80, while the check mark has none and is refused.
    const struct {
        std::string argument;
        std::string currentDirectory;
        std::string path;
    } cases[] = {
        {"/home/koch/suppen.rzs", "/tmp", "/home/koch/suppen.rzs"},
        {"suppen.rzs", "/home/koch", "/home/koch/suppen.rzs"},
        {"../rezepte/./suppen.rzs", "/home/koch/bin", "/home/koch/rezepte/suppen.rzs"},
        {"~", "/home/koch", "/home/koch/~"},
        {"~/suppen.rzs", "/home/koch", "/home/koch/~/suppen.rzs"},
        {"suppen.rzs", "/", "/suppen.rzs"},
        // UTF-8 in, Windows-1252 out
        {"/home/koch/Gem\xC3\xBC"
         "se.rzd",
         "/",
         "/home/koch/Gem\xFC"
         "se.rzd"},
        {"/r/" + longName, "/", "/r/" + longName},
        // too long, not in Windows-1252, not UTF-8, no directory to start from
        {"/r/" + longName + "x", "/", ""},
        {"/home/koch/\xE2\x82\xAC.rzm", "/", "/home/koch/\x80.rzm"},
        {"/home/koch/\xE2\x9C\x93.rzm", "/", ""},
        {"/home/koch/\xFC.rzm", "/", ""},
        {"suppen.rzs", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dataFilePath(c.argument, c.currentDirectory), c.path)
            << c.argument << " in " << c.currentDirectory;
    }
}

// X11 is forced when both display variables are set and non-empty and the user's variable is unset
// or empty. An empty value counts as unset in all three.
TEST(DisplayPlatformTest, ChoosesX11OnlyUnderWaylandWithXWaylandAndNoChoiceOfTheUser) {
    const struct {
        const char* wayland;
        const char* display;
        const char* qtPlatform;
        bool xcb;
    } cases[] = {
        {"wayland-0", ":0", nullptr, true},     {"wayland-0", ":0", "", true},
        {"wayland-0", ":0", "wayland", false},  {"wayland-0", ":0", "xcb", false},
        {"wayland-0", nullptr, nullptr, false}, {"wayland-0", "", nullptr, false},
        {nullptr, ":0", nullptr, false},        {"", ":0", nullptr, false},
        {nullptr, nullptr, nullptr, false},     {nullptr, ":0", "offscreen", false},
    };
    for (const auto& c : cases) {
        // Tells an unset variable from an empty one in the failure message, and keeps a null
        // pointer from being appended to a string.
        const auto show = [](const char* v) -> std::string {
            if (v == nullptr) {
                return "unset";
            }
            std::string shown = "\"";
            shown += v;
            shown += '"';
            return shown;
        };
        const std::optional<std::string_view> platform =
            forcedQtPlatform(c.wayland, c.display, c.qtPlatform);
        EXPECT_EQ(platform.has_value(), c.xcb)
            << show(c.wayland) << " " << show(c.display) << " " << show(c.qtPlatform);
        // EXPECT_EQ above does not end the test, so the value is read only if there is one.
        if (platform) {
            EXPECT_EQ(*platform, "xcb");
        }
    }
}

}  // namespace
}  // namespace rezepta
