// Sessions with the real program on a private X server, driven from the
// keyboard: load a sample file through the file dialog, change a line, save
// under a new name, end with the settings saved; then start again and find
// that file named in the caption (the files on disk are checked byte for
// byte). The end of the program by a close request while the manual is open.
// Under a real window manager (openbox), the information box and the exit
// dialog offer no minimise function and do not stay minimised. And the
// calls the program refuses before it opens a window, which need no display.
//
// The sessions are skipped when Xvfb or xdotool is not installed.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "VirtualDisplay.h"
#include "XWindows.h"
#include "XdoTool.h"
#include "app/CommandLine.h"
#include "storage/ConfigCodec.h"
#include "support/CupsServer.h"
#include "support/TempDir.h"

namespace rezepta::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kWindowTimeout = seconds(20);
constexpr auto kExitTimeout = seconds(20);
constexpr auto kSettleTime = milliseconds(1500);

// The bits of _MOTIF_WM_HINTS as the Motif window manager defines them.
constexpr std::uint32_t kMotifHasFunctions = 1;
constexpr std::uint32_t kMotifHasDecorations = 2;
constexpr std::uint32_t kMotifMove = 4;
constexpr std::uint32_t kMotifClose = 32;
constexpr std::uint32_t kMotifBorder = 2;
constexpr std::uint32_t kMotifTitle = 8;
constexpr std::uint32_t kMotifMenu = 16;

// A dialog with a title bar and a fixed size that can be moved, and closed
// from its frame and window menu only when `closable`; it is offered neither
// minimise (8) nor maximise (16).
constexpr MotifHints dialogFrame(bool closable) {
    return {kMotifHasFunctions | kMotifHasDecorations, kMotifMove | (closable ? kMotifClose : 0),
            kMotifBorder | kMotifTitle | (closable ? kMotifMenu : 0), 0, 0};
}

const std::string kInfoBox = "Wichtige Informationen";
const std::string kLoadDialog = "Datei laden";
const std::string kSaveDialog = "Datei speichern als";
const std::string kSaveQuestion = "..Datenbestand speichern..";
const std::string kSaveAborted = "..Datens\xC3\xA4tze speichern..";
const std::string kRestoreQuestion = "..Datenbestand wiederherstellen..";
const std::string kExitDialog = "Programm beenden";
const std::string kPrintDialog = "Datens\xC3\xA4tze drucken";
const std::string kPrintSummary = "..Datens\xC3\xA4tze drucken..";
const std::string kManualKeys = "..Tastenbelegung..";
const std::string kListerCaption = "ANLEITUNG  zu Rezepta v1.2   -   ( 0 % )";
const std::string kCaptionStart = "Kulinor's  Rezepta v1.2  -  [";

std::string mainCaption(const std::string& tag) {
    return kCaptionStart + tag + "]";
}

constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kRecordSize = 900;
constexpr std::size_t kSampleRecords = 16;
constexpr std::size_t kLine2Offset = 71;  // line 2 "Menge" within a record
constexpr std::size_t kLine2Slot = 26;

constexpr std::size_t kConfigSize = 329;
constexpr std::size_t kConfigSettingsOffset = 21;
constexpr std::size_t kConfigReservedOffset = 238;
constexpr std::size_t kConfigReservedSize = 11;
constexpr std::size_t kConfigFileNameOffset = 249;
constexpr std::size_t kConfigFileNameSize = 80;

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes slice(const Bytes& bytes, std::size_t offset, std::size_t size) {
    if (offset >= bytes.size()) {
        return {};
    }
    const std::size_t end = std::min(bytes.size(), offset + size);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// Where two data files first differ, named by record and byte, or empty.
std::string firstDataDifference(const Bytes& actual, const Bytes& expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            const std::string where =
                i < kHeaderSize ? "header byte " + std::to_string(i)
                                : "record " + std::to_string((i - kHeaderSize) / kRecordSize + 1) +
                                      " byte " + std::to_string((i - kHeaderSize) % kRecordSize);
            return "offset " + std::to_string(i) + " (" + where +
                   "): " + std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]);
        }
    }
    if (actual.size() != expected.size()) {
        return "size " + std::to_string(actual.size()) + " instead of " +
               std::to_string(expected.size());
    }
    return {};
}

template <std::size_t N>
void append(Bytes& bytes, const std::array<std::byte, N>& block) {
    for (const std::byte b : block) {
        bytes.push_back(static_cast<unsigned char>(b));
    }
}

// The settings blocks of a configuration written without any change to the
// search, sort and print settings.
Bytes defaultSettingsBlocks() {
    std::array<std::byte, kSearchSettingsSize> search{};
    std::array<std::byte, kSortSettingsSize> sort{};
    std::array<std::byte, kPrintSettingsSize> print{};
    encodeSearchSettings(SearchSettings{}, search);
    encodeSortSettings(SortSettings{}, sort);
    encodePrintSettings(PrintSettings{}, print);
    Bytes blocks;
    append(blocks, search);
    append(blocks, sort);
    append(blocks, print);
    return blocks;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> xvfb = findInPath("Xvfb");
        const std::optional<std::string> xdotool = findInPath("xdotool");
        if (!xvfb || !xdotool) {
            GTEST_SKIP() << "needs Xvfb and xdotool on PATH";
        }

        // The paths are typed into the file dialog, which holds at most 79
        // characters, so the directory stays short.
        fs::path base = fs::temp_directory_path();
        if (base.string().size() > 30) {
            base = "/tmp";
        }
        scratch_.emplace(base);
        root_ = scratch_->path();
        // A directory name that Windows-1252 cannot hold: "Rezepta.ini" is
        // still read and written beside the program.
        programDirectory_ = root_ / "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // Łódź
        fs::create_directories(programDirectory_);
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        fs::copy_file(REZEPTA_PROGRAM, programDirectory_ / "rezepta");

        std::string error;
        display_ = VirtualDisplay::start(*xvfb, (root_ / "xvfb.log").string(), &error);
        ASSERT_TRUE(display_) << error;
        xdo_.emplace(*xdotool, display_->name());
        windows_ = XWindows::connect(display_->name(), &error);
        ASSERT_TRUE(windows_) << error;
        environment_ = environmentWith({{"DISPLAY", display_->name()},
                                        {"QT_QPA_PLATFORM", "xcb"},
                                        {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
                                        {"XDG_STATE_HOME", (root_ / "state").string()}},
                                       {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"});
    }

    void TearDown() override {
        program_.reset();
        windowManager_.reset();
        windows_.reset();
        xdo_.reset();
        display_.reset();
        scratch_.reset();
    }

    void startProgram(const std::vector<std::string>& args = {}) {
        std::string error;
        program_ = ChildProcess::spawn((programDirectory_ / "rezepta").string(), args,
                                       {.environment = environment_,
                                        .outputFile = (root_ / "rezepta.log").string(),
                                        .passDescriptors = {}},
                                       &error);
        ASSERT_TRUE(program_) << error;
    }

    // Starts openbox on the display and waits until it manages windows;
    // skips the test where openbox is not installed.
    void startWindowManager() {
        const std::optional<std::string> openbox = findInPath("openbox");
        if (!openbox) {
            GTEST_SKIP() << "needs openbox on PATH";
        }
        std::vector<std::string> environment = environment_;
        environment.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
        environment.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
        std::string error;
        windowManager_ = ChildProcess::spawn(*openbox, {},
                                             {.environment = environment,
                                              .outputFile = (root_ / "openbox.log").string(),
                                              .passDescriptors = {}},
                                             &error);
        ASSERT_TRUE(windowManager_) << error;
        const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
        while (!windows_->hasWindowManager()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "openbox did not start";
            std::this_thread::sleep_for(milliseconds(50));
        }
    }

    // The dialog titled `title` gives the window manager the hints `frame`,
    // which offer neither minimise nor maximise, and a request to iconify it
    // leaves it on the screen.
    void expectNotMinimisable(const std::string& title, const MotifHints& frame) {
        const std::string window = focusWindow(title);
        ASSERT_FALSE(window.empty());
        const std::optional<MotifHints> hints = windows_->motifHints(window);
        ASSERT_TRUE(hints) << title << ": no motif hints";
        EXPECT_EQ(*hints, frame) << title;
        ASSERT_TRUE(windows_->requestIconify(window));
        // The window manager iconifies it at once; the dialog has come back
        // by the time a user would look again.
        std::this_thread::sleep_for(kSettleTime);
        EXPECT_TRUE(windows_->isViewable(window)) << title << " stayed minimised" << situation();
        ASSERT_FALSE(focusWindow(title).empty());
    }

    // What the screen, the program's state and its output show, for failure
    // messages. A program found ended is reaped.
    std::string situation() {
        std::string state = "running";
        if (!program_) {
            state = "not started";
        } else if (const std::optional<int> status = program_->waitFor(milliseconds(0))) {
            state = "ended with " + describeStatus(*status);
        }
        const Bytes log = readBytes(root_ / "rezepta.log");
        return "\n  windows: " + xdo_->describeVisibleWindows() + "\n  program: " + state +
               "\n  program output: " + std::string(log.begin(), log.end());
    }

    // Waits for the window titled `title` and gives it the keyboard focus;
    // its id, or empty after reporting the failure.
    std::string focusWindow(const std::string& title) {
        const std::optional<std::string> window = xdo_->waitForWindow(title, kWindowTimeout);
        if (!window) {
            ADD_FAILURE() << "no window \"" << title << "\"" << situation();
            return {};
        }
        if (!xdo_->focus(*window)) {
            ADD_FAILURE() << "cannot focus \"" << title << "\"" << situation();
            return {};
        }
        return *window;
    }

    // Confirms the information box that every start shows first and waits
    // for the main window with `caption`.
    void passInfoBox(const std::string& caption) {
        ASSERT_FALSE(focusWindow(kInfoBox).empty());
        ASSERT_TRUE(xdo_->keys({"Return"}));
        ASSERT_TRUE(xdo_->waitUntilGone(kInfoBox, kWindowTimeout)) << situation();
        ASSERT_FALSE(focusWindow(caption).empty());
    }

    // Starts the program on the sample configuration and opens the manual
    // with Alt+A past its key list; `mainWindow` is the main window's id.
    void startWithTheManualOpen(std::string* mainWindow) {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(passInfoBox(mainCaption("ZT 3/92")));
        *mainWindow = focusWindow(mainCaption("ZT 3/92"));
        ASSERT_FALSE(mainWindow->empty());
        ASSERT_TRUE(xdo_->keys({"alt+a"}));
        ASSERT_FALSE(focusWindow(kManualKeys).empty());
        ASSERT_TRUE(xdo_->keys({"Return"}));
        ASSERT_TRUE(xdo_->waitUntilGone(kManualKeys, kWindowTimeout)) << situation();
    }

    // Types `path` into the file dialog titled `title` and confirms it.
    void chooseFile(const std::string& title, const std::string& path) {
        ASSERT_FALSE(focusWindow(title).empty());
        ASSERT_TRUE(xdo_->type(path));
        ASSERT_TRUE(xdo_->keys({"Return"}));
        ASSERT_TRUE(xdo_->waitUntilGone(title, kWindowTimeout)) << situation();
    }

    // Starts the program, loads `loaded` (a copy of the sample file) and
    // sets line 2 of its first record to "8 Personen".
    void loadAndEditSample(const std::string& loaded) {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(passInfoBox(mainCaption("ZT 3/92")));
        ASSERT_TRUE(xdo_->keys({"alt+l"}));
        ASSERT_NO_FATAL_FAILURE(chooseFile(kLoadDialog, loaded));
        ASSERT_FALSE(focusWindow(mainCaption(loaded)).empty());
        ASSERT_TRUE(xdo_->keys({"alt+2", "ctrl+a"}));
        ASSERT_TRUE(xdo_->type("8 Personen"));
        ASSERT_TRUE(xdo_->keys({"Return"}));
    }

    // Asks to save: the question whether to keep the name is open.
    void askToSave() {
        ASSERT_TRUE(xdo_->keys({"alt+p"}));
        ASSERT_FALSE(focusWindow(kSaveQuestion).empty());
    }

    // Ends the program through the exit dialog, with "Einstellungen sichern"
    // ticked or not, and expects it to end normally.
    void endProgram(bool saveSettings) {
        ASSERT_TRUE(xdo_->keys({"alt+e"}));
        ASSERT_NO_FATAL_FAILURE(confirmExit(saveSettings));
    }

    // Answers the exit dialog with "&Beenden" and expects the program to end
    // normally.
    void confirmExit(bool saveSettings) {
        ASSERT_FALSE(focusWindow(kExitDialog).empty());
        if (saveSettings) {
            ASSERT_TRUE(xdo_->keys({"alt+e"}));
        }
        ASSERT_TRUE(xdo_->keys({"Return"}));
        const std::optional<int> status = program_->waitFor(kExitTimeout);
        ASSERT_TRUE(status) << "the program did not end" << situation();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describeStatus(*status) << situation();
    }

    std::optional<test::TempDir> scratch_;
    fs::path root_;
    fs::path programDirectory_;
    std::optional<VirtualDisplay> display_;
    std::optional<XdoTool> xdo_;
    std::optional<XWindows> windows_;
    std::optional<ChildProcess> windowManager_;
    std::vector<std::string> environment_;
    std::optional<ChildProcess> program_;
};

// Whether a file named `name` is mapped into the process `pid`.
bool mapsHold(pid_t pid, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.ends_with("/" + name)) {
            return true;
        }
    }
    return false;
}

// The CUPS library and what it pulls in take a few megabytes that most
// sessions never use: they come with the first print.
TEST_F(SessionTest, TheCupsLibraryIsLoadedByTheFirstPrint) {
    if (!test::CupsServer::available()) {
        GTEST_SKIP() << test::CupsServer::kMissingReason;
    }
    test::CupsServer cups;
    ASSERT_TRUE(cups.ready()) << cups.error();
    environment_.push_back("CUPS_SERVER=" + cups.socketPath());
    const std::string data = (root_ / "menues.rzm").string();
    fs::copy_file(fs::path(REZEPTA_SAMPLES) / "menues.rzm", data);

    ASSERT_NO_FATAL_FAILURE(startProgram({data}));
    ASSERT_NO_FATAL_FAILURE(passInfoBox(mainCaption(data)));
    EXPECT_FALSE(mapsHold(program_->pid(), "libcups.so.2")) << "loaded at start-up";

    ASSERT_TRUE(xdo_->keys({"alt+d"}));
    ASSERT_FALSE(focusWindow(kPrintDialog).empty());
    ASSERT_TRUE(xdo_->keys({"Return"}));
    // The summary, then the request to feed each single sheet, all under
    // the same caption.
    for (int box = 0; box < 100 && !xdo_->visibleWindows(kPrintSummary).empty(); ++box) {
        ASSERT_FALSE(focusWindow(kPrintSummary).empty());
        ASSERT_TRUE(xdo_->keys({"Return"}));
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_FALSE(cups.waitForJob(kWindowTimeout).empty()) << situation();
    EXPECT_TRUE(mapsHold(program_->pid(), "libcups.so.2"));
}

// Calls the program refuses before it opens a window, so without a display.
TEST(ProgramCallTest, OtherArgumentsAndUnusableNamesAreRefusedBeforeAnyWindow) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"an option", {"--hilfe"}, 2, std::string(kUsageText)},
        {"two files", {"a.rzm", "b.rzm"}, 2, std::string(kUsageText)},
        {"a name Windows-1252 cannot hold",
         {"\xCE\xA9.rzm"},
         1,
         unusableDataFileText("\xCE\xA9.rzm")},
    };
    rezepta::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outputFile = dir.file(std::string(c.name) + ".txt");
        std::string error;
        std::optional<ChildProcess> child =
            ChildProcess::spawn(REZEPTA_PROGRAM, c.args,
                                {.environment = environmentWith({}, {"DISPLAY", "WAYLAND_DISPLAY"}),
                                 .outputFile = outputFile,
                                 .passDescriptors = {}},
                                &error);
        ASSERT_TRUE(child) << error;
        const std::optional<int> status = child->waitFor(kExitTimeout);
        ASSERT_TRUE(status && WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), c.status);
        std::ifstream in(outputFile, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.output);
    }
}

TEST_F(SessionTest, EditedSampleSavedUnderNewNameIsReopenedAtTheNextStart) {
    const fs::path sample = fs::path(REZEPTA_SAMPLES) / "menues.rzm";
    const Bytes sampleBytes = readBytes(sample);
    ASSERT_EQ(sampleBytes.size(), kHeaderSize + kSampleRecords * kRecordSize);
    const std::string loaded = (root_ / "menues.rzm").string();
    fs::copy_file(sample, loaded);
    const std::string typedName = (root_ / "neu").string();
    const std::string saved = typedName + ".rzm";
    ASSERT_LT(saved.size(), kConfigFileNameSize);

    // First run: load, edit line 2 of record 1, save under a new name, end
    // with the settings saved.
    ASSERT_NO_FATAL_FAILURE(loadAndEditSample(loaded));
    ASSERT_NO_FATAL_FAILURE(askToSave());
    ASSERT_TRUE(xdo_->keys({"alt+n"}));
    ASSERT_NO_FATAL_FAILURE(chooseFile(kSaveDialog, typedName));
    ASSERT_FALSE(focusWindow(mainCaption(saved)).empty());
    ASSERT_NO_FATAL_FAILURE(endProgram(true));

    EXPECT_EQ(firstDataDifference(readBytes(loaded), sampleBytes), "")
        << "the loaded file was changed";

    const Bytes savedBytes = readBytes(saved);
    const Bytes header{'R', 'e', 'z', 'e',  'p', 't', 'a', '_', '0', '1', '.', '0', '0',
                       '_', 'M', 'T', 0x1A, 6,   70,  25,  40,  35,  120, 120, 16,  0};
    EXPECT_EQ(slice(savedBytes, 0, kHeaderSize), header);
    const std::size_t line2 = kHeaderSize + kLine2Offset;
    Bytes expectedLine = bytesOf("8 Personen");
    expectedLine.resize(kLine2Slot, 0);
    EXPECT_EQ(slice(savedBytes, line2, kLine2Slot), expectedLine);
    Bytes expected = sampleBytes;
    std::copy(expectedLine.begin(), expectedLine.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(line2));
    EXPECT_EQ(firstDataDifference(savedBytes, expected), "");

    const Bytes config = readBytes(programDirectory_ / "Rezepta.ini");
    ASSERT_EQ(config.size(), kConfigSize);
    EXPECT_EQ(slice(config, 0, 18), bytesOf("Rezepta_01.00_INI\x1A"));
    EXPECT_EQ(config[18], 1) << "current category";
    EXPECT_EQ(slice(config, 19, 2), (Bytes{1, 0})) << "current position";
    EXPECT_EQ(slice(config, kConfigSettingsOffset, kConfigReservedOffset - kConfigSettingsOffset),
              defaultSettingsBlocks());
    EXPECT_EQ(slice(config, kConfigReservedOffset, kConfigReservedSize),
              Bytes(kConfigReservedSize, 0));
    Bytes fileName = bytesOf(saved);
    fileName.push_back(0);
    EXPECT_EQ(slice(config, kConfigFileNameOffset, fileName.size()), fileName);

    // Second run: the configuration names the saved file; ending without
    // ticking the box leaves the configuration as it was.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(passInfoBox(mainCaption(saved)));
    ASSERT_NO_FATAL_FAILURE(endProgram(false));
    EXPECT_EQ(readBytes(programDirectory_ / "Rezepta.ini"), config);
    EXPECT_EQ(firstDataDifference(readBytes(saved), expected), "");
}

// The abort keys are read from the X server as they are at that moment: the
// right mouse button held down when Save begins to write stops it, and the
// file keeps its previous contents.
TEST_F(SessionTest, TheRightMouseButtonHeldDownAbortsASave) {
    const fs::path sample = fs::path(REZEPTA_SAMPLES) / "menues.rzm";
    const Bytes sampleBytes = readBytes(sample);
    const std::string loaded = (root_ / "menues.rzm").string();
    fs::copy_file(sample, loaded);

    ASSERT_NO_FATAL_FAILURE(loadAndEditSample(loaded));
    ASSERT_NO_FATAL_FAILURE(askToSave());
    // The button goes down outside the program's windows, over the root.
    ASSERT_TRUE(xdo_->holdButtonAt(1020, 764, 3));
    ASSERT_TRUE(xdo_->keys({"Return"}));
    const bool aborted = !focusWindow(kSaveAborted).empty();
    ASSERT_TRUE(xdo_->releaseButton(3));
    ASSERT_TRUE(aborted);
    ASSERT_TRUE(xdo_->keys({"Return"}));
    ASSERT_TRUE(xdo_->waitUntilGone(kSaveAborted, kWindowTimeout)) << situation();
    EXPECT_EQ(firstDataDifference(readBytes(loaded), sampleBytes), "")
        << "the aborted save changed the file";

    // Without the button the same save goes through.
    ASSERT_FALSE(focusWindow(mainCaption(loaded)).empty());
    ASSERT_NO_FATAL_FAILURE(askToSave());
    ASSERT_TRUE(xdo_->keys({"Return"}));
    ASSERT_TRUE(xdo_->waitUntilGone(kSaveQuestion, kWindowTimeout)) << situation();
    ASSERT_FALSE(focusWindow(mainCaption(loaded)).empty());
    EXPECT_NE(firstDataDifference(readBytes(loaded), sampleBytes), "") << situation();
}

// Edits never saved outlast a SIGTERM (a logout): the next start offers the
// recovery copy, "Ja" brings the records back, and a save removes the copy.
TEST_F(SessionTest, ARecoveryCopyBringsBackEditsEndedBySigterm) {
    const fs::path sample = fs::path(REZEPTA_SAMPLES) / "menues.rzm";
    const Bytes sampleBytes = readBytes(sample);
    const std::string loaded = (root_ / "menues.rzm").string();
    fs::copy_file(sample, loaded);
    const fs::path copies = root_ / "state" / "rezepta";
    const auto copiesLeft = [&] {
        std::error_code error;
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(copies, error)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    };

    ASSERT_NO_FATAL_FAILURE(loadAndEditSample(loaded));
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_EQ(::kill(program_->pid(), SIGTERM), 0);
    const std::optional<int> status = program_->waitFor(kExitTimeout);
    ASSERT_TRUE(status) << "SIGTERM did not end the program" << situation();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << describeStatus(*status);
    EXPECT_EQ(firstDataDifference(readBytes(loaded), sampleBytes), "");
    const std::vector<std::string> left = copiesLeft();
    ASSERT_EQ(left.size(), 1u) << "no recovery copy in " << copies;
    EXPECT_TRUE(left[0].starts_with("sicherung-") && left[0].ends_with(".rzr")) << left[0];

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_FALSE(focusWindow(kInfoBox).empty());
    ASSERT_TRUE(xdo_->keys({"Return"}));
    ASSERT_FALSE(focusWindow(kRestoreQuestion).empty());
    ASSERT_TRUE(xdo_->keys({"Return"}));
    ASSERT_FALSE(focusWindow(mainCaption(loaded)).empty());
    ASSERT_NO_FATAL_FAILURE(askToSave());
    ASSERT_TRUE(xdo_->keys({"Return"}));

    const std::size_t line2 = kHeaderSize + kLine2Offset;
    Bytes expectedLine = bytesOf("8 Personen");
    expectedLine.resize(kLine2Slot, 0);
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    while (slice(readBytes(loaded), line2, kLine2Slot) != expectedLine || !copiesLeft().empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "the restored edit was not saved, or the copy stayed" << situation();
        std::this_thread::sleep_for(milliseconds(100));
    }
    Bytes expected = sampleBytes;
    std::copy(expectedLine.begin(), expectedLine.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(line2));
    EXPECT_EQ(firstDataDifference(readBytes(loaded), expected), "");
    ASSERT_NO_FATAL_FAILURE(endProgram(false));
}

// A file named on the command line that cannot be used is refused in a
// message box as well as on stderr: started from a file manager, the program
// has no terminal to say it in.
TEST_F(SessionTest, ARefusedFileArgumentIsShownInAMessageBox) {
    const std::string tooLong = (root_ / std::string(90, 'x')).string() + ".rzm";
    std::string error;
    program_ = ChildProcess::spawn((programDirectory_ / "rezepta").string(), {tooLong},
                                   {.environment = environment_,
                                    .outputFile = (root_ / "rezepta.log").string(),
                                    .passDescriptors = {}},
                                   &error);
    ASSERT_TRUE(program_) << error;
    ASSERT_FALSE(focusWindow("Ein-/Ausgabe-Fehler").empty());
    ASSERT_TRUE(xdo_->keys({"Return"}));
    const std::optional<int> status = program_->waitFor(kExitTimeout);
    ASSERT_TRUE(status) << "the program did not end" << situation();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << describeStatus(*status);
    const Bytes log = readBytes(root_ / "rezepta.log");
    EXPECT_NE(std::string(log.begin(), log.end()).find(tooLong + ": Der Dateiname ist zu lang"),
              std::string::npos);
}

// The close request reaches the main window while the manual's window is
// open: the program ends all the same, and the manual's window with it.
TEST_F(SessionTest, AConfirmedCloseRequestEndsTheProgramWhileTheManualIsOpen) {
    std::string mainWindow;
    ASSERT_NO_FATAL_FAILURE(startWithTheManualOpen(&mainWindow));

    ASSERT_TRUE(windows_->requestClose(mainWindow));
    ASSERT_NO_FATAL_FAILURE(confirmExit(false));
    EXPECT_EQ(xdo_->describeVisibleWindows(), "(no window mapped)");
}

// Alt+A while the manual is open brings its window back to the front.
TEST_F(SessionTest, TheManualOpenedAgainComesToTheFront) {
    std::string mainWindow;
    ASSERT_NO_FATAL_FAILURE(startWithTheManualOpen(&mainWindow));
    const std::string lister = focusWindow(kListerCaption);
    ASSERT_FALSE(lister.empty());

    ASSERT_TRUE(xdo_->raise(mainWindow));
    ASSERT_TRUE(windows_->isAbove(mainWindow, lister));
    ASSERT_FALSE(focusWindow(mainCaption("ZT 3/92")).empty());
    ASSERT_TRUE(xdo_->keys({"alt+a"}));
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    while (!windows_->isAbove(lister, mainWindow)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the manual stays behind";
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_TRUE(xdo_->visibleWindows(kManualKeys).empty()) << "the keys are shown only once";
}

TEST_F(SessionTest, UnderAWindowManagerTheModalDialogsCannotBeMinimised) {
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(expectNotMinimisable(kInfoBox, dialogFrame(false)));
    ASSERT_TRUE(xdo_->keys({"Return"}));
    ASSERT_TRUE(xdo_->waitUntilGone(kInfoBox, kWindowTimeout)) << situation();
    const std::string mainWindow = focusWindow(mainCaption("ZT 3/92"));
    ASSERT_FALSE(mainWindow.empty());
    ASSERT_TRUE(xdo_->keys({"alt+e"}));
    ASSERT_NO_FATAL_FAILURE(expectNotMinimisable(kExitDialog, dialogFrame(true)));
    // It belongs to the main window, which the window manager keeps beneath it.
    EXPECT_EQ(windows_->transientFor(focusWindow(kExitDialog)), mainWindow);
    ASSERT_NO_FATAL_FAILURE(confirmExit(false));
}

}  // namespace
}  // namespace rezepta::e2e
