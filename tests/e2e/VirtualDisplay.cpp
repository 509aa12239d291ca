/*
 * Launches an Xvfb process and learns from it which display it took. The start function makes a
 * pipe, passes the write end to the server as a fixed descriptor, closes its own copy, then reads
 * the number back from the other end. The returned object owns the running server, and each failed
 * step gives nullopt instead.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>

namespace rezepta::e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kServerDescriptor = 3;
constexpr auto kStartTimeout = std::chrono::seconds(10);

// Owns one file descriptor, with a negative number meaning none. Copying is disabled because two
// owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            close(fd_);
        }
        // Keeps the destructor from closing a number that the process may have reused since.
        fd_ = -1;
    }

private:
    int fd_;
};

// The server writes its display number and a newline once it is ready.
std::optional<std::string> readDisplayNumber(int fd, ChildProcess& server) {
    const auto deadline = Clock::now() + kStartTimeout;
    std::string text;
    while (Clock::now() < deadline) {
        // A zero wait only asks whether the server has ended, so an early exit is reported at once
        // instead of after the full timeout.
        if (server.waitFor(std::chrono::milliseconds(0))) {
            return std::nullopt;
        }
        pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
        // The 50 ms limit brings the loop back to check the server and the deadline even if
        // nothing arrives. Errors from poll are retried too, until the deadline.
        if (poll(&entry, 1, 50) <= 0) {
            continue;
        }
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means end of file: no write end is open any more, so no number can follow.
        if (n <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            // The bytes '9', '3', newline give "93"; a newline alone is rejected.
            return text.empty() ? std::nullopt : std::optional(text);
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        text += c;
    }
    return std::nullopt;
}

}  // namespace

std::optional<VirtualDisplay> VirtualDisplay::start(const std::string& xvfb,
                                                    const std::string& logFile,
                                                    std::string* error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = "cannot create a pipe for Xvfb";
        return std::nullopt;
    }
    Descriptor readEnd(fds[0]);
    // dup2 onto the same number would keep close-on-exec set, so the write
    // end must not already be the number the server is told about.
    Descriptor writeEnd(fds[1] == kServerDescriptor ? fcntl(fds[1], F_DUPFD_CLOEXEC, 10) : fds[1]);
    // The wrapper then owns the duplicate, numbered 10 or higher, so the original 3 has to be
    // closed here.
    if (fds[1] == kServerDescriptor) {
        close(fds[1]);
    }

    const SpawnOptions options{.environment = environmentWith({}),
                               .outputFile = logFile,
                               .passDescriptors = {{writeEnd.get(), kServerDescriptor}}};
    std::optional<ChildProcess> server =
        ChildProcess::spawn(xvfb,
                            {"-displayfd", std::to_string(kServerDescriptor), "-nolisten", "tcp",
                             "-screen", "0", "1024x768x24", "-noreset"},
                            options, error);
    // Must precede the reading: while this process holds a write end, the pipe never reports end
    // of file.
    writeEnd.reset();
    if (!server) {
        return std::nullopt;
    }
    std::optional<std::string> number = readDisplayNumber(readEnd.get(), *server);
    if (!number) {
        *error = "Xvfb did not report a display within ten seconds (see " + logFile + ")";
        return std::nullopt;
    }
    return VirtualDisplay(std::move(*server), ":" + *number);
}

}  // namespace rezepta::e2e
