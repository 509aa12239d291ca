#pragma once

// The configuration file "Rezepta.ini": its place is in
// storage/ConfigLocation.h, its layout in storage/ConfigCodec.h.

#include <optional>

#include "base/Platform.h"
#include "storage/ConfigCodec.h"
#include "storage/ConfigLocation.h"

namespace rezepta {

// Reads "Rezepta.ini" at `path`: what it holds when the file was valid
// (settings as stored, even when out of their ranges); nothing when it was
// missing, invalid or shorter than 329 bytes. The cursor is busy from a valid
// header on; the caller sets it back.
std::optional<Configuration> readConfigurationFile(Platform& platform, const NativePath& path);

// Writes "Rezepta.ini" to `path`, creating its directory when missing and
// replacing the previous file only once the new one is complete. Reports its
// own failure and then leaves the previous file as it was.
void writeConfigurationFile(Platform& platform, const NativePath& path,
                            const Configuration& config);

}  // namespace rezepta
