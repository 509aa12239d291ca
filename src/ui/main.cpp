#include <QApplication>
#include <QMessageBox>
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
#include "base/Messages.h"
#include "ui/Application.h"
#include "ui/LookAndFeel.h"

namespace {

void printError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Whether a display is there to show a window on: a program started from the
// file manager has no terminal to read stderr in.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Qt's own arguments: the program's name and the forced platform, and none of
// the user's, so that none of them may change what Qt does.
class QtArguments {
public:
    QtArguments() {
        pointers_.push_back(programName_.data());
        if (const std::optional<std::string_view> forced =
                rezepta::forcedQtPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                          std::getenv("QT_QPA_PLATFORM"))) {
            platform_ = *forced;
            pointers_.push_back(platformOption_.data());
            pointers_.push_back(platform_.data());
        }
        count_ = static_cast<int>(pointers_.size());
        pointers_.push_back(nullptr);
    }
    int& count() { return count_; }
    char** values() { return pointers_.data(); }

private:
    std::string programName_ = "rezepta";
    std::string platformOption_ = "-platform";
    std::string platform_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

// Says why the file named on the command line cannot be used: on stderr, and
// in a message box when a display is there.
void refuseDataFile(const std::string& text) {
    printError(text);
    if (!displayAvailable()) {
        return;
    }
    QtArguments qt;
    QApplication app(qt.count(), qt.values());
    rezepta::setUpLookAndFeel(app);
    QMessageBox box(
        QMessageBox::Warning,
        QString::fromUtf8(rezepta::kIoErrorCaption.data(), rezepta::kIoErrorCaption.size()),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed(),
        QMessageBox::Ok);
    box.exec();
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
            refuseDataFile(rezepta::unusableDataFileText(commandLine.dataFile));
            return EXIT_FAILURE;
        }
    }

    QtArguments qt;
    QApplication app(qt.count(), qt.values());
    return rezepta::runApplication(app, dataFile);
}
