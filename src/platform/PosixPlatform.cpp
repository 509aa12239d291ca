#include "platform/PosixPlatform.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Charset.h"
#include "platform/PosixFiles.h"
#include "platform/TextCollator.h"

namespace rezepta {

PosixPlatform::PosixPlatform() = default;

PosixPlatform::~PosixPlatform() = default;

namespace {

// The kernel's MemAvailable figure in bytes, or 0 when it has none.
std::uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes >> unit) {
        if (key == "MemAvailable:") {
            return kibibytes * 1024;
        }
    }
    return 0;
}

// A load asks before every record; the figure is read anew only when the
// last reading is older than this, so that 250 questions cost one reading.
constexpr std::chrono::milliseconds kHeapFigureLifetime{100};

}  // namespace

HeapInfo PosixPlatform::freeHeap() {
    const auto now = std::chrono::steady_clock::now();
    if (!heapReadAt_ || now - *heapReadAt_ > kHeapFigureLifetime) {
        const std::uint64_t bytes = availableMemory();
        heap_ = {bytes, bytes};
        heapReadAt_ = now;
    }
    return heap_;
}

std::optional<std::uint64_t> PosixPlatform::freeSpace(std::string_view path) {
    return posixFreeSpace(path);
}

std::string PosixPlatform::programPath() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(n));
    std::string ansi;
    return utf8ToAnsi(buffer, ansi) ? ansi : std::string();
}

std::unique_ptr<BinaryReader> PosixPlatform::openRead(std::string_view path) {
    return openPosixReader(path);
}

std::unique_ptr<BinaryWriter> PosixPlatform::createWrite(std::string_view path) {
    return createPosixWriter(path);
}

std::unique_ptr<TextOutput> PosixPlatform::createTextFile(std::string_view path) {
    return createPosixTextFile(path);
}

std::string PosixPlatform::currentDirectory() {
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return "/";
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    std::string ansi;
    return utf8ToAnsi(buffer, ansi) ? ansi : std::string("/");
}

bool PosixPlatform::setCurrentDirectory(std::string_view path) {
    return ::chdir(fileSystemPath(path).c_str()) == 0;
}

std::string PosixPlatform::homeDirectory() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) {
        home = pw->pw_dir;
    }
    std::string ansi;
    return utf8ToAnsi(home, ansi) ? ansi : std::string("/");
}

std::optional<std::vector<DirectoryEntry>> PosixPlatform::listDirectory(std::string_view path) {
    const std::string dirPath = fileSystemPath(path);
    DIR* dir = ::opendir(dirPath.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        DirectoryEntry entry;
        if (!utf8ToAnsi(name, entry.name)) {
            continue;
        }
        struct stat st {};
        const std::string full = dirPath + (dirPath.ends_with('/') ? "" : "/") + name;
        if (::stat(full.c_str(), &st) != 0) {
            continue;
        }
        entry.isDirectory = S_ISDIR(st.st_mode);
        if (!entry.isDirectory && !S_ISREG(st.st_mode)) {
            continue;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

int PosixPlatform::compareText(std::string_view a, std::string_view b, bool caseSensitive) {
    if (!collator_) {
        collator_ = std::make_unique<TextCollator>();
    }
    return collator_->compare(a, b, caseSensitive);
}

}  // namespace rezepta
