#pragma once

// The outside world of the fuzz targets: a platform over the real files that
// answers every message box with Yes or OK and notes its text, keeps what it
// is asked to write in memory and is otherwise quiet; dialogs that confirm
// one given file; and a main window that shows nothing.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Headless.h"
#include "base/SystemServicesWrapper.h"
#include "platform/HeadlessPlatform.h"

namespace rezepta::fuzz {

class MemoryWriter final : public BinaryWriter {
public:
    explicit MemoryWriter(std::string& sink) : sink_(sink) { sink_.clear(); }
    bool write(std::span<const std::byte> bytes) override {
        sink_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    bool commit() override { return true; }
    std::optional<FileStamp> replaced() const override { return std::nullopt; }
    std::optional<FileStamp> written() const override { return std::nullopt; }
    bool commitRevertibly() override { return true; }
    bool revert() override {
        sink_.clear();
        return true;
    }

private:
    std::string& sink_;
};

// The real files, except that writes of a Save or of the configuration land
// in `sink`, so that a target can read them back without waiting for the
// disk, and that the free heap is always ample.
class MemoryWrites final : public SystemServicesWrapper {
public:
    MemoryWrites(SystemServices& target, std::string& sink)
        : SystemServicesWrapper(target), sink_(sink) {}

    HeapInfo freeHeap() override { return {std::uint64_t{1} << 30, std::uint64_t{1} << 30}; }
    std::unique_ptr<BinaryWriter> createWrite(std::string_view) override {
        return std::make_unique<MemoryWriter>(sink_);
    }
    std::unique_ptr<BinaryWriter> createWriteNative(const NativePath&) override {
        return std::make_unique<MemoryWriter>(sink_);
    }

private:
    std::string& sink_;
};

class QuietPlatform final : public ComposedPlatform {
public:
    QuietPlatform() : ComposedPlatform(files_, window_) {}

    // What the last writer wrote.
    std::string written;
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messages;

private:
    PosixPlatform posix_;
    MemoryWrites files_{posix_, written};
    HeadlessWindow window_{[this](std::string_view text) { messages.emplace_back(text); }};
};

using QuietDialogs = HeadlessDialogs;
using QuietDisplay = HeadlessDisplay;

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
