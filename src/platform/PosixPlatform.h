#pragma once

// The operating-system half of the platform services over POSIX, ICU and
// CUPS.

#include <chrono>
#include <memory>
#include <optional>

#include "base/FileCalls.h"
#include "base/SystemServices.h"

namespace rezepta {

class TextCollator;

class PosixPlatform : public SystemServices {
public:
    // Binary files are read and written through `fileCalls`.
    explicit PosixPlatform(FileCalls& fileCalls = systemFileCalls());
    ~PosixPlatform() override;

    // The kernel's figure of available memory, for both numbers; read at most
    // every tenth of a second.
    HeapInfo freeHeap() override;
    std::optional<std::uint64_t> freeSpace(std::string_view path) override;
    // From /proc/self/exe.
    NativePath programPath() override;

    std::unique_ptr<BinaryReader> openRead(std::string_view path) override;
    std::unique_ptr<BinaryWriter> createWrite(std::string_view path) override;

    std::optional<std::uint64_t> freeSpaceNative(const NativePath& path) override;
    std::unique_ptr<BinaryReader> openReadNative(const NativePath& path) override;
    std::unique_ptr<BinaryWriter> createWriteNative(const NativePath& path) override;
    bool exists(const NativePath& path) override;
    std::optional<FileStatus> fileStatus(const NativePath& path) override;
    // By access(W_OK), so root may write every directory of a writable file
    // system.
    bool isWritableDirectory(const NativePath& directory) override;
    bool makeDirectories(const NativePath& directory) override;
    NativePath userConfigDirectory() override;
    NativePath userStateDirectory() override;
    std::optional<std::vector<std::string>> listFilesNative(const NativePath& directory) override;
    bool removeNative(const NativePath& path) override;
    bool removeDirectoryNative(const NativePath& directory) override;
    std::uint64_t processId() override;
    // By kill(id, 0): a process of another user counts too.
    bool processRunning(std::uint64_t id) override;
    std::unique_ptr<TextOutput> createTextFile(std::string_view path) override;
    std::unique_ptr<TextOutput> openPrinter() override;

    std::string currentDirectory() override;
    bool setCurrentDirectory(std::string_view path) override;
    std::string homeDirectory() override;
    std::optional<std::vector<DirectoryEntry>> listDirectory(std::string_view path) override;
    std::optional<std::vector<NativePath>> directoryNamesNative(
        const NativePath& directory) override;

    // ICU collation of the user's collation locale, made at the first
    // comparison: a session that never compares does not load its rules.
    int compareText(std::string_view a, std::string_view b, bool caseSensitive) override;
    // The UTF-8 form of the text.
    void appendCollationForm(std::string& out, std::string_view text) override;
    int compareCollationForms(std::string_view a, std::string_view b, bool caseSensitive) override;

private:
    // Opened at the first comparison.
    const TextCollator& collator();

    FileCalls& fileCalls_;
    std::unique_ptr<TextCollator> collator_;
    HeapInfo heap_;
    std::optional<std::chrono::steady_clock::time_point> heapReadAt_;
};

}  // namespace rezepta
