#pragma once

// A program started with posix_spawn, without a shell: the arguments are
// passed as they are. The object owns the process: it ends and reaps it when
// it goes away, unless it has already been waited for.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rezepta::e2e {

// The absolute path of `name` found through PATH, or nullopt.
std::optional<std::string> findInPath(const std::string& name);

// This process's environment with the variables in `set` replaced or added
// and those named in `unset` removed.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& set,
    const std::vector<std::string>& unset = {});

struct SpawnOptions {
    std::vector<std::string> environment;
    // Standard output and standard error go to this file (appended); empty
    // keeps those of this process.
    std::string outputFile;
    // Descriptors of this process that the child receives under the paired
    // numbers (the child's own number second).
    std::vector<std::pair<int, int>> passDescriptors;
};

class ChildProcess {
public:
    // Starts `program` (an absolute path) with `args` (without argv[0]).
    // Nullopt, with `error` set, when it could not be started.
    static std::optional<ChildProcess> spawn(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const SpawnOptions& options, std::string* error);

    ChildProcess(ChildProcess&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { kill(); }

    pid_t pid() const { return pid_; }

    // Waits at most `timeout` for the process to end. Its wait status
    // (as waitpid gives it) once it has ended, also on later calls; nullopt
    // while it still runs.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);

    // Sends SIGTERM, waits up to `grace`, then SIGKILL; reaps the process.
    void terminate(std::chrono::milliseconds grace);

    // Ends the process at once with SIGKILL and reaps it.
    void kill();

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}

    pid_t pid_;
    std::optional<int> status_;
};

struct ToolResult {
    int exitCode = -1;  // -1 when the tool did not exit normally
    std::string output;
};

// Runs a short-lived tool and collects its standard output. Nullopt when it
// could not be started or did not end within `timeout` (it is then killed).
std::optional<ToolResult> runTool(const std::string& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& environment,
                                  std::chrono::milliseconds timeout);

// A readable description of a wait status, for failure messages.
std::string describeStatus(int status);

}  // namespace rezepta::e2e
