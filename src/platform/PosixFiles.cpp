#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Charset.h"

namespace rezepta {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool reset() {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool clearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

class PosixReader final : public BinaryReader {
public:
    explicit PosixReader(int fd) : fd_(fd) {}

    bool read(std::span<std::byte> out) override {
        auto* data = reinterpret_cast<char*>(out.data());
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::read(fd_.get(), data, left);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    FileDescriptor fd_;
};

// The directory part of a UTF-8 path ("." when it has none).
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// `path` with the symbolic links of its last name followed to the file they
// lead to, which need not exist yet. nullopt for a loop of links.
std::optional<std::string> withoutLinks(std::string path) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : directoryOf(path) + "/" + target;
    }
    return std::nullopt;
}

// ".NAME.rezepta-tmp" beside the target "NAME".
std::string temporaryPathOf(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = target.substr(0, nameAt);
    temporary.append(".").append(target.substr(nameAt)).append(kTemporarySuffix);
    return temporary;
}

class AtomicWriter final : public BinaryWriter {
public:
    AtomicWriter(std::string target, std::string temporary, int fd)
        : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

    ~AtomicWriter() override {
        if (!committed_) {
            fd_.reset();
            ::unlink(temporary_.c_str());
        }
    }

    bool write(std::span<const std::byte> bytes) override {
        if (failed_) {
            return false;
        }
        failed_ = !writeAll(fd_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return !failed_;
    }

    // Gives the file being written these permission bits; false when the file
    // does not have exactly them afterwards.
    bool takeMode(mode_t mode) {
        struct stat st {};
        return ::fchmod(fd_.get(), mode) == 0 && ::fstat(fd_.get(), &st) == 0 &&
               (st.st_mode & 07777) == mode;
    }

    bool commit() override {
        if (failed_ || committed_) {
            return false;
        }
        if (::fsync(fd_.get()) != 0 || !fd_.reset() ||
            ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            failed_ = true;
            return false;
        }
        committed_ = true;
        const FileDescriptor dir(::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY));
        if (dir.valid()) {
            ::fsync(dir.get());
        }
        return true;
    }

private:
    std::string target_;
    std::string temporary_;
    FileDescriptor fd_;
    bool failed_ = false;
    bool committed_ = false;
};

class PosixTextFile final : public TextOutput {
public:
    explicit PosixTextFile(int fd) : fd_(fd) {}
    ~PosixTextFile() override { close(); }

    void write(std::string_view bytes) override {
        if (!failed_ && fd_.valid()) {
            failed_ = !writeAll(fd_.get(), bytes.data(), bytes.size());
        }
    }
    void endLine() override { write("\r\n"); }
    bool failed() const override { return failed_; }
    bool close() override {
        if (fd_.valid() && !fd_.reset()) {
            failed_ = true;
        }
        return !failed_;
    }

private:
    FileDescriptor fd_;
    bool failed_ = false;
};

}  // namespace

std::string fileSystemPath(std::string_view ansiPath) {
    return ansiToUtf8(ansiPath);
}

std::unique_ptr<BinaryReader> openPosixReader(const std::string& path) {
    // O_NONBLOCK so that a FIFO of that name cannot hang the open; it is
    // refused below like anything else that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !clearNonBlocking(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixReader>(fd);
}

std::unique_ptr<BinaryWriter> createPosixWriter(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        return nullptr;
    }
    const std::optional<std::string> resolved = withoutLinks(path);
    if (!resolved) {
        return nullptr;
    }
    const std::string& target = *resolved;
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    std::string temporary = temporaryPathOf(target);
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    auto writer = std::make_unique<AtomicWriter>(target, std::move(temporary), fd);
    // A new file gets the mode that the umask leaves; a replaced one keeps
    // its own, or the save fails rather than change who may read the file.
    if (replacing && !writer->takeMode(st.st_mode & 07777)) {
        return nullptr;
    }
    return writer;
}

std::unique_ptr<TextOutput> createPosixTextFile(const std::string& path) {
    // O_NONBLOCK so that a FIFO nobody reads fails to open instead of hanging.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        return nullptr;
    }
    if (!clearNonBlocking(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixTextFile>(fd);
}

std::optional<std::uint64_t> posixFreeSpace(const std::string& path) {
    std::string p = path;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        p = directoryOf(p);
    }
    struct statvfs vfs {};
    if (::statvfs(p.c_str(), &vfs) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace rezepta
