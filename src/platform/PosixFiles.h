#pragma once

// Files over POSIX calls. Paths here are in the file system's own bytes;
// fileSystemPath gives that form of a Windows-1252 path.

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/FileCalls.h"
#include "base/SystemServices.h"

namespace rezepta {

// The suffix of the temporary file that a save writes beside its target:
// ".NAME." + a token of its own + kTemporarySuffix, hidden by its leading "."
// from every listing of the file dialog. Each save has its own and holds a
// lock on it while it writes; one left behind by a save that was killed is
// removed by the next save of the same target.
inline constexpr std::string_view kTemporarySuffix = ".rezepta-tmp";
// The suffix of the previous file that a revertible commit keeps beside the
// target (".NAME" + kPreviousSuffix, a second name of the same file) until
// its writer is gone.
inline constexpr std::string_view kPreviousSuffix = ".rezepta-alt";

// What stat(2) says of a file, as a stamp.
FileStamp stampOf(const struct stat& st);

// The UTF-8 form of a Windows-1252 path.
std::string fileSystemPath(std::string_view ansiPath);

std::unique_ptr<BinaryReader> openPosixReader(const std::string& path,
                                              FileCalls& calls = systemFileCalls());
// Writes into a temporary file beside the target, flushes it and renames it
// over the target on commit. A revertible commit first gives the file being
// replaced a second name beside it (a hard link), which revert() renames
// back over the target. A target that is a symbolic link (or a chain of
// them) is resolved first: the file it leads to is replaced and the link
// stays; nullptr when a link cannot be read or, in a sticky directory that
// everyone may write, belongs neither to this user nor to the directory's
// owner. A replaced file keeps its permission bits; nullptr when they cannot
// be read or given to the new file. The file being replaced stays locked
// (flock) while the writer lives, so that saves of one file run one after
// the other; another save's lock is waited for a few seconds.
std::unique_ptr<BinaryWriter> createPosixWriter(const std::string& path,
                                                FileCalls& calls = systemFileCalls());
std::unique_ptr<TextOutput> createPosixTextFile(const std::string& path);
// nullopt also when the links of `path` cannot be resolved as a save would.
std::optional<std::uint64_t> posixFreeSpace(const std::string& path,
                                            FileCalls& calls = systemFileCalls());

}  // namespace rezepta
