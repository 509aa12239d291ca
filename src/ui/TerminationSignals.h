#pragma once

// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) end the
// program, but only after `ending` has run on the user-interface thread. The
// handler itself only writes the signal's number into a pipe, which is all a
// signal handler may safely do; a QSocketNotifier hands it to the event loop.
// After `ending` the signal's own action ends the program, as it would have
// at once without this.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace rezepta {

class TerminationSignals final : public QObject {
public:
    // REQUIRES: at most one lives at a time.
    explicit TerminationSignals(std::function<void()> ending);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void arrived();

    std::function<void()> ending_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace rezepta
