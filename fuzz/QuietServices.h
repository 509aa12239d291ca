#pragma once

// The outside world of the fuzz targets: a platform over the real files that
// answers every message box with Yes or OK, keeps what it is asked to write
// in memory and is otherwise quiet; dialogs that confirm one given file; and a
// main window that shows nothing.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Dialogs.h"
#include "platform/PosixPlatform.h"
#include "records/MainDisplay.h"

namespace rezepta::fuzz {

class MemoryWriter final : public BinaryWriter {
public:
    explicit MemoryWriter(std::string& sink) : sink_(sink) { sink_.clear(); }
    bool write(std::span<const std::byte> bytes) override {
        sink_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    bool commit() override { return true; }

private:
    std::string& sink_;
};

class QuietPlatform final : public PosixPlatform {
public:
    MessageResult messageBox(std::string_view, std::string_view, MessageStyle style) override {
        const bool asks =
            style.buttons == MessageButtons::YesNo || style.buttons == MessageButtons::YesNoCancel;
        return asks ? MessageResult::Yes : MessageResult::Ok;
    }
    void beep() override {}
    void setCursor(CursorShape shape) override { cursor_ = shape; }
    CursorShape cursor() const override { return cursor_; }
    bool isDown(AbortKey) override { return false; }
    HeapInfo freeHeap() override { return {std::uint64_t{1} << 30, std::uint64_t{1} << 30}; }
    // What a Save or a configuration write puts out lands in `written`, so
    // that a target can read it back without waiting for the disk.
    std::unique_ptr<BinaryWriter> createWrite(std::string_view) override {
        return std::make_unique<MemoryWriter>(written);
    }

    std::string written;

private:
    CursorShape cursor_ = CursorShape::Arrow;
};

class QuietDialogs final : public Dialogs {
public:
    // Every file dialog confirms `path`.
    void answerFilesWith(std::string path) { path_ = std::move(path); }

    bool chooseFile(FileDialogForm, PathBuffer& path) override {
        path.assign(path_);
        return true;
    }
    bool runSearchDialog(SearchSettings&) override { return false; }
    bool runSortDialog(SortDialogState&) override { return false; }
    bool runPrintDialog(PrintDialogState&) override { return false; }
    bool runExitDialog(std::uint16_t&) override { return false; }
    void runInfoBox() override {}

private:
    std::string path_;
};

class QuietDisplay final : public MainDisplay {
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

// A directory of the target's own below the system's temporary directory,
// with a trailing "/", made on first use and removed when the run ends.
inline const std::string& scratchDirectory() {
    static const std::string directory = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rezepta-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return pattern + "/";
    }();
    static const bool cleanup = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(directory, ignored);
               }) == 0;
    }();
    (void)cleanup;
    return directory;
}

// Replaces the file at `path` with `bytes`.
inline void writeWholeFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::abort();
    }
    std::fclose(file);
}

}  // namespace rezepta::fuzz
