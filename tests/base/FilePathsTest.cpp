/*
 * Checks the path functions, which work on text: matching names against masks, making typed paths
 * absolute, splitting and joining paths, and showing names in printable form. Apart from two short
 * tests of single calls, the cases stand in tables, and a failure message names the input of its
 * row.
 */
#include "base/FilePaths.h"

#include <gtest/gtest.h>

namespace rezepta {
namespace {

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

// A mask ending in ".*" also accepts a name without a dot, as "README" with "*.*" shows. A
// question mark stands for exactly one character, so "a?c.rzm" refuses both "ac.rzm" and
// "abbc.rzm". Case is ignored, for \xC4 and \xE4 too.
TEST(FilePathsTest, MasksMatchWithTheDosMeaningOfStarAndQuestionMark) {
    const MaskCase cases[] = {
        {"Menues.RZM", "*.rz*", true},
        {"essen.rz", "*.rz*", true},
        {"notes.txt", "*.rz*", false},
        {"kuchen.rzk", "*.rz", false},
        {"alt.rzm.bak", "*.rzm", false},
        {"mein.altes.rzm", "*.rzm", true},
        {"README", "*.*", true},
        {"menues", "menues.*", true},
        {"menues", "*.rzm", false},
        {"abc.rzm", "a?c.rzm", true},
        {"ac.rzm", "a?c.rzm", false},
        {"abbc.rzm", "a?c.rzm", false},
        {"K\xC4SE.RZM", "k\xE4se.rzm", true},
        {"rezept1.rzs", "rezept*.rz?", true},
        {"rezept1.rz", "rezept*.rz?", false},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
    }
}

struct ExpandCase {
    const char* typed;
    const char* expanded;
};

// A tilde means the home directory when it stands alone or before a slash; "~andere" is an
// ordinary name. Going up stops at the root, and a trailing slash is kept. For "../alt/./x.rzm"
// the first step leaves /home/koch, the single dot adds nothing, and the result is
// /home/koch/alt/x.rzm.
TEST(FilePathsTest, ExpansionMakesTheTextAbsoluteAndResolvesDots) {
    const ExpandCase cases[] = {
        {"menues.rzm", "/home/koch/rezepte/menues.rzm"},
        {"MeineLiebstenRezepte.RZMX", "/home/koch/rezepte/MeineLiebstenRezepte.RZMX"},
        {"", "/home/koch/rezepte"},
        {".", "/home/koch/rezepte"},
        {"..", "/home/koch"},
        {"../", "/home/koch/"},
        {"../alt/./x.rzm", "/home/koch/alt/x.rzm"},
        {"../../../../../x.rzm", "/x.rzm"},
        {"/..", "/"},
        {"/", "/"},
        {"/var//lib/./x", "/var/lib/x"},
        {"unter/", "/home/koch/rezepte/unter/"},
        {"~", "/home/koch"},
        {"~/", "/home/koch/"},
        {"~/suppen/*.rzs", "/home/koch/suppen/*.rzs"},
        {"~andere", "/home/koch/rezepte/~andere"},
        {"K\xE4se/../Br\xF6tchen", "/home/koch/rezepte/Br\xF6tchen"},
    };
    for (const ExpandCase& c : cases) {
        EXPECT_EQ(expandPath(c.typed, "/home/koch/rezepte", "/home/koch"), c.expanded)
            << "typed: " << c.typed;
    }
}

// Extension and suffix differ: the extension runs from the first dot of the name and includes it,
// the suffix follows the last dot. "b.c.d" gives ".c.d" and "d".
struct PartsCase {
    const char* path;
    const char* name;
    const char* directory;
    const char* extension;
    const char* suffix;
};

TEST(FilePathsTest, PartsOfAPath) {
    const PartsCase cases[] = {
        {"/a/b.c.d", "b.c.d", "/a", ".c.d", "d"},
        {"/x", "x", "/", "", ""},
        {"x.rzm", "x.rzm", "", ".rzm", "rzm"},
        {"a.b/c", "c", "a.b", "", ""},
        {"dir/", "", "dir", "", ""},
        {"*.rz*", "*.rz*", "", ".rz*", "rz*"},
        {"a/b.", "b.", "a", ".", ""},
    };
    for (const PartsCase& c : cases) {
        EXPECT_EQ(namePart(c.path), c.name) << c.path;
        EXPECT_EQ(directoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(extensionPart(c.path), c.extension) << c.path;
        EXPECT_EQ(suffixPart(c.path), c.suffix) << c.path;
    }
}

TEST(FilePathsTest, APrintableNameShowsControlCharactersAsHexAndKeepsTheRest) {
    // Bytes from \x80 up are not all control characters: \xE4 is a letter and stays, while \x7F is
    // escaped.
    EXPECT_EQ(printableName("a\x01\x1F b~\x7F\xE4"), "a\\x01\\x1f b~\\x7f\xE4");
}

TEST(FilePathsTest, JoinDoesNotDoubleTheRootSlash) {
    EXPECT_EQ(joinPath("/", "x"), "/x");
    EXPECT_EQ(joinPath("/a", "x"), "/a/x");
}

}  // namespace
}  // namespace rezepta
