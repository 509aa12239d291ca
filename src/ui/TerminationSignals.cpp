/*
 * Turns a termination signal into an ordinary event and afterwards lets it take its default
 * effect. The constructor opens the pipe, watches its read end and then installs the handlers;
 * noteSignal writes, arrived reads. The handler can reach no object, so the pipe is shared through
 * a file-wide variable.
 */
#include "ui/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace rezepta {

namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGHUP};

// The pipe from the handler to the event loop: [0] is read, [1] written.
int signalPipe[2] = {-1, -1};

// The handler may interrupt code that is about to look at errno, so the value is put back after
// the write.
extern "C" void noteSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void setAction(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> ending) : ending_(std::move(ending)) {
    // Without a pipe no handler is installed and the signals keep the action they had.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { arrived(); });
    for (const int number : kSignals) {
        setAction(number, noteSignal);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) {
        return;
    }
    // The handlers go first, so that none can write to a closed descriptor.
    for (const int number : kSignals) {
        setAction(number, SIG_DFL);
    }
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::arrived() {
    unsigned char byte = 0;
    if (::read(signalPipe[0], &byte, 1) != 1) {
        return;
    }
    ending_();
    // With the default action restored, raising the signal again ends the process instead of
    // re-entering noteSignal.
    setAction(byte, SIG_DFL);
    ::raise(byte);
}

}  // namespace rezepta
