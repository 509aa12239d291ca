#pragma once

// File-call doubles that change one behaviour of the system's calls and pass
// everything else through.

#include <array>
#include <map>
#include <string>

#include "base/FileCalls.h"

namespace rezepta::test {

enum class FileCall { Read, Write, Flush, Rename, Stat, Lstat, Readlink, Statvfs };

inline constexpr std::array<FileCall, 8> kFileCalls{
    FileCall::Read, FileCall::Write, FileCall::Flush,    FileCall::Rename,
    FileCall::Stat, FileCall::Lstat, FileCall::Readlink, FileCall::Statvfs};

// Whether `call` only asks what a name is (stat, lstat, readlink, statvfs).
bool examines(FileCall call);

const char* nameOf(FileCall call);

// Counts the calls of every kind; the n-th call of one kind (counting from
// 1) fails with EIO, all others go through. n = 0 fails nothing.
class FailingFileCalls final : public FileCallsWrapper {
public:
    FailingFileCalls(FileCall kind, int n, FileCalls& target = systemFileCalls())
        : FileCallsWrapper(target), kind_(kind), n_(n) {}

    int count(FileCall kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    bool fired() const { return n_ > 0 && count(kind_) >= n_; }

    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* buffer, std::size_t size) override;
    int fsync(int fd) override;
    int rename(const char* from, const char* to) override;
    int stat(const char* path, struct stat* out) override;
    int lstat(const char* path, struct stat* out) override;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
    int statvfs(const char* path, struct statvfs* out) override;

private:
    // Counts the call; true when it is the one to fail.
    bool fails(FileCall kind);

    FileCall kind_;
    int n_;
    std::array<int, kFileCalls.size()> counts_{};
};

// A crash right after each rename: the renamed file keeps only what had
// been flushed to it; data written after its last fsync, or without one, is
// lost, as a file system may put a rename on the disk before the data.
class UnflushedDataLost final : public FileCallsWrapper {
public:
    explicit UnflushedDataLost(FileCalls& target = systemFileCalls()) : FileCallsWrapper(target) {}

    int fsync(int fd) override;
    int rename(const char* from, const char* to) override;

private:
    std::map<std::string, long long> flushedSize_;  // by path
};

}  // namespace rezepta::test
