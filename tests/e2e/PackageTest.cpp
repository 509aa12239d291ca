// The Debian package, unpacked into a scratch root (dpkg-deb -x) as a fresh
// machine would install it: its files are where the desktop looks for them,
// and the installed program starts on a private X server with its settings in
// $XDG_CONFIG_HOME, opens a data file named on its command line and refuses
// other arguments.
//
// The program runs as an unprivileged user, so that the installed program
// directory is not its own to write (as root every directory is writable).
// Skipped when Xvfb, xdotool or dpkg-deb is not installed.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "VirtualDisplay.h"
#include "XWindows.h"
#include "XdoTool.h"
#include "storage/ConfigCodec.h"

namespace rezepta::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kWindowTimeout = seconds(20);
constexpr auto kToolTimeout = seconds(60);
const std::string kInfoBox = "Wichtige Informationen";
const std::string kExitDialog = "Programm beenden";
constexpr uid_t kUnprivileged = 65534;  // nobody

// A file that cannot be opened gives an empty string and no error of its own.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string mainCaption(const std::string& fileName) {
    return "Kulinor's  Rezepta v1.2  -  [" + fileName + "]";
}

// The width and height a PNG's header gives, or {0, 0}.
std::pair<int, int> pngSize(const fs::path& path) {
    const std::string bytes = readText(path);
    // The first chunk follows the signature of 8 bytes: 4 bytes of length, the name IHDR at 12,
    // then the width at 16 and the height at 20, which makes 24 bytes the least that must be
    // there.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    const auto be32 = [&bytes](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Most significant byte first: 00 00 01 00 gives 256. The cast keeps bytes from 0x80
            // up from counting as negative where char is signed.
            value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {be32(16), be32(20)};
}

// A configuration file naming `dataFile`, with category 1 and position 2.
std::string configurationNaming(const std::string& dataFile) {
    Configuration config;
    config.category = 1;
    config.position = 2;
    config.fileName.assign(dataFile);
    const ConfigBytes bytes = encodeConfiguration(config);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Unpacks the package afresh for each test below a root_ of its own. A test that needs windows
// calls startDisplay first, then startProgram, then runSession or its own checks; situation,
// focusWindow and runSession use xdo_ and program_ without asking whether they are set.
class PackageTest : public testing::Test {
protected:
    void SetUp() override {
        xvfb_ = findInPath("Xvfb");
        xdotool_ = findInPath("xdotool");
        dpkgDeb_ = findInPath("dpkg-deb");
        // Skipping here keeps the test body from running, so the tests may use *xvfb_, *xdotool_
        // and *dpkgDeb_ without a check.
        if (!xvfb_ || !xdotool_ || !dpkgDeb_) {
            GTEST_SKIP() << "needs Xvfb, xdotool and dpkg-deb on PATH";
        }
        // For an ordinary user setpriv_ stays empty; the rest of the fixture reads from it whether
        // to hand directories over and change the user.
        if (geteuid() == 0) {
            setpriv_ = findInPath("setpriv");
            ASSERT_TRUE(setpriv_) << "run as root, the test needs setpriv to drop privileges";
        }
        // File names go into the 80-byte name of the configuration.
        std::string pattern = "/tmp/rezepta-pkg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root_ = pattern;
        // mkdtemp has filled in the Xs of pattern and made the directory for its owner alone. The
        // program, running as another user, must get through it to its own files, so reading and
        // passing are opened to everyone, while writing is not.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);

        const std::optional<ToolResult> unpacked = runTool(
            *dpkgDeb_, {"-x", REZEPTA_PACKAGE, root_.string()}, environmentWith({}), kToolTimeout);
        ASSERT_TRUE(unpacked && unpacked->exitCode == 0) << "dpkg-deb -x failed";

        home_ = root_ / "home";
        configHome_ = home_ / "einstellungen";
        runtime_ = root_ / "runtime";
        // HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR will point to these three. They are open to
        // their owner alone, so they have to be handed over when the program runs as another user;
        // that includes home_, since configHome_ lies inside it.
        for (const fs::path& dir : {home_, configHome_, runtime_}) {
            fs::create_directories(dir);
            fs::permissions(dir, fs::perms::owner_all);
            if (setpriv_) {
                ASSERT_EQ(chown(dir.c_str(), kUnprivileged, kUnprivileged), 0)
                    << std::strerror(errno);
            }
        }
    }

    void TearDown() override {
        // Resetting program_ kills a program that still runs. It goes before the display it is
        // connected to, and root_ goes last because the logs of both lie in it.
        program_.reset();
        xdo_.reset();
        display_.reset();
        // TearDown also runs when SetUp skipped or failed before there was a root_. The error_code
        // overload keeps a file that cannot be removed from throwing.
        if (!root_.empty()) {
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
    }

    fs::path installed(const std::string& path) const { return root_ / path; }
    std::string installedSample(const std::string& name) const {
        return installed("usr/share/doc/rezepta/samples/" + name).string();
    }

    // A failed ASSERT leaves only the function it stands in, so tests call this and the other
    // helpers inside ASSERT_NO_FATAL_FAILURE; otherwise they would go on with an empty display_.
    void startDisplay() {
        std::string error;
        display_ = VirtualDisplay::start(*xvfb_, (root_ / "xvfb.log").string(), &error);
        ASSERT_TRUE(display_) << error;
        xdo_.emplace(*xdotool_, display_->name());
    }

    // Starts the installed program with `args` as the unprivileged user.
    void startProgram(const std::vector<std::string>& args) {
        std::string program = installed("usr/bin/rezepta").string();
        std::vector<std::string> all = args;
        // setpriv changes user and group, drops the extra groups and then becomes the program
        // within the same process, so program_ holds the program's own pid and exit status. The
        // double dash ends setpriv's options; the program's arguments follow its path.
        if (setpriv_) {
            all = {"--reuid=" + std::to_string(kUnprivileged),
                   "--regid=" + std::to_string(kUnprivileged), "--clear-groups", "--", program};
            all.insert(all.end(), args.begin(), args.end());
            program = *setpriv_;
        }
        std::vector<std::pair<std::string, std::string>> set = {
            {"HOME", home_.string()},
            {"XDG_CONFIG_HOME", configHome_.string()},
            {"XDG_RUNTIME_DIR", runtime_.string()},
            {"QT_QPA_PLATFORM", "xcb"}};
        if (display_) {
            set.emplace_back("DISPLAY", display_->name());
        }
        std::string error;
        // The child opens the log before setpriv changes the user, so it can be created in root_,
        // where the unprivileged user may not write. The output of later runs is appended to it.
        program_ = ChildProcess::spawn(
            program, all,
            {.environment = environmentWith(set, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"}),
             .outputFile = (root_ / "rezepta.log").string(),
             .passDescriptors = {}},
            &error);
        ASSERT_TRUE(program_) << error;
    }

    std::string situation() {
        std::string state = "running";
        // A timeout of 0 only asks and does not wait. If the program has ended, its status stays
        // available to later calls.
        if (const std::optional<int> status = program_->waitFor(milliseconds(0))) {
            state = "ended with " + describeStatus(*status);
        }
        return "\n  windows: " + xdo_->describeVisibleWindows() + "\n  program: " + state +
               "\n  program output: " + readText(root_ / "rezepta.log");
    }

    void focusWindow(const std::string& title) {
        const std::optional<std::string> window = xdo_->waitForWindow(title, kWindowTimeout);
        ASSERT_TRUE(window) << "no window \"" << title << "\"" << situation();
        ASSERT_TRUE(xdo_->focus(*window)) << "cannot focus \"" << title << "\"" << situation();
    }

    // Confirms the information box, expects the main window with `caption`
    // and ends the program, with "Einstellungen sichern" ticked or not.
    void runSession(const std::string& caption, bool saveSettings) {
        // The box must be gone before the main window gets the focus, so that Return has been
        // handled when alt+e is sent. The first alt+e brings up the exit dialog; the second goes
        // to that dialog and ticks the box for saving the settings.
        ASSERT_NO_FATAL_FAILURE(focusWindow(kInfoBox));
        ASSERT_TRUE(xdo_->keys({"Return"}));
        ASSERT_TRUE(xdo_->waitUntilGone(kInfoBox, kWindowTimeout)) << situation();
        ASSERT_NO_FATAL_FAILURE(focusWindow(caption));
        ASSERT_TRUE(xdo_->keys({"alt+e"}));
        ASSERT_NO_FATAL_FAILURE(focusWindow(kExitDialog));
        if (saveSettings) {
            ASSERT_TRUE(xdo_->keys({"alt+e"}));
        }
        ASSERT_TRUE(xdo_->keys({"Return"}));
        const std::optional<int> status = program_->waitFor(kWindowTimeout);
        ASSERT_TRUE(status) << "the program did not end" << situation();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describeStatus(*status) << situation();
    }

    std::optional<std::string> xvfb_;
    std::optional<std::string> xdotool_;
    std::optional<std::string> dpkgDeb_;
    std::optional<std::string> setpriv_;
    fs::path root_;
    fs::path home_;
    fs::path configHome_;
    fs::path runtime_;
    std::optional<VirtualDisplay> display_;
    std::optional<XdoTool> xdo_;
    std::optional<ChildProcess> program_;
};

TEST_F(PackageTest, InstallsTheProgramWhereTheDesktopFindsIt) {
    const fs::path program = installed("usr/bin/rezepta");
    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_EQ(access(program.c_str(), X_OK), 0);

    const std::string entry =
        readText(installed("usr/share/applications/org.rezepta.Rezepta.desktop"));
    // The line breaks around the text make it match a whole line, so an Exec line with anything
    // added fails.
    EXPECT_NE(entry.find("\nExec=rezepta %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=rezepta\n"), std::string::npos) << entry;
    const std::string metainfo =
        readText(installed("usr/share/metainfo/org.rezepta.Rezepta.metainfo.xml"));
    EXPECT_NE(
        metainfo.find("<launchable type=\"desktop-id\">org.rezepta.Rezepta.desktop</launchable>"),
        std::string::npos);

    // A missing or damaged icon gives 0 by 0 and so fails for its size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(installed("usr/share/icons/hicolor/" + dir + "/apps/rezepta.png")),
                  std::make_pair(size, size))
            << dir;
    }

    for (const char* sample : {"menues.rzm", "auflaeufe.rza", "suppen.rzs", "salate.rzd",
                               "kuchen.rzk", "getraenke.rzg"}) {
        EXPECT_EQ(readText(installedSample(sample)), readText(fs::path(REZEPTA_SAMPLES) / sample))
            << sample;
    }
    EXPECT_EQ(readText(installed("usr/share/doc/rezepta/README.md")),
              readText(fs::path(REZEPTA_SOURCE_DIR) / "README.md"));
    for (const char* doc :
         {"usr/share/man/man1/rezepta.1.gz", "usr/share/man/man1/rezepta-convert.1.gz",
          "usr/share/doc/rezepta/changelog.gz", "usr/share/doc/rezepta/copyright"}) {
        EXPECT_TRUE(fs::is_regular_file(installed(doc))) << doc;
    }
}

// The German texts of Qt's own widgets are a dependency, not a
// recommendation that --no-install-recommends leaves out; so are the
// libraries loaded only when needed, which dpkg-shlibdeps cannot see.
TEST_F(PackageTest, DependsOnTheGermanTextsOfQtAndTheLibrariesLoadedLater) {
    const std::optional<ToolResult> depends =
        runTool(*dpkgDeb_, {"-f", REZEPTA_PACKAGE, "Depends"}, environmentWith({}), kToolTimeout);
    ASSERT_TRUE(depends && depends->exitCode == 0);
    for (const char* package :
         {"qt6-translations-l10n", "fonts-dejavu-core", "libcups2", "libzip4"}) {
        EXPECT_NE(depends->output.find(package), std::string::npos)
            << package << ": " << depends->output;
    }
}

// Docks and task bars find the menu entry of a window through the class of
// its WM_CLASS: the entry's StartupWMClass names the class the program's
// windows really get.
TEST_F(PackageTest, MainWindowBelongsToItsMenuEntry) {
    const std::string entry =
        readText(installed("usr/share/applications/org.rezepta.Rezepta.desktop"));
    const std::string key = "\nStartupWMClass=";
    // The leading line break in key ties it to the start of a line. The value runs from behind the
    // equals sign to the next line break, or to the end of the text if there is none.
    const std::size_t at = entry.find(key);
    ASSERT_NE(at, std::string::npos) << entry;
    const std::size_t begin = at + key.size();
    const std::string startupClass = entry.substr(begin, entry.find('\n', begin) - begin);

    ASSERT_NO_FATAL_FAILURE(startDisplay());
    std::string error;
    // Being local to the test, windows is gone before TearDown stops the display.
    std::optional<XWindows> windows = XWindows::connect(display_->name(), &error);
    ASSERT_TRUE(windows) << error;
    ASSERT_NO_FATAL_FAILURE(startProgram({installedSample("salate.rzd")}));
    // The information box comes first and has to be confirmed before the main window is looked
    // for, hence Return in the first round only. The program is left running for TearDown to end.
    for (const std::string& title : {kInfoBox, mainCaption(installedSample("salate.rzd"))}) {
        const std::optional<std::string> window = xdo_->waitForWindow(title, kWindowTimeout);
        ASSERT_TRUE(window) << title << situation();
        const std::optional<WindowClass> names = windows->windowClass(*window);
        ASSERT_TRUE(names) << title;
        EXPECT_EQ(names->className, startupClass) << title;
        EXPECT_EQ(names->instance, "rezepta") << title;
        if (title == kInfoBox) {
            ASSERT_NO_FATAL_FAILURE(focusWindow(kInfoBox));
            ASSERT_TRUE(xdo_->keys({"Return"}));
        }
    }
}

// The data-file types compile into the database the desktop reads: every
// sample suffix and the magic of each of the six categories is in it.
TEST_F(PackageTest, DefinesTheSixDataFileTypes) {
    const std::optional<std::string> update = findInPath("update-mime-database");
    if (!update) {
        GTEST_SKIP() << "needs update-mime-database (shared-mime-info)";
    }
    const fs::path mime = installed("usr/share/mime");
    // The tool writes globs2 and magic into the unpacked tree, so the database of the machine is
    // not touched.
    const std::optional<ToolResult> result =
        runTool(*update, {mime.string()}, environmentWith({}), kToolTimeout);
    ASSERT_TRUE(result && result->exitCode == 0) << (result ? result->output : "did not run");
    const std::string globs = readText(mime / "globs2");
    const std::string magic = readText(mime / "magic");
    const struct {
        const char* type;
        const char* suffix;
        const char* code;
    } types[] = {
        {"application/x-rezepta-menues", "*.rzm", "MT"},
        {"application/x-rezepta-auflaeufe", "*.rza", "AP"},
        {"application/x-rezepta-suppen", "*.rzs", "SE"},
        {"application/x-rezepta-salate", "*.rzd", "SD"},
        {"application/x-rezepta-kuchen", "*.rzk", "KG"},
        {"application/x-rezepta-getraenke", "*.rzg", "GC"},
    };
    for (const auto& t : types) {
        EXPECT_NE(globs.find(std::string(t.type) + ":" + t.suffix), std::string::npos) << t.type;
        // A section of the magic file opens with a priority and the type in brackets and is taken
        // to reach to the next opening bracket. For the last one next is npos, and the huge length
        // that results makes substr take all that is left. Searching within the section keeps the
        // code of one category from being found in the rules of another.
        const std::size_t section = magic.find(std::string(":") + t.type + "]");
        ASSERT_NE(section, std::string::npos) << t.type;
        const std::size_t next = magic.find('[', section);
        const std::string rules = magic.substr(section, next - section);
        EXPECT_NE(rules.find("Rezepta_01.00_"), std::string::npos) << t.type;
        EXPECT_NE(rules.find(t.code), std::string::npos) << t.type;
    }
}

TEST_F(PackageTest, InstalledProgramReadsItsSettingsFromTheXdgLocationAndOpensAFileArgument) {
    ASSERT_NO_FATAL_FAILURE(startDisplay());
    const std::string menus = installedSample("menues.rzm");
    const std::string soups = installedSample("suppen.rzs");
    // The name field has 80 bytes, one of them for the closing zero, so the path may have 79 at
    // most.
    ASSERT_LT(soups.size(), 80u);
    const fs::path config = configHome_ / "rezepta" / "Rezepta.ini";
    fs::create_directories(config.parent_path());
    if (setpriv_) {
        // Made by root, this directory would be closed to the program, which saves its settings
        // here in the second run.
        ASSERT_EQ(chown(config.parent_path().c_str(), kUnprivileged, kUnprivileged), 0);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(config, std::ios::binary) << configurationNaming(menus);

    // The configured file, from $XDG_CONFIG_HOME.
    ASSERT_NO_FATAL_FAILURE(startProgram({}));
    ASSERT_NO_FATAL_FAILURE(runSession(mainCaption(menus), false));
    // Encoding the same settings again gives the expected bytes; a session ended without saving
    // must not have changed one.
    EXPECT_EQ(readText(config), configurationNaming(menus)) << "left as it was";

    // The file named on the command line, then kept in the settings.
    ASSERT_NO_FATAL_FAILURE(startProgram({soups}));
    ASSERT_NO_FATAL_FAILURE(runSession(mainCaption(soups), true));
    const std::string written = readText(config);
    // The name starts at byte 249 and fills the rest of the file: 249 + 80 = 329. It is compared
    // together with the zero behind it, so a longer name that merely begins like this one would
    // fail.
    ASSERT_EQ(written.size(), 329u);
    EXPECT_EQ(written[18], 3) << "the category of the soups";
    EXPECT_EQ(written.substr(249, soups.size() + 1), soups + '\0');
    EXPECT_FALSE(fs::exists(installed("usr/bin/Rezepta.ini")));
}

TEST_F(PackageTest, InstalledProgramOpensTheDataFileNamedOnItsCommandLine) {
    ASSERT_NO_FATAL_FAILURE(startDisplay());
    const std::string salads = installedSample("salate.rzd");
    ASSERT_NO_FATAL_FAILURE(startProgram({salads}));
    ASSERT_NO_FATAL_FAILURE(runSession(mainCaption(salads), false));
    // No settings file was there at the start, and a session ended without saving must not create
    // one, neither in the settings directory nor beside the program.
    EXPECT_FALSE(fs::exists(configHome_ / "rezepta" / "Rezepta.ini"));
    EXPECT_FALSE(fs::exists(installed("usr/bin/Rezepta.ini")));
}

TEST_F(PackageTest, InstalledProgramRefusesOtherArgumentsWithUsage) {
    const std::vector<std::vector<std::string>> refused = {
        {"--hilfe"}, {installedSample("menues.rzm"), installedSample("suppen.rzs")}};
    for (const std::vector<std::string>& args : refused) {
        // Output is appended, so without this the second round would find the usage text of the
        // first at the start of the log.
        fs::remove(root_ / "rezepta.log");
        // No display is started here: the program has to refuse the arguments and exit by itself.
        // xdo_ is empty, so situation() cannot be used in the messages of this test.
        ASSERT_NO_FATAL_FAILURE(startProgram(args));
        const std::optional<int> status = program_->waitFor(kWindowTimeout);
        ASSERT_TRUE(status) << args.front();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << describeStatus(*status);
        EXPECT_TRUE(readText(root_ / "rezepta.log").starts_with("Aufruf: rezepta [--] [DATEI]\n"))
            << readText(root_ / "rezepta.log");
    }
}

}  // namespace
}  // namespace rezepta::e2e
