/*
 * Picks the path of the configuration file, trying the executable's directory first and the user's
 * configuration directory second, and creates nothing itself.
 */
#include "storage/ConfigLocation.h"

namespace rezepta {

std::string programDirectoryOf(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // Keeps the slash: "/opt/rz/app" gives "/opt/rz/", so a file name can be appended directly.
    return std::string(executablePath.substr(0, slash + 1));
}

NativePath configFileLocation(Platform& platform) {
    const NativePath programDirectory{programDirectoryOf(platform.programPath().bytes)};
    const NativePath beside{programDirectory.bytes + std::string(kConfigFileName)};
    // Without a directory part `beside` is a bare relative name, so it is left as the last resort.
    if (!programDirectory.empty() &&
        (platform.exists(beside) || platform.isWritableDirectory(programDirectory))) {
        return beside;
    }
    std::string userDirectory = platform.userConfigDirectory().bytes;
    if (userDirectory.empty()) {
        return beside;
    }
    if (!userDirectory.ends_with('/')) {
        userDirectory += '/';
    }
    return {userDirectory.append(kConfigSubdirectory).append("/").append(kConfigFileName)};
}

}  // namespace rezepta
