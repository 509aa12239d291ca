#pragma once

// A private CUPS scheduler for printer tests. It runs from a temporary
// directory, listens on a socket there and touches no system configuration.
// Its one queue is raw and the default; a backend of its own copies every job
// into a capture directory, so a test reads back exactly the bytes the
// program sent to "the printer".
//
//     if (!CupsServer::available()) GTEST_SKIP() << CupsServer::kMissingReason;
//     CupsServer cups;
//     ASSERT_TRUE(cups.ready()) << cups.error();
//     ... print through openCupsPrinter() ...
//     EXPECT_EQ(cups.waitForJob(std::chrono::seconds(10)), "expected bytes");
//
// Tests that use it carry the ctest label "cups" (see rezepta_cups_test).

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "support/TestWorkspace.h"

namespace rezepta::test {

class CupsServer {
public:
    static constexpr const char* kSchedulerPath = "/usr/sbin/cupsd";
    static constexpr const char* kMissingReason = "needs the CUPS scheduler (cupsd, lpadmin)";
    static constexpr const char* kQueueName = "RezeptaTest";

    // Whether the scheduler and lpadmin are installed.
    static bool available();

    // Starts the scheduler, waits until its socket answers, creates the queue
    // and makes it the default. From here on the CUPS clients of this process
    // (libcups and the tools it starts) talk to this server. Check ready().
    // REQUIRES: made on a thread that outlives it (the scheduler ends with
    // the thread that started it).
    CupsServer();
    // Stops the scheduler, removes the directory and points the clients back
    // where they pointed before.
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool ready() const { return error_.empty(); }
    // Why start-up failed, with the end of the scheduler's error log.
    const std::string& error() const { return error_; }
    // The socket path clients are pointed at.
    const std::string& socketPath() const { return socket_; }

    // The bytes of the next job that reached the backend completely (jobs in
    // the order of their numbers, each returned once); empty when none came
    // within `timeout`.
    std::string waitForJob(std::chrono::milliseconds timeout);

    // Makes the queue refuse new jobs (cupsreject); true when it does.
    bool rejectJobs();
    // Deletes the queue, so that the server has no default destination; true
    // when it is gone.
    bool removeQueue();

private:
    void start();
    void fail(const std::string& what);
    std::optional<std::string> takeFinishedJob();

    TempDir dir_;
    std::string socket_;
    std::string captureDir_;
    pid_t scheduler_ = -1;
    std::string error_;
    std::set<int> taken_;
    std::optional<std::string> previousServer_;
};

// While it lives, the CUPS clients of this process are pointed at a socket
// where no server answers (the "printer not ready" case).
class NoCupsServer {
public:
    NoCupsServer();
    ~NoCupsServer();
    NoCupsServer(const NoCupsServer&) = delete;
    NoCupsServer& operator=(const NoCupsServer&) = delete;

private:
    TempDir dir_;
    std::optional<std::string> previousServer_;
};

}  // namespace rezepta::test
