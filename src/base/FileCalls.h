#pragma once

// The operating-system calls through which the binary files are read,
// written, flushed and put in place. The program uses the system's own;
// tests wrap them to make a chosen call fail or to lose what was not flushed.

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

private:
    FileCalls& target_;
};

}  // namespace rezepta
