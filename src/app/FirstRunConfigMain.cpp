// rezepta-first-config PROGRAM_DIRECTORY DATA_FILE
//
// Writes the first-run "Rezepta.ini" into PROGRAM_DIRECTORY: the default
// settings, category 1 at its first record, and DATA_FILE as the file to load
// at start-up. Used by scripts/run so that a first start shows recipes; it
// leaves an existing configuration alone.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "base/Charset.h"
#include "platform/HeadlessPlatform.h"
#include "storage/ConfigFile.h"

namespace rezepta {
namespace {

int writeFirstConfig(const std::string& directory, const std::string& dataFile) {
    const std::string configFile =
        (std::filesystem::path(directory) / std::string(kConfigFileName)).string();
    if (std::filesystem::exists(configFile)) {
        return 0;
    }
    std::error_code error;
    const std::string ansiPath =
        dataFilePath(dataFile, std::filesystem::current_path(error).string());
    if (ansiPath.empty()) {
        std::fprintf(stderr, "rezepta-first-config: %s cannot be named in the configuration\n",
                     dataFile.c_str());
        return 1;
    }
    bool failed = false;
    HeadlessPlatform platform([&failed](std::string_view text) {
        std::string line = ansiToUtf8(text);
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::fprintf(stderr, "rezepta-first-config: %s\n", line.c_str());
        failed = true;
    });
    Configuration config;
    config.position = 1;
    config.fileName.assign(ansiPath);
    writeConfigurationFile(platform, NativePath{configFile}, config);
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace rezepta

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rezepta-first-config PROGRAM_DIRECTORY DATA_FILE\n");
        return 2;
    }
    return rezepta::writeFirstConfig(argv[1], argv[2]);
}
