#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "ui/Application.h"

namespace {

void printError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    using rezepta::CommandLine;
    const std::span<const char* const> arguments =
        argc > 1 ? std::span<const char* const>(argv + 1, argc - 1)
                 : std::span<const char* const>();
    const CommandLine commandLine = rezepta::parseCommandLine(arguments);
    if (commandLine.kind == CommandLine::Kind::Refused) {
        printError(rezepta::kUsageText);
        return rezepta::kUsageExitStatus;
    }
    std::string dataFile;
    if (commandLine.kind == CommandLine::Kind::DataFile) {
        std::error_code error;
        const std::string currentDirectory = std::filesystem::current_path(error).string();
        dataFile = rezepta::dataFilePath(commandLine.dataFile, currentDirectory);
        if (dataFile.empty()) {
            printError(rezepta::unusableDataFileText(commandLine.dataFile));
            return EXIT_FAILURE;
        }
    }

    // Qt sees no argument of the user's: none of them may change what Qt does.
    std::string programName = "rezepta";
    std::vector<char*> qtArguments{programName.data()};
    std::string platformOption = "-platform";
    std::string platform;
    if (const std::optional<std::string_view> forced =
            rezepta::forcedQtPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                      std::getenv("QT_QPA_PLATFORM"))) {
        platform = *forced;
        qtArguments.push_back(platformOption.data());
        qtArguments.push_back(platform.data());
    }
    qtArguments.push_back(nullptr);
    int qtArgumentCount = static_cast<int>(qtArguments.size()) - 1;
    QApplication app(qtArgumentCount, qtArguments.data());
    return rezepta::runApplication(app, dataFile);
}
