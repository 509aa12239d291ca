#pragma once

// Where the configuration file "Rezepta.ini" lives.
//
// Beside the executable when a file of that name is there or the program may
// write the executable's directory: the portable install, where a copy of the
// program keeps its own settings. Otherwise "rezepta/Rezepta.ini" in the user's
// configuration directory ($XDG_CONFIG_HOME, by default ~/.config), whose
// directory the first write creates. Root may write any directory, so a
// program run by root keeps its settings beside itself.
//
// The location is a path in the file system's own bytes, so that it holds
// whatever characters the directories' names have.

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace rezepta {

inline constexpr std::string_view kConfigFileName = "Rezepta.ini";
// The directory below the user's configuration directory.
inline constexpr std::string_view kConfigSubdirectory = "rezepta";

// The directory part of the executable's path, up to and including the last
// "/"; kept whole, however long. Empty when the path has no "/".
std::string programDirectoryOf(std::string_view executablePath);

// The configuration file by the rule above. When the user has no
// configuration directory, the file beside the executable.
NativePath configFileLocation(Platform& platform);

}  // namespace rezepta
