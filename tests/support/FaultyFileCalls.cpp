/*
 * Two wrappers disturb file calls on their way to the wrapped target. One counts calls per kind
 * and turns a chosen one into an I/O error before it reaches the target. The other notes a file's
 * size at a successful fsync and cuts the file back to that size at rename.
 */
#include "support/FaultyFileCalls.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace rezepta::test {

const char* nameOf(FileCall call) {
    constexpr std::array<const char*, kFileCalls.size()> kNames{
        "read", "write", "flush", "rename", "stat", "lstat", "readlink", "statvfs"};
    return kNames[static_cast<std::size_t>(call)];
}

// Relies on the enumerator order: Stat, Lstat, Readlink and Statvfs come last, so the position of
// a new kind decides its answer.
bool examines(FileCall call) {
    return call >= FileCall::Stat;
}

bool FailingFileCalls::fails(FileCall kind) {
    // Counted before the comparison, so the first call is 1 and n = 0 never matches; the failing
    // call is counted too.
    const int n = ++counts_[static_cast<std::size_t>(kind)];
    if (kind == kind_ && n == n_) {
        errno = EIO;
        return true;
    }
    return false;
}

ssize_t FailingFileCalls::read(int fd, void* buffer, std::size_t size) {
    return fails(FileCall::Read) ? -1 : FileCallsWrapper::read(fd, buffer, size);
}

ssize_t FailingFileCalls::write(int fd, const void* buffer, std::size_t size) {
    return fails(FileCall::Write) ? -1 : FileCallsWrapper::write(fd, buffer, size);
}

int FailingFileCalls::fsync(int fd) {
    return fails(FileCall::Flush) ? -1 : FileCallsWrapper::fsync(fd);
}

int FailingFileCalls::rename(const char* from, const char* to) {
    return fails(FileCall::Rename) ? -1 : FileCallsWrapper::rename(from, to);
}

int FailingFileCalls::stat(const char* path, struct stat* out) {
    return fails(FileCall::Stat) ? -1 : FileCallsWrapper::stat(path, out);
}

int FailingFileCalls::lstat(const char* path, struct stat* out) {
    return fails(FileCall::Lstat) ? -1 : FileCallsWrapper::lstat(path, out);
}

ssize_t FailingFileCalls::readlink(const char* path, char* buffer, std::size_t size) {
    return fails(FileCall::Readlink) ? -1 : FileCallsWrapper::readlink(path, buffer, size);
}

int FailingFileCalls::statvfs(const char* path, struct statvfs* out) {
    return fails(FileCall::Statvfs) ? -1 : FileCallsWrapper::statvfs(path, out);
}

int UnflushedDataLost::fsync(int fd) {
    const int result = FileCallsWrapper::fsync(fd);
    struct stat st {};
    if (result == 0 && ::fstat(fd, &st) == 0) {
        std::error_code error;
        // Linux gives the open file's resolved path here, which is why rename() canonicalises its
        // name before the lookup.
        const auto path =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
        if (!error) {
            flushedSize_[path.string()] = st.st_size;
        }
    }
    return result;
}

int UnflushedDataLost::rename(const char* from, const char* to) {
    std::error_code error;
    const auto flushed = flushedSize_.find(std::filesystem::weakly_canonical(from, error).string());
    // Cut before renaming, so the file arrives under its new name already shortened. With 100
    // bytes flushed and 40 written after, 100 remain; with no recorded fsync, 0.
    if (::truncate(from, flushed == flushedSize_.end() ? 0 : flushed->second) != 0) {
        return -1;
    }
    return FileCallsWrapper::rename(from, to);
}

}  // namespace rezepta::test
