// rezepta-first-config PROGRAM_DIRECTORY DATA_FILE
//
// Writes the first-run "Rezepta.ini" into PROGRAM_DIRECTORY: the default
// settings, category 1 at its first record, and DATA_FILE as the file to load
// at start-up. Used by scripts/run so that a first start shows recipes; it
// leaves an existing configuration alone.

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Charset.h"
#include "platform/Dialogs.h"
#include "platform/PosixPlatform.h"
#include "records/MainDisplay.h"
#include "storage/ConfigFile.h"

namespace rezepta {
namespace {

// Messages go to the terminal; there is nothing to ask.
class ConsolePlatform final : public PosixPlatform {
public:
    // Whatever the text says, a message marks the run as failed, which writeFirstConfig() turns
    // into its exit status. Ok is returned at once, so a caller never waits for an answer.
    MessageResult messageBox(std::string_view text, std::string_view, MessageStyle) override {
        std::string line = ansiToUtf8(text);
        for (char& c : line) {
            // A carriage return would send the terminal back to the start of the line and let
            // later text overwrite earlier text.
            c = c == '\r' ? ' ' : c;
        }
        std::fprintf(stderr, "rezepta-first-config: %s\n", line.c_str());
        failed = true;
        return MessageResult::Ok;
    }
    void beep() override {}
    void setCursor(CursorShape) override {}
    CursorShape cursor() const override { return CursorShape::Arrow; }
    bool isDown(AbortKey) override { return false; }

    bool failed = false;
};

// Answers false to whatever would ask the user something, leaving the passed settings untouched.
// It exists because a Workspace is built from a platform, dialogs and a display.
class NoDialogs final : public Dialogs {
public:
    bool chooseFile(FileDialogForm, PathBuffer&) override { return false; }
    bool runSearchDialog(SearchSettings&) override { return false; }
    bool runSortDialog(SortDialogState&) override { return false; }
    bool runPrintDialog(PrintDialogState&) override { return false; }
    bool runExitDialog(std::uint16_t&) override { return false; }
    void runInfoBox() override {}
};

// Swallows output and reports empty, unmodified lines, so the Workspace can be built without a
// window.
class NoDisplay final : public MainDisplay {
public:
    void setLineText(int, std::string_view) override {}
    void putLineTextAsEdit(int, std::string_view) override {}
    std::string lineText(int) const override { return {}; }
    bool lineModified(int) const override { return false; }
    bool lineCanUndo(int) const override { return false; }
    void undoLine(int) override {}
    void setCounterLine(std::string_view) override {}
    void setSetName(std::string_view) override {}
    void setCaption(std::string_view) override {}
    void focusLine(int) override {}
    void focusMainWindow() override {}
    int focusedLine() const override { return 0; }
    void drawCategoryHighlight(int, int, DrawContext*) override {}
};

// Fills a temporary Workspace with the first-run values and has writeConfiguration() write it out.
// Returns 0 on success or when a configuration is already there, otherwise 1.
int writeFirstConfig(const std::string& directory, const std::string& dataFile) {
    // This comes before anything is converted or built, so with a configuration present even an
    // unusable data file name gives 0.
    if (std::filesystem::exists(std::filesystem::path(directory) / std::string(kConfigFileName))) {
        return 0;
    }
    std::string ansiPath;
    // The path is made absolute so that it does not depend on the directory this program was
    // started in; "/a/b/../c" becomes "/a/c". Its length is checked after the conversion, since
    // one character can take several bytes in UTF-8 but takes one in Windows-1252.
    if (!utf8ToAnsi(std::filesystem::absolute(dataFile).lexically_normal().string(), ansiPath) ||
        ansiPath.size() > PathBuffer::capacity()) {
        std::fprintf(stderr, "rezepta-first-config: %s cannot be named in the configuration\n",
                     dataFile.c_str());
        return 1;
    }
    std::string ansiDirectory;
    if (!utf8ToAnsi(directory, ansiDirectory)) {
        return 1;
    }
    ConsolePlatform platform;
    NoDialogs dialogs;
    NoDisplay display;
    Workspace ws(platform, dialogs, display);
    // The directory is stored with a closing slash, added only when missing: "/opt/r" and
    // "/opt/r/" both give "/opt/r/".
    ws.programDirectory = ansiDirectory.ends_with('/') ? ansiDirectory : ansiDirectory + "/";
    ws.store.currentCategory = 1;
    ws.store.wholeSet.setCurrent(1);
    ws.store.fileName.assign(ansiPath);
    writeConfiguration(ws);
    return platform.failed ? 1 : 0;
}

}  // namespace
}  // namespace rezepta

int main(int argc, char** argv) {
    // Status 2 means wrong usage, apart from the 1 of a failed write.
    if (argc != 3) {
        std::fprintf(stderr, "usage: rezepta-first-config PROGRAM_DIRECTORY DATA_FILE\n");
        return 2;
    }
    return rezepta::writeFirstConfig(argv[1], argv[2]);
}
