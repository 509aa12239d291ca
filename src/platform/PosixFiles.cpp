#include "platform/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Charset.h"

namespace rezepta {

namespace {

class SystemFileCalls final : public FileCalls {
public:
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        return ::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        return ::write(fd, buffer, size);
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int fsyncDirectory(int fd) override { return ::fsync(fd); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int stat(const char* path, struct stat* out) override { return ::stat(path, out); }
    int lstat(const char* path, struct stat* out) override { return ::lstat(path, out); }
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
        return ::readlink(path, buffer, size);
    }
    int statvfs(const char* path, struct statvfs* out) override { return ::statvfs(path, out); }
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The descriptor, which this no longer closes.
    int release() { return std::exchange(fd_, -1); }
    bool reset() {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(FileCalls& calls, int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = calls.write(fd, data, size);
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
    PosixReader(FileCalls& calls, int fd, FileStamp stamp)
        : calls_(calls), fd_(fd), stamp_(stamp) {}

    bool read(std::span<std::byte> out) override {
        auto* data = reinterpret_cast<char*>(out.data());
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = calls_.read(fd_.get(), data, left);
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

    std::optional<FileStamp> stamp() const override { return stamp_; }

private:
    FileCalls& calls_;
    FileDescriptor fd_;
    FileStamp stamp_;
};

// The directory part of a UTF-8 path ("." when it has none).
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The last name of a UTF-8 path.
std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME" + suffix beside the target "NAME".
std::string hiddenPathBeside(const std::string& target, std::string_view suffix) {
    const std::string name = nameOf(target);
    return target.substr(0, target.size() - name.size()) + "." + name + std::string(suffix);
}

// Makes the renames in the directory of `path` durable.
void syncDirectoryOf(FileCalls& calls, const std::string& path) {
    const FileDescriptor dir(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.valid()) {
        calls.fsyncDirectory(dir.get());
    }
}

}  // namespace

FileStamp stampOf(const struct stat& st) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec};
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's protected_symlinks rule, kept whatever the system is set to:
// in a sticky directory that everyone may write, a link is followed only when
// it belongs to this user or to the directory's owner. Another user's link
// there could otherwise make a save replace a file of theirs.
bool mayFollow(FileCalls& calls, const std::string& link, const struct stat& linkStat) {
    struct stat dir {};
    if (calls.stat(directoryOf(link).c_str(), &dir) != 0) {
        return false;
    }
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == dir.st_uid;
}

// A name with its links followed, and what was found there.
struct ResolvedPath {
    std::string path;
    bool exists = false;
    struct stat st {};  // of the file at `path` when it exists, which is no link
};

// `path` with the symbolic links of its last name followed to the file they
// lead to, which need not exist yet. nullopt for a loop of links, a link that
// may not be followed, and whenever a name cannot be examined: only a name
// that does not exist ends the chain.
std::optional<ResolvedPath> withoutLinks(FileCalls& calls, std::string path) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (calls.lstat(path.c_str(), &st) != 0) {
            return errno == ENOENT ? std::optional(ResolvedPath{std::move(path), false, {}})
                                   : std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            return ResolvedPath{std::move(path), true, st};
        }
        if (!mayFollow(calls, path, st)) {
            return std::nullopt;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = calls.readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : directoryOf(path) + "/" + target;
    }
    return std::nullopt;
}

// How long a save waits for another save of the same file to finish.
constexpr std::chrono::seconds kTargetLockWait{5};

// Takes an exclusive lock on an open file, waiting at most kTargetLockWait.
bool lockWithin(int fd) {
    const auto until = std::chrono::steady_clock::now() + kTargetLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The existing file a save replaces, locked against other saves of it.
struct LockedTarget {
    bool exists = false;
    struct stat st {};
    FileDescriptor lock;  // not valid when the file exists but cannot be opened
};

// Locks the file at `target.path` and reads what it is, under the lock. A
// save that finished while this one waited has put another file under the
// name: then that one is locked. The first attempt starts from what was found
// at the name as its links were followed. nullopt when the target cannot be
// examined, is no regular file, or stays locked by another save.
std::optional<LockedTarget> lockTarget(FileCalls& calls, const ResolvedPath& resolved) {
    const std::string& target = resolved.path;
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LockedTarget locked;
        if (attempt == 0) {
            if (!resolved.exists) {
                return locked;
            }
            locked.st = resolved.st;
        } else if (calls.stat(target.c_str(), &locked.st) != 0) {
            if (errno == ENOENT) {
                return locked;
            }
            return std::nullopt;
        }
        locked.exists = true;
        if (!S_ISREG(locked.st.st_mode)) {
            return std::nullopt;
        }
        FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        if (!fd.valid()) {
            if (errno == ENOENT) {
                continue;
            }
            // A file that may be written but not read cannot be locked; it is
            // replaced without the lock.
            return errno == EACCES ? std::optional(std::move(locked)) : std::nullopt;
        }
        if (!lockWithin(fd.get())) {
            return std::nullopt;
        }
        struct stat held {};
        if (::fstat(fd.get(), &held) != 0) {
            return std::nullopt;
        }
        if (calls.stat(target.c_str(), &locked.st) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            return std::nullopt;
        }
        if (sameFile(held, locked.st)) {
            locked.lock = std::move(fd);
            return locked;
        }
    }
    return std::nullopt;
}

// ".NAME.TOKEN.rezepta-tmp" beside the target "NAME", TOKEN 16 hex digits.
std::string temporaryPathOf(const std::string& target, std::uint64_t token) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string hex(16, '0');
    for (char& digit : hex) {
        digit = kHex[token >> 60];
        token <<= 4;
    }
    const std::string name = nameOf(target);
    return target.substr(0, target.size() - name.size()) + "." + name + "." + hex +
           std::string(kTemporarySuffix);
}

// The names of the targets whose temporary `entry` may be: ".NAME." + a
// token without "." + kTemporarySuffix, or ".NAME" + kTemporarySuffix as
// earlier versions named it. Without the dot and the suffix, an entry
// ".a.b.rezepta-tmp" is a temporary of "a.b" or of "a".
std::vector<std::string_view> targetsOfTemporary(std::string_view entry) {
    if (entry.size() <= 1 + kTemporarySuffix.size() || entry[0] != '.' ||
        !entry.ends_with(kTemporarySuffix)) {
        return {};
    }
    const std::string_view inner = entry.substr(1, entry.size() - 1 - kTemporarySuffix.size());
    std::vector<std::string_view> names{inner};
    if (const std::size_t dot = inner.rfind('.');
        dot != std::string_view::npos && dot + 1 < inner.size()) {
        names.push_back(inner.substr(0, dot));
    }
    return names;
}

// What the writers of one directory that live at the same time share, so
// that writing many files side by side (the converter's split files) takes
// time in proportion to the files, not to the files times the entries of
// the directory: one listing of it, made when the first of them started,
// which found the temporaries there by the name of the target whose save
// wrote them; and one flush of its names for all their revertible commits,
// when the last of them is gone. A save that starts when no other writer of
// this program lives in the directory lists it anew, so a leftover that
// appears while a batch lives goes with a later save of its target.
class DirectoryBatch {
public:
    explicit DirectoryBatch(std::string dirPath) : path_(std::move(dirPath)) {
        DIR* dir = ::opendir(path_.c_str());
        if (dir == nullptr) {
            return;
        }
        while (const dirent* e = ::readdir(dir)) {
            for (const std::string_view name : targetsOfTemporary(e->d_name)) {
                byTarget_[std::string(name)].emplace_back(e->d_name);
            }
        }
        ::closedir(dir);
    }
    DirectoryBatch(const DirectoryBatch&) = delete;
    DirectoryBatch& operator=(const DirectoryBatch&) = delete;
    ~DirectoryBatch() {
        if (unsynced_ != nullptr) {
            syncDirectoryOf(*unsynced_, path_ + "/");
        }
    }

    // A rename in the directory, through `calls`, to make durable when the
    // batch ends.
    void syncAtEnd(FileCalls& calls) {
        const std::lock_guard lock(mutex_);
        unsynced_ = &calls;
    }

    // The entries listed as temporaries of `targetName`; each is handed out
    // once.
    std::vector<std::string> take(const std::string& targetName) {
        const std::lock_guard lock(mutex_);
        const auto found = byTarget_.find(targetName);
        if (found == byTarget_.end()) {
            return {};
        }
        std::vector<std::string> entries = std::move(found->second);
        byTarget_.erase(found);
        return entries;
    }

private:
    const std::string path_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<std::string>> byTarget_;
    FileCalls* unsynced_ = nullptr;  // the calls of the last rename not yet made durable
};

// The batch of the directory `dirPath` that the writers living in it share;
// a new one when none of them lives.
std::shared_ptr<DirectoryBatch> batchOf(const std::string& dirPath) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<DirectoryBatch>> batches;
    const std::lock_guard lock(mutex);
    std::erase_if(batches, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<DirectoryBatch>& slot = batches[dirPath];
    if (std::shared_ptr<DirectoryBatch> live = slot.lock()) {
        return live;
    }
    auto made = std::make_shared<DirectoryBatch>(dirPath);
    slot = made;
    return made;
}

// Removes what killed saves of `target` left behind, as `batch` listed it.
// A live save holds the lock on its temporary, so a temporary that can be
// locked is a leftover.
void removeLeftovers(const std::string& target, DirectoryBatch& batch) {
    const std::string dirPath = directoryOf(target);
    for (const std::string& entry : batch.take(nameOf(target))) {
        const std::string path = dirPath + "/" + entry;
        const FileDescriptor fd(
            ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        struct stat held {};
        struct stat now {};
        if (fd.valid() && ::fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &now) == 0 &&
            sameFile(held, now)) {
            ::unlink(path.c_str());
        }
    }
}

// A temporary file of this save alone beside `target`, created new and
// locked: no other save writes into it, and no clean-up removes it.
struct Temporary {
    std::string path;
    FileDescriptor fd;
    mode_t mode = 0;  // the permission bits it was created with
};

std::optional<Temporary> createTemporary(const std::string& target) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::uint64_t token = 0;
        if (::getrandom(&token, sizeof token, 0) != static_cast<ssize_t>(sizeof token)) {
            return std::nullopt;
        }
        Temporary temporary{temporaryPathOf(target, token), FileDescriptor(), 0};
        temporary.fd = FileDescriptor(
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!temporary.fd.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        struct stat held {};
        struct stat now {};
        if (::flock(temporary.fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(temporary.fd.get(), &held) == 0 && ::lstat(temporary.path.c_str(), &now) == 0 &&
            sameFile(held, now)) {
            temporary.mode = held.st_mode & 07777;
            return temporary;
        }
        // The clean-up of another save took the new file for a leftover
        // before it was locked; it removes it.
    }
    return std::nullopt;
}

// Closes descriptors on a thread of its own. Closing the last descriptor of
// a file that has lost its name frees the file's blocks, which on a file
// system that discards them takes longer than the rest of a small save; the
// save need not wait for it. The thread lives as long as the process: at its
// end the kernel closes what is left.
class BackgroundCloser {
public:
    static void close(FileDescriptor fd) {
        static BackgroundCloser* const closer = new BackgroundCloser;
        closer->hand(fd.release());
    }

private:
    BackgroundCloser() {
        std::thread([this] { run(); }).detach();
    }

    void hand(int fd) {
        {
            const std::lock_guard lock(mutex_);
            pending_.push_back(fd);
        }
        wake_.notify_one();
    }

    [[noreturn]] void run() {
        std::vector<int> closing;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !pending_.empty(); });
                closing.swap(pending_);
            }
            for (const int fd : closing) {
                ::close(fd);
            }
            closing.clear();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<int> pending_;
};

class AtomicWriter final : public BinaryWriter {
public:
    AtomicWriter(FileCalls& calls, std::string target, LockedTarget replaced, Temporary temporary,
                 std::shared_ptr<DirectoryBatch> batch)
        : calls_(calls),
          batch_(std::move(batch)),
          target_(std::move(target)),
          replaced_(replaced.exists ? std::optional(stampOf(replaced.st)) : std::nullopt),
          targetLock_(std::move(replaced.lock)),
          temporary_(std::move(temporary.path)),
          fd_(std::move(temporary.fd)),
          // The lock belongs to the open file, which this second descriptor
          // keeps open after fd_ is closed and until the rename is done.
          temporaryLock_(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0)) {}

    ~AtomicWriter() override {
        if (!committed_) {
            ::unlink(temporary_.c_str());
        }
        if (!previous_.empty()) {
            ::unlink(previous_.c_str());
        }
    }

    bool valid() const { return temporaryLock_.valid(); }

    bool write(std::span<const std::byte> bytes) override {
        if (failed_) {
            return false;
        }
        failed_ =
            !writeAll(calls_, fd_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!failed_) {
            startWriteback(bytes.size());
        }
        return !failed_;
    }

    // Gives the file being written these permission bits; false when the file
    // does not have exactly them afterwards.
    bool takeMode(mode_t mode) {
        struct stat st {};
        return ::fchmod(fd_.get(), mode) == 0 && ::fstat(fd_.get(), &st) == 0 &&
               (st.st_mode & 07777) == mode;
    }

    bool commit() override { return putInPlace(false); }
    bool commitRevertibly() override { return putInPlace(true); }

    bool revert() override {
        if (!revertible_) {
            return false;
        }
        revertible_ = false;
        const bool reverted = previous_.empty()
                                  ? ::unlink(target_.c_str()) == 0
                                  : calls_.rename(previous_.c_str(), target_.c_str()) == 0;
        if (reverted) {
            previous_.clear();
        }
        syncDirectoryOf(calls_, target_);
        return reverted;
    }

    std::optional<FileStamp> replaced() const override { return replaced_; }
    std::optional<FileStamp> written() const override { return written_; }
    void startFlush() override {
        if (!failed_ && fd_.valid() && bytesWritten_ > writebackFrom_) {
            handToDisk();
        }
    }

private:
    // A large file goes to the disk while the rest of it is being made: each
    // full step of written bytes is handed to the disk at once, without
    // waiting, so that the flush at the commit waits only for the last step
    // instead of the whole file. Only a hint; the flush is what counts.
    void startWriteback(std::size_t size) {
        constexpr off_t kWritebackStep = off_t{4} << 20;
        bytesWritten_ += static_cast<off_t>(size);
        if (bytesWritten_ - writebackFrom_ >= kWritebackStep) {
            handToDisk();
        }
    }

    // Starts writing the bytes not yet handed to the disk, without waiting.
    void handToDisk() {
        ::sync_file_range(fd_.get(), writebackFrom_, bytesWritten_ - writebackFrom_,
                          SYNC_FILE_RANGE_WRITE);
        writebackFrom_ = bytesWritten_;
    }

    // `keepPrevious`: the file being replaced keeps a second name, previous_,
    // until revert() or the writer's end.
    bool putInPlace(bool keepPrevious) {
        if (failed_ || committed_) {
            return false;
        }
        // Without the flush a crash soon after the rename could leave the
        // target empty: the rename may reach the disk before the data does.
        struct stat st {};
        if (calls_.fsync(fd_.get()) != 0 || ::fstat(fd_.get(), &st) != 0 || !fd_.reset()) {
            failed_ = true;
            return false;
        }
        struct stat old {};
        if (keepPrevious && ::lstat(target_.c_str(), &old) == 0) {
            std::string previous = hiddenPathBeside(target_, kPreviousSuffix);
            ::unlink(previous.c_str());
            if (::link(target_.c_str(), previous.c_str()) != 0) {
                failed_ = true;
                return false;
            }
            previous_ = std::move(previous);
        }
        if (calls_.rename(temporary_.c_str(), target_.c_str()) != 0) {
            if (!previous_.empty()) {
                ::unlink(previous_.c_str());
                previous_.clear();
            }
            failed_ = true;
            return false;
        }
        committed_ = true;
        revertible_ = keepPrevious;
        written_ = stampOf(st);
        // A revertible commit is one of several side by side: the directory
        // is flushed once for all of them, when the last writer is gone.
        if (keepPrevious) {
            batch_->syncAtEnd(calls_);
        } else {
            syncDirectoryOf(calls_, target_);
            // The replaced file has no name left, and its lock guards nothing
            // now that the new file stands in its place.
            if (targetLock_.valid()) {
                BackgroundCloser::close(std::move(targetLock_));
            }
        }
        return true;
    }

    FileCalls& calls_;
    // Shared with the other writers of the directory while this one lives.
    std::shared_ptr<DirectoryBatch> batch_;
    std::string target_;
    std::optional<FileStamp> replaced_;
    std::optional<FileStamp> written_;
    FileDescriptor targetLock_;
    std::string temporary_;
    FileDescriptor fd_;
    FileDescriptor temporaryLock_;
    std::string previous_;  // the replaced file's second name, while kept
    off_t bytesWritten_ = 0;
    off_t writebackFrom_ = 0;  // where the bytes not yet handed to the disk start
    bool failed_ = false;
    bool committed_ = false;
    bool revertible_ = false;
};

// Gathers the lines in a buffer and writes it in blocks, so that a print run
// makes one system call per block instead of one per line.
class PosixTextFile final : public TextOutput {
public:
    explicit PosixTextFile(int fd) : fd_(fd), buffer_(new char[kBlockSize]) {}
    ~PosixTextFile() override { close(); }

    void write(std::string_view bytes) override {
        if (failed_ || !fd_.valid()) {
            return;
        }
        if (bytes.size() < kBlockSize - used_) {
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        writeFillingBlocks(bytes);
    }
    bool flush() override {
        if (!failed_ && fd_.valid() && used_ > 0) {
            failed_ = !writeAll(systemFileCalls(), fd_.get(), buffer_.get(), used_);
        }
        used_ = 0;
        return !failed_;
    }
    bool failed() const override { return failed_; }
    bool close() override {
        flush();
        if (fd_.valid() && !fd_.reset()) {
            failed_ = true;
        }
        return !failed_;
    }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Bytes that fill the buffer: each full block is written at once.
    [[gnu::noinline]] void writeFillingBlocks(std::string_view bytes) {
        while (bytes.size() >= kBlockSize - used_) {
            const std::size_t part = kBlockSize - used_;
            std::memcpy(buffer_.get() + used_, bytes.data(), part);
            used_ = kBlockSize;
            bytes.remove_prefix(part);
            if (!flush()) {
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }

    FileDescriptor fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace

std::string fileSystemPath(std::string_view ansiPath) {
    return ansiToUtf8(ansiPath);
}

FileCalls& systemFileCalls() {
    static SystemFileCalls calls;
    return calls;
}

std::unique_ptr<BinaryReader> openPosixReader(const std::string& path, FileCalls& calls) {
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
    return std::make_unique<PosixReader>(calls, fd, stampOf(st));
}

std::unique_ptr<BinaryWriter> createPosixWriter(const std::string& path, FileCalls& calls) {
    if (path.empty() || path.back() == '/') {
        return nullptr;
    }
    const std::optional<ResolvedPath> resolved = withoutLinks(calls, path);
    if (!resolved) {
        return nullptr;
    }
    const std::string& target = resolved->path;
    std::optional<LockedTarget> replaced = lockTarget(calls, *resolved);
    if (!replaced) {
        return nullptr;
    }
    std::shared_ptr<DirectoryBatch> batch = batchOf(directoryOf(target));
    removeLeftovers(target, *batch);
    std::optional<Temporary> temporary = createTemporary(target);
    if (!temporary) {
        return nullptr;
    }
    const mode_t mode = replaced->st.st_mode & 07777;
    const bool changeMode = replaced->exists && temporary->mode != mode;
    auto writer = std::make_unique<AtomicWriter>(calls, target, std::move(*replaced),
                                                 std::move(*temporary), std::move(batch));
    // A new file gets the mode that the umask leaves; a replaced one keeps
    // its own, or the save fails rather than change who may read the file.
    if (!writer->valid() || (changeMode && !writer->takeMode(mode))) {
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

std::optional<std::uint64_t> posixFreeSpace(const std::string& path, FileCalls& calls) {
    // Where a save would write: beside the file that a link leads to.
    const std::optional<ResolvedPath> resolved = withoutLinks(calls, path);
    if (!resolved) {
        return std::nullopt;
    }
    const bool directory = resolved->exists && S_ISDIR(resolved->st.st_mode);
    const std::string p = directory ? resolved->path : directoryOf(resolved->path);
    struct statvfs vfs {};
    if (calls.statvfs(p.c_str(), &vfs) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace rezepta
