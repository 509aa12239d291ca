#pragma once

// The program's command line: nothing, or the one data file to start with.
// Plain C++, so that main() can decide before Qt is set up.

#include <span>
#include <string>
#include <string_view>

namespace rezepta {

// What `rezepta` prints on stderr for a command line it refuses, before it
// ends with kUsageExitStatus.
inline constexpr std::string_view kUsageText =
    "Aufruf: rezepta [--] [DATEI]\n"
    "  DATEI  eine Rezeptdatei (*.rzm, *.rza, *.rzs, *.rzd, *.rzk, *.rzg),\n"
    "         die statt der zuletzt benutzten geladen wird\n";
inline constexpr int kUsageExitStatus = 2;

struct CommandLine {
    enum class Kind { NoFile, DataFile, Refused };
    Kind kind = Kind::NoFile;
    // The argument as given, for Kind::DataFile.
    std::string dataFile;
};

// Reads the arguments after the program name: none, or one that does not
// begin with "-" (an option), each after a first "--" that ends the options
// (so that "-- -x.rzs" names the file "-x.rzs"). Anything else is refused.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// The data file named on the command line as the program holds paths:
// absolute (a relative `argument` is taken from `currentDirectory`, an
// absolute UTF-8 path), "." and ".." resolved, in Windows-1252. Empty when
// the name holds a character Windows-1252 cannot hold, the path is longer
// than the 79 characters of the remembered file name, or it is relative and
// `currentDirectory` is not absolute (unknown).
std::string dataFilePath(std::string_view argument, std::string_view currentDirectory);

// The message for a data file that dataFilePath refused, for stderr; control
// characters of the name are shown escaped (printableName).
std::string unusableDataFileText(std::string_view argument);

}  // namespace rezepta
