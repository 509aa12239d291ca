/*
 * Answers questions about memory, files, directories, processes and text order with POSIX calls,
 * /proc and a collator. Paths come in two forms: a string_view path is Windows-1252 and goes
 * through fileSystemPath before any system call, while a NativePath already holds the file
 * system's bytes and is used as it stands. Binary files and free space go through the functions of
 * PosixFiles with the shared fileCalls_; most other methods call the system directly. The memory
 * figure and the collator are made on first use and kept between calls.
 */
#include "platform/PosixPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Charset.h"
#include "platform/MemInfo.h"
#include "platform/PosixFiles.h"
#include "platform/TextCollator.h"

namespace rezepta {

// Only a reference is kept, so the FileCalls object must outlive this platform.
PosixPlatform::PosixPlatform(FileCalls& fileCalls) : fileCalls_(fileCalls) {}

// Defined here because the header only declares TextCollator, and unique_ptr needs the complete
// type to delete it.
PosixPlatform::~PosixPlatform() = default;

namespace {

// The kernel's figure of available memory in bytes (see availableMemoryOf);
// where /proc/meminfo cannot be read or gives no figure, the free and buffer
// memory that sysinfo reports.
std::uint64_t availableMemory() {
    std::ifstream in("/proc/meminfo");
    // Read to the end of the stream, because files under /proc report a size of 0 and cannot be
    // measured first.
    const std::string meminfo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const std::optional<std::uint64_t> bytes = availableMemoryOf(meminfo)) {
        return *bytes;
    }
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) {
        return 0;
    }
    // sysinfo counts in units of mem_unit bytes. Widening before the sum keeps the arithmetic in
    // 64 bits even where unsigned long has 32: (2,000,000 + 100,000) units of 4096 bytes give
    // 8,601,600,000, more than 32 bits hold.
    return (static_cast<std::uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
}

// $HOME, or the home directory of the user's account; empty when neither is
// known.
std::string nativeHomeDirectory() {
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        return env;
    }
    // getpwuid returns static storage that a later call may overwrite; the returned string is a
    // copy.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return {};
}

// A load asks before every record; the figure is read anew only when the
// last reading is older than this, so that 250 questions cost one reading.
constexpr std::chrono::milliseconds kHeapFigureLifetime{100};

}  // namespace

HeapInfo PosixPlatform::freeHeap() {
    const auto now = std::chrono::steady_clock::now();
    // The steady clock keeps a change of the system time from stretching or cutting the lifetime.
    // A figure read at 0 ms still answers at 100 ms and is replaced after that.
    if (!heapReadAt_ || now - *heapReadAt_ > kHeapFigureLifetime) {
        const std::uint64_t bytes = availableMemory();
        heap_ = {bytes, bytes};
        heapReadAt_ = now;
    }
    return heap_;
}

std::optional<std::uint64_t> PosixPlatform::freeSpace(std::string_view path) {
    return posixFreeSpace(fileSystemPath(path), fileCalls_);
}

NativePath PosixPlatform::programPath() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) {
        return {};
    }
    // readlink writes no terminating zero, so the returned count alone marks where the path ends.
    buffer.resize(static_cast<std::size_t>(n));
    return {buffer};
}

std::unique_ptr<BinaryReader> PosixPlatform::openRead(std::string_view path) {
    return openPosixReader(fileSystemPath(path), fileCalls_);
}

std::unique_ptr<BinaryWriter> PosixPlatform::createWrite(std::string_view path) {
    return createPosixWriter(fileSystemPath(path), fileCalls_);
}

std::optional<std::uint64_t> PosixPlatform::freeSpaceNative(const NativePath& path) {
    return posixFreeSpace(path.bytes, fileCalls_);
}

std::unique_ptr<BinaryReader> PosixPlatform::openReadNative(const NativePath& path) {
    return openPosixReader(path.bytes, fileCalls_);
}

std::unique_ptr<BinaryWriter> PosixPlatform::createWriteNative(const NativePath& path) {
    return createPosixWriter(path.bytes, fileCalls_);
}

// stat follows symbolic links, so a link whose target is gone does not exist here.
bool PosixPlatform::exists(const NativePath& path) {
    struct stat st {};
    return ::stat(path.bytes.c_str(), &st) == 0;
}

std::optional<FileStatus> PosixPlatform::fileStatus(const NativePath& path) {
    struct stat st {};
    if (::stat(path.bytes.c_str(), &st) != 0) {
        return std::nullopt;
    }
    FileStatus status;
    status.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                  : S_ISDIR(st.st_mode) ? FileKind::Directory
                                        : FileKind::Other;
    status.stamp = stampOf(st);
    return status;
}

// Making or removing an entry needs search permission on the directory as well as write
// permission, hence W_OK and X_OK together.
bool PosixPlatform::isWritableDirectory(const NativePath& directory) {
    struct stat st {};
    return ::stat(directory.bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(directory.bytes.c_str(), W_OK | X_OK) == 0;
}

bool PosixPlatform::makeDirectories(const NativePath& directory) {
    const std::string& path = directory.bytes;
    if (path.empty()) {
        return false;
    }
    // Makes each leading part in turn: "/a/b" gives "/a", then "/a/b". The search starts at 1 so
    // that the root slash does not yield an empty first part; at npos substr returns the whole
    // path, which is the last round.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        struct stat st {};
        // A failed mkdir is accepted when a directory already stands there, even one that another
        // process has just made. Existing directories keep their mode; parts made before a failure
        // stay.
        if (::mkdir(part.c_str(), 0700) != 0 &&
            (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    return true;
}

NativePath PosixPlatform::userConfigDirectory() {
    // A relative $XDG_CONFIG_HOME is invalid and ignored, as the base
    // directory rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return {xdg};
    }
    const std::string home = nativeHomeDirectory();
    // Without a known home the result is empty, since "/.config" would point into the root
    // directory.
    return home.empty() ? NativePath{} : NativePath{home + "/.config"};
}

NativePath PosixPlatform::userStateDirectory() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return {xdg};
    }
    const std::string home = nativeHomeDirectory();
    return home.empty() ? NativePath{} : NativePath{home + "/.local/state"};
}

std::optional<std::vector<std::string>> PosixPlatform::listFilesNative(
    const NativePath& directory) {
    DIR* dir = ::opendir(directory.bytes.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        // Looking up the name relative to the open directory saves building a path. Links are not
        // followed, so a link to a regular file is left out, as are "." and "..".
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            names.emplace_back(e->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

bool PosixPlatform::removeNative(const NativePath& path) {
    // A file that is already gone counts as removed, so a repeated call succeeds too.
    return ::unlink(path.bytes.c_str()) == 0 || errno == ENOENT;
}

bool PosixPlatform::removeDirectoryNative(const NativePath& directory) {
    return ::rmdir(directory.bytes.c_str()) == 0 || errno == ENOENT;
}

std::uint64_t PosixPlatform::processId() {
    return static_cast<std::uint64_t>(::getpid());
}

bool PosixPlatform::processRunning(std::uint64_t id) {
    const auto pid = static_cast<pid_t>(id);
    // The cast back rejects ids that do not fit pid_t: 4294967297 would become 1 in 32 bits and
    // ask about another process. Zero and negative values are refused because kill takes them for
    // process groups. EPERM means that the process exists but may not be signalled.
    return pid > 0 && static_cast<std::uint64_t>(pid) == id &&
           (::kill(pid, 0) == 0 || errno == EPERM);
}

std::unique_ptr<TextOutput> PosixPlatform::createTextFile(std::string_view path) {
    return createPosixTextFile(fileSystemPath(path));
}

std::string PosixPlatform::currentDirectory() {
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return "/";
    }
    // Cut at the first zero, or the rest of the PATH_MAX buffer would be converted along with the
    // path.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    std::string ansi;
    return utf8ToAnsi(buffer, ansi) ? ansi : std::string("/");
}

bool PosixPlatform::setCurrentDirectory(std::string_view path) {
    return ::chdir(fileSystemPath(path).c_str()) == 0;
}

std::string PosixPlatform::homeDirectory() {
    std::string ansi;
    return utf8ToAnsi(nativeHomeDirectory(), ansi) ? ansi : std::string("/");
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
        // A name that cannot be converted is left out, as the caller could not pass it back in a
        // Windows-1252 path.
        if (!utf8ToAnsi(name, entry.name)) {
            continue;
        }
        struct stat st {};
        // The slash is added only where it is missing: "/" and "etc" give "/etc".
        const std::string full = dirPath + (dirPath.ends_with('/') ? "" : "/") + name;
        // Unlike listFilesNative, this follows links: a link to a directory is listed as a
        // directory, and a dangling one is skipped.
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

std::optional<std::vector<NativePath>> PosixPlatform::directoryNamesNative(
    const NativePath& directory) {
    DIR* dir = ::opendir(directory.bytes.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<NativePath> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back({std::string(name)});
        }
    }
    ::closedir(dir);
    // readdir promises no order. Comparing bytes gives the same order in every locale, with "B"
    // before "a".
    std::sort(names.begin(), names.end(),
              [](const NativePath& a, const NativePath& b) { return a.bytes < b.bytes; });
    return names;
}

const TextCollator& PosixPlatform::collator() {
    if (!collator_) {
        collator_ = std::make_unique<TextCollator>();
    }
    return *collator_;
}

int PosixPlatform::compareText(std::string_view a, std::string_view b, bool caseSensitive) {
    return collator().compare(a, b, caseSensitive);
}

void PosixPlatform::appendCollationForm(std::string& out, std::string_view text) {
    appendAnsiToUtf8(out, text);
}

int PosixPlatform::compareCollationForms(std::string_view a, std::string_view b,
                                         bool caseSensitive) {
    // The forms are plain UTF-8 and not sort keys, so their order still has to come from the
    // collator.
    return collator().compareUtf8(a, b, caseSensitive);
}

}  // namespace rezepta
