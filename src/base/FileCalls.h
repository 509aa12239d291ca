#pragma once

// The operating-system calls through which the binary files are read,
// written, flushed and put in place, and through which a save learns what
// the target and its directory are. The program uses the system's own;
// tests wrap them to make a chosen call fail or to lose what was not flushed.

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>

namespace rezepta {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // As read(2), write(2), fsync(2) and rename(2): -1 with errno on failure.
    virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* buffer, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    // fsync(2) of an open directory, which makes the renames in it durable.
    virtual int fsyncDirectory(int fd) = 0;
    // As stat(2), lstat(2), readlink(2) and statvfs(3): -1 with errno on
    // failure.
    virtual int stat(const char* path, struct stat* out) = 0;
    virtual int lstat(const char* path, struct stat* out) = 0;
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size) = 0;
    virtual int statvfs(const char* path, struct statvfs* out) = 0;
};

// The system's calls.
FileCalls& systemFileCalls();

// Forwards every call to `target`; a subclass changes the calls it overrides.
class FileCallsWrapper : public FileCalls {
public:
    explicit FileCallsWrapper(FileCalls& target) : target_(target) {}

    ssize_t read(int fd, void* buffer, std::size_t size) override {
        return target_.read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        return target_.write(fd, buffer, size);
    }
    int fsync(int fd) override { return target_.fsync(fd); }
    int rename(const char* from, const char* to) override { return target_.rename(from, to); }
    int fsyncDirectory(int fd) override { return target_.fsyncDirectory(fd); }
    int stat(const char* path, struct stat* out) override { return target_.stat(path, out); }
    int lstat(const char* path, struct stat* out) override { return target_.lstat(path, out); }
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
        return target_.readlink(path, buffer, size);
    }
    int statvfs(const char* path, struct statvfs* out) override {
        return target_.statvfs(path, out);
    }

private:
    FileCalls& target_;
};

}  // namespace rezepta
