/*
 * Each override passes its arguments on unchanged to the same method of one SystemServices object
 * and returns what that gives, so nothing is kept here but the reference. The template holds the
 * forwarding once for different interfaces, and the plain class at the end settles it for
 * SystemServices itself. A call the target makes on itself stays within the target, so a derived
 * class's override is met only by callers that go through the wrapper.
 */
#pragma once

// Operating-system services that hand every call to a target: a double
// derives from SystemServicesWrapper and overrides the one behaviour it
// changes. The target must outlive the wrapper.

#include <type_traits>

#include "base/SystemServices.h"

namespace rezepta {

// The forwarding itself, on top of SystemServices or of an interface that
// extends it (ComposedPlatform forwards its system half with it).
template <class Services>
class SystemForwarding : public Services {
    // SystemServices itself passes too, as is_base_of_v counts a class as its own base. An
    // unrelated Services stops here, beside the errors of overrides that find nothing to override.
    static_assert(std::is_base_of_v<SystemServices, Services>);

public:
    // The parameter is the base interface, not Services: what Services adds to it is not forwarded
    // and is left to the derived class.
    explicit SystemForwarding(SystemServices& target) : target_(target) {}

    HeapInfo freeHeap() override { return target_.freeHeap(); }
    std::optional<std::uint64_t> freeSpace(std::string_view path) override {
        return target_.freeSpace(path);
    }
    NativePath programPath() override { return target_.programPath(); }
    std::unique_ptr<BinaryReader> openRead(std::string_view path) override {
        return target_.openRead(path);
    }
    std::unique_ptr<BinaryWriter> createWrite(std::string_view path) override {
        return target_.createWrite(path);
    }
    std::optional<std::uint64_t> freeSpaceNative(const NativePath& path) override {
        return target_.freeSpaceNative(path);
    }
    // Goes to the target's native method, not through openRead above, so a double that changes how
    // files are opened has to override both.
    std::unique_ptr<BinaryReader> openReadNative(const NativePath& path) override {
        return target_.openReadNative(path);
    }
    std::unique_ptr<BinaryWriter> createWriteNative(const NativePath& path) override {
        return target_.createWriteNative(path);
    }
    bool exists(const NativePath& path) override { return target_.exists(path); }
    std::optional<FileStatus> fileStatus(const NativePath& path) override {
        return target_.fileStatus(path);
    }
    bool isWritableDirectory(const NativePath& directory) override {
        return target_.isWritableDirectory(directory);
    }
    bool makeDirectories(const NativePath& directory) override {
        return target_.makeDirectories(directory);
    }
    NativePath userConfigDirectory() override { return target_.userConfigDirectory(); }
    NativePath userStateDirectory() override { return target_.userStateDirectory(); }
    std::optional<std::vector<std::string>> listFilesNative(const NativePath& directory) override {
        return target_.listFilesNative(directory);
    }
    bool removeNative(const NativePath& path) override { return target_.removeNative(path); }
    bool removeDirectoryNative(const NativePath& directory) override {
        return target_.removeDirectoryNative(directory);
    }
    std::uint64_t processId() override { return target_.processId(); }
    bool processRunning(std::uint64_t id) override { return target_.processRunning(id); }
    std::unique_ptr<TextOutput> createTextFile(std::string_view path) override {
        return target_.createTextFile(path);
    }
    std::unique_ptr<TextOutput> openPrinter() override { return target_.openPrinter(); }
    std::string currentDirectory() override { return target_.currentDirectory(); }
    bool setCurrentDirectory(std::string_view path) override {
        return target_.setCurrentDirectory(path);
    }
    std::string homeDirectory() override { return target_.homeDirectory(); }
    std::optional<std::vector<DirectoryEntry>> listDirectory(std::string_view path) override {
        return target_.listDirectory(path);
    }
    std::optional<std::vector<NativePath>> directoryNamesNative(
        const NativePath& directory) override {
        return target_.directoryNamesNative(directory);
    }
    int compareText(std::string_view a, std::string_view b, bool caseSensitive) override {
        return target_.compareText(a, b, caseSensitive);
    }
    // `out` is passed on by reference, so the target appends straight to the caller's string.
    void appendCollationForm(std::string& out, std::string_view text) override {
        target_.appendCollationForm(out, text);
    }
    int compareCollationForms(std::string_view a, std::string_view b, bool caseSensitive) override {
        return target_.compareCollationForms(a, b, caseSensitive);
    }

private:
    // Not owned, and fixed at construction. As it is private, an override that still wants the
    // target's answer calls the forwarding method it replaces, such as
    // SystemServicesWrapper::freeSpace(path).
    SystemServices& target_;
};

class SystemServicesWrapper : public SystemForwarding<SystemServices> {
public:
    using SystemForwarding::SystemForwarding;
};

}  // namespace rezepta
