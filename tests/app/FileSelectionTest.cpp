/*
 * Runs the logic of a file dialog on a real temporary directory tree. A mask given at the start
 * lists files and subdirectories; a confirmed entry then either yields a chosen path, lists a
 * directory or mask, or is refused with a beep. Selecting an entry only changes the name field,
 * while opening a directory moves the current directory. The returned update flags are compared
 * with the lists, texts and current directory that result. That directory belongs to the whole
 * process, so the fixture enters its tree and goes back at the end.
 */
#include "app/FileSelection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/ScriptedPlatform.h"
#include "support/TestWorkspace.h"

namespace rezepta {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A small tree: data files of two categories with names in mixed case, a text
// file, hidden entries, two subdirectories and a name Windows-1252 cannot hold.
class FileSelectionTest : public ::testing::Test {
protected:
    // The root is made canonical because the tests compare it as text with reported directories,
    // and a temporary path may lead through symbolic links.
    FileSelectionTest() : previous_(fs::current_path()), root_(fs::canonical(dir_.path())) {
        touch("Menues.RZM");
        touch("suppen.rzs");
        touch("Salat.RZD");
        // Differs from the previous name in case only. This needs a case-sensitive file system;
        // elsewhere both calls would write the same file and the expected lists would be one name
        // short.
        touch("SALAT.rzd");
        touch("notes.txt");
        touch("README");
        touch(".hidden.rzm");
        // In C++20 a u8 literal consists of char8_t and does not convert to std::string, hence the
        // cast. The name fits *.rzm, yet it is missing from the expected lists.
        touch(reinterpret_cast<const char*>(u8"\u03a9mega.rzm"));
        fs::create_directory(root_ / "rezepte");
        fs::create_directory(root_ / "Alt");
        fs::create_directory(root_ / ".versteckt");
        // Comes after the directory is made, since an ofstream does not create missing
        // directories.
        touch("rezepte/Kuchen.RZK");
        fs::current_path(root_);
    }
    // The body runs before the members are destroyed, so the process has left the tree by the time
    // dir_ goes.
    ~FileSelectionTest() override { fs::current_path(previous_); }

    void touch(const std::string& name) { std::ofstream(root_ / name).put('x'); }
    std::string at(const std::string& relative) const {
        // Joining an empty path would append a separator, and the result would no longer equal the
        // directory text, which has none at its end.
        return relative.empty() ? root_.string() : (root_ / relative).string();
    }

    // The declaration order counts: root_ is computed from dir_, and selection_ refers to
    // platform_.
    fs::path previous_;
    test::TempDir dir_;
    fs::path root_;
    test::ScriptedPlatform platform_;
    FileSelection selection_{platform_};
};

TEST_F(FileSelectionTest, StartListsTheMatchingFilesAndTheSubdirectories) {
    const FileSelection::Update update = selection_.start("*.rz*");

    EXPECT_TRUE(update.listed);
    EXPECT_TRUE(update.showName);
    EXPECT_TRUE(update.focusName);
    // Case is ignored in the match and in the order. Of the two names that differ in case only,
    // SALAT.rzd comes first.
    EXPECT_EQ(selection_.files(), (Names{"Menues.RZM", "SALAT.rzd", "Salat.RZD", "suppen.rzs"}));
    EXPECT_EQ(selection_.directories(), (Names{"..", "Alt", "rezepte"}));
    EXPECT_EQ(selection_.directoryText(), at(""));
    EXPECT_EQ(selection_.nameText(), "*.rz*");
    EXPECT_EQ(selection_.defaultExtension(), ".rz*");
    EXPECT_EQ(platform_.beeps(), 0);
}

TEST_F(FileSelectionTest, TheRootHasNoParentEntry) {
    selection_.start("/*.rzm");

    EXPECT_EQ(selection_.directoryText(), "/");
    ASSERT_FALSE(selection_.directories().empty());
    EXPECT_NE(selection_.directories().front(), "..");
    EXPECT_EQ(platform_.currentDirectory(), "/");
}

TEST_F(FileSelectionTest, NamesAreListedInTheLanguagesOrderCaseIgnored) {
    fs::create_directory(root_ / "obst");
    for (const char* name :
         {"Zimt.rzm", "banane.rzm", "Birne.rzm", "apfel.rzm", "\xC3\xA4pfel.rzm"}) {
        // Written in UTF-8, where the umlaut takes two bytes; the list expected below has it as
        // the single byte \xE4. Plain byte order would put Birne and Zimt first and the umlaut
        // last, while here it stands next to the a.
        touch(std::string("obst/") + name);
    }
    selection_.start("obst/*.rzm");

    // The list holds the names in Windows-1252.
    EXPECT_EQ(selection_.files(),
              (Names{"apfel.rzm", "\xE4pfel.rzm", "banane.rzm", "Birne.rzm", "Zimt.rzm"}));
}

TEST_F(FileSelectionTest, TypingTheRootListsIt) {
    selection_.start("*.rz*");

    const FileSelection::Update update = selection_.confirm("/", false);

    EXPECT_TRUE(update.listed);
    EXPECT_EQ(selection_.directoryText(), "/");
    EXPECT_EQ(platform_.currentDirectory(), "/");
    // A bare directory carries no mask, so the one already in force stays.
    EXPECT_EQ(selection_.mask(), "*.rz*");

    selection_.start("/");
    EXPECT_EQ(selection_.directoryText(), "/");
    EXPECT_EQ(platform_.currentDirectory(), "/");
}

TEST_F(FileSelectionTest, AMaskThatCannotBeListedIsReplacedByAllFiles) {
    selection_.start("fehlt/*.rzm");

    EXPECT_EQ(selection_.mask(), "*.*");
    EXPECT_EQ(selection_.files(),
              (Names{"Menues.RZM", "notes.txt", "README", "SALAT.rzd", "Salat.RZD", "suppen.rzs"}));
    // The default extension still comes from the mask asked for, although the listing fell back to
    // all files of the current directory. README shows that *.* also takes names without a dot.
    EXPECT_EQ(selection_.defaultExtension(), ".rzm");
}

// What confirming an entry leads to: a path to return, a new listing, or a beep with everything
// kept.
enum class Outcome { Chosen, Listed, Refused };

// One typed entry with its expected result. The field maskAfter is read for listed rows only, and
// a refused row is compared with the root whatever where holds.
struct ConfirmCase {
    const char* label;
    const char* mask;
    const char* typed;
    bool focusInDirectoryList;
    Outcome outcome;
    const char* where;      // the chosen file, or the listed directory, below the root
    const char* maskAfter;  // the mask in force after listing
};

TEST_F(FileSelectionTest, ConfirmingATypedName) {
    // The default extension is added first, then the name is looked up with case ignored. So
    // "MENUES" becomes "MENUES.rzm" and finds Menues.RZM. "salat.Rzd" fits two files, is therefore
    // not unique, and comes back lowered like a new name. Lowering touches the last part only:
    // "Alt/Neu.RZM" gives "Alt/neu.rzm". With the focus in the directory list, a plain file name
    // such as "notes.txt" is taken as a mask instead of a choice.
    const ConfirmCase cases[] = {
        {"exact spelling kept", "*.rz*", "Menues.RZM", false, Outcome::Chosen, "Menues.RZM", ""},
        {"case ignored for a unique match", "*.rz*", "menues.rzm", false, Outcome::Chosen,
         "Menues.RZM", ""},
        {"two names differing in case only", "*.rzd", "salat.Rzd", false, Outcome::Chosen,
         "salat.rzd", ""},
        {"default extension of a category", "*.rzm", "essen", false, Outcome::Chosen, "essen.rzm",
         ""},
        {"default extension of the general mask", "*.rz*", "essen", false, Outcome::Chosen,
         "essen.rz*", ""},
        {"default extension before matching", "*.rzm", "MENUES", false, Outcome::Chosen,
         "Menues.RZM", ""},
        {"new name lowered, not cut", "*.rzm", "MeineLiebstenRezepte.RZMX", false, Outcome::Chosen,
         "meineliebstenrezepte.rzmx", ""},
        {"directory part kept, name lowered", "*.rzm", "Alt/Neu.RZM", false, Outcome::Chosen,
         "Alt/neu.rzm", ""},
        {"file in a subdirectory as spelled", "*.rzk", "rezepte/kuchen.rzk", false, Outcome::Chosen,
         "rezepte/Kuchen.RZK", ""},
        {"missing directory returned all the same", "*.rzm", "fehlt/x", false, Outcome::Chosen,
         "fehlt/x.rzm", ""},
        {"directory entered", "*.rz*", "rezepte", false, Outcome::Listed, "rezepte", "*.rz*"},
        {"directory in other case entered", "*.rz*", "REZEPTE", false, Outcome::Listed, "rezepte",
         "*.rz*"},
        {"trailing slash", "*.rz*", "rezepte/", false, Outcome::Listed, "rezepte", "*.rz*"},
        {"mask listed", "*.rz*", "*.txt", false, Outcome::Listed, "", "*.txt"},
        {"directory with mask", "*.rz*", "rezepte/*.rzk", false, Outcome::Listed, "rezepte",
         "*.rzk"},
        {"up and back", "*.rz*", "rezepte/..", false, Outcome::Listed, "", "*.rz*"},
        {"backslash: up and back", "*.rz*", "rezepte\\..\\", false, Outcome::Listed, "", "*.rz*"},
        {"backslash: directory entered", "*.rz*", "rezepte\\", false, Outcome::Listed, "rezepte",
         "*.rz*"},
        {"backslash: directory with mask", "*.rz*", "rezepte\\*.rzk", false, Outcome::Listed,
         "rezepte", "*.rzk"},
        {"backslash: file in a subdirectory", "*.rzk", "rezepte\\kuchen.rzk", false,
         Outcome::Chosen, "rezepte/Kuchen.RZK", ""},
        {"focus in the directory list", "*.rz*", "rezepte", true, Outcome::Listed, "rezepte",
         "*.rz*"},
        {"mask in a missing directory", "*.rz*", "fehlt/*.rzm", false, Outcome::Refused, "", ""},
        {"plain name with the focus in the directory list", "*.rz*", "notes.txt", true,
         Outcome::Listed, "", "notes.txt"},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A listed row moves the current directory, so each row starts from the root again with a
        // new selection.
        fs::current_path(root_);
        FileSelection selection(platform_);
        selection.start(c.mask);
        // The platform is shared by all rows and its count keeps growing, so only the difference
        // belongs to this row.
        const int beepsBefore = platform_.beeps();

        const FileSelection::Update update = selection.confirm(c.typed, c.focusInDirectoryList);

        switch (c.outcome) {
            case Outcome::Chosen:
                EXPECT_TRUE(update.confirmed);
                EXPECT_EQ(selection.chosenPath(), at(c.where));
                break;
            case Outcome::Listed:
                EXPECT_FALSE(update.confirmed);
                EXPECT_TRUE(update.listed);
                EXPECT_EQ(selection.directoryText(), at(c.where));
                // Listing a directory also enters it, so the text shown and the platform's current
                // directory must agree.
                EXPECT_EQ(platform_.currentDirectory(), at(c.where));
                EXPECT_EQ(selection.mask(), c.maskAfter);
                EXPECT_EQ(selection.nameText(), c.maskAfter);
                break;
            case Outcome::Refused:
                EXPECT_FALSE(update.confirmed);
                EXPECT_FALSE(update.listed);
                EXPECT_TRUE(update.focusName);
                EXPECT_EQ(selection.directoryText(), at(""));
                break;
        }
        EXPECT_EQ(platform_.beeps() - beepsBefore, c.outcome == Outcome::Refused ? 1 : 0);
    }
}

TEST_F(FileSelectionTest, AChoiceLongerThanAPathBufferIsRefusedNotCut) {
    selection_.start("*.rzm");
    // The characters left for the name when the whole path may have 79. With a root of 20
    // characters and its slash, 58 remain: 54 letters and ".rzm" fit exactly, and one letter more
    // makes 80. The root must be short enough for room - 4 not to fall below zero, as the type is
    // unsigned.
    const std::size_t room = 79 - (root_.string().size() + 1);
    const std::string fits = std::string(room - 4, 'a') + ".rzm";
    const std::string tooLong = std::string(room - 3, 'a') + ".rzm";

    // The long name is tried first, so that the empty path below shows that a refusal stores
    // nothing.
    const FileSelection::Update refused = selection_.confirm(tooLong, false);
    EXPECT_FALSE(refused.confirmed);
    EXPECT_TRUE(refused.focusName);
    EXPECT_EQ(platform_.beeps(), 1);
    EXPECT_TRUE(selection_.chosenPath().empty());

    const FileSelection::Update chosen = selection_.confirm(fits, false);
    EXPECT_TRUE(chosen.confirmed);
    EXPECT_EQ(selection_.chosenPath(), at(fits));
    EXPECT_EQ(selection_.chosenPath().size(), 79u);
}

TEST_F(FileSelectionTest, ATypedMaskStaysInForceWhileTheDefaultExtensionStays) {
    selection_.start("*.rzm");
    selection_.confirm("*.txt", false);
    // Secures the index used next: entry 2 must be "rezepte".
    ASSERT_EQ(selection_.directories(), (Names{"..", "Alt", "rezepte"}));

    selection_.openDirectory(2);
    EXPECT_EQ(selection_.directoryText(), at("rezepte"));
    EXPECT_EQ(selection_.nameText(), "*.txt");
    EXPECT_TRUE(selection_.files().empty());

    // The mask is *.txt by now, but the extension added is still .rzm from the start.
    ASSERT_TRUE(selection_.confirm("essen", false).confirmed);
    EXPECT_EQ(selection_.chosenPath(), at("rezepte/essen.rzm"));
}

TEST_F(FileSelectionTest, SelectingAnEntryShowsItInTheNameField) {
    selection_.start("*.rz*");

    EXPECT_TRUE(selection_.selectFile(0).showName);
    EXPECT_EQ(selection_.nameText(), "Menues.RZM");
    selection_.selectDirectory(0);
    EXPECT_EQ(selection_.nameText(), "../*.rz*");
    selection_.selectDirectory(2);
    EXPECT_EQ(selection_.nameText(), "rezepte/*.rz*");
    // Selecting only composes the directory and the mask in the name field; no directory has been
    // entered.
    EXPECT_EQ(platform_.currentDirectory(), at(""));
}

TEST_F(FileSelectionTest, OpeningTheParentMovesUpAndTheMoveLasts) {
    selection_.start("*.rz*");
    selection_.openDirectory(0);

    EXPECT_EQ(selection_.directoryText(), root_.parent_path().string());
    EXPECT_EQ(platform_.currentDirectory(), root_.parent_path().string());
    EXPECT_EQ(selection_.nameText(), "*.rz*");
}

TEST_F(FileSelectionTest, ADirectoryGoneMeanwhileBeepsAndKeepsTheLists) {
    selection_.start("*.rz*");
    // Removed after the listing, so entry 1 still names a directory that no longer exists.
    fs::remove(root_ / "Alt");

    const FileSelection::Update update = selection_.openDirectory(1);

    EXPECT_FALSE(update.listed);
    EXPECT_TRUE(update.focusName);
    EXPECT_EQ(platform_.beeps(), 1);
    EXPECT_EQ(selection_.directories(), (Names{"..", "Alt", "rezepte"}));
    EXPECT_EQ(platform_.currentDirectory(), at(""));
}

// The real files, where the directory "Alt" cannot be entered (it grants
// reading but not searching) or cannot be listed (searching but not reading).
class AltRefuses final : public SystemServicesWrapper {
public:
    enum class What { Entering, Listing };
    AltRefuses(SystemServices& target, What what) : SystemServicesWrapper(target), what_(what) {}
    bool setCurrentDirectory(std::string_view path) override {
        // The refusal is decided before the call is passed on, so the real current directory does
        // not change. The test on the ending relies on an absolute path without a trailing slash.
        return !(what_ == What::Entering && path.ends_with("/Alt")) &&
               SystemServicesWrapper::setCurrentDirectory(path);
    }
    std::optional<std::vector<DirectoryEntry>> listDirectory(std::string_view path) override {
        if (what_ == What::Listing && path.ends_with("/Alt")) {
            // No value means that the listing failed, whereas an empty list would stand for an
            // empty directory.
            return std::nullopt;
        }
        return SystemServicesWrapper::listDirectory(path);
    }

private:
    What what_;
};

TEST_F(FileSelectionTest, ADirectoryThatCannotBeEnteredOrListedBeepsAndKeepsTheLists) {
    const struct {
        const char* name;
        AltRefuses::What what;
        std::function<FileSelection::Update(FileSelection&)> open;
    } cases[] = {
        {"opened, cannot be entered", AltRefuses::What::Entering,
         [](FileSelection& s) { return s.openDirectory(1); }},
        {"typed with a mask, cannot be listed", AltRefuses::What::Listing,
         [](FileSelection& s) { return s.confirm("Alt/*.rzm", false); }},
    };
    for (const auto& c : cases) {
        // File access goes through the refusing wrapper, and beeps still reach platform_, where
        // they are counted. Each object refers to those declared before it, so this order must be
        // kept.
        AltRefuses files(platform_, c.what);
        ComposedPlatform platform(files, platform_);
        FileSelection selection(platform);
        selection.start("*.rz*");
        const int beeps = platform_.beeps();

        const FileSelection::Update update = c.open(selection);

        EXPECT_FALSE(update.listed) << c.name;
        EXPECT_EQ(platform_.beeps(), beeps + 1) << c.name;
        EXPECT_EQ(selection.directories(), (Names{"..", "Alt", "rezepte"})) << c.name;
        EXPECT_EQ(selection.files(), (Names{"Menues.RZM", "SALAT.rzd", "Salat.RZD", "suppen.rzs"}))
            << c.name;
        // Also needed by the loop, which does not go back to the root between its cases.
        EXPECT_EQ(platform_.currentDirectory(), at("")) << c.name;
    }
}

TEST_F(FileSelectionTest, TildeStandsForTheHomeDirectory) {
    const char* home = std::getenv("HOME");
    // Copied, because the pointer from getenv() may become invalid once the variable is set again.
    const std::string previousHome = home ? home : "";
    ::setenv("HOME", root_.c_str(), 1);
    selection_.start("*.rz*");
    // Leaves the tree first, so that "~/rezepte" can only be found through HOME and not from the
    // current directory.
    selection_.confirm("/", false);

    const FileSelection::Update update = selection_.confirm("~/rezepte", false);
    ::setenv("HOME", previousHome.c_str(), 1);

    EXPECT_TRUE(update.listed);
    EXPECT_EQ(selection_.directoryText(), at("rezepte"));
}

}  // namespace
}  // namespace rezepta
