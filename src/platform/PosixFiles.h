#pragma once

// Files over POSIX calls. Paths come in as Windows-1252 and go to the file
// system as UTF-8.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileCalls.h"
#include "platform/Platform.h"

namespace rezepta {

// The UTF-8 form of a Windows-1252 path.
std::string fileSystemPath(std::string_view ansiPath);

std::unique_ptr<BinaryReader> openPosixReader(std::string_view path,
                                              FileCalls& calls = systemFileCalls());
// Writes into a temporary file beside the target, flushes it and renames it
// over the target on commit.
std::unique_ptr<BinaryWriter> createPosixWriter(std::string_view path,
                                                FileCalls& calls = systemFileCalls());
std::unique_ptr<TextOutput> createPosixTextFile(std::string_view path);
std::optional<std::uint64_t> posixFreeSpace(std::string_view path);

}  // namespace rezepta
