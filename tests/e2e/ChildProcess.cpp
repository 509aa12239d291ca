/*
 * Starts programs with posix_spawn and follows them until they are reaped. pid_ carries the state:
 * it is -1 once the process has been waited for or the object has been moved from, and waitFor,
 * terminate and kill then signal and wait for nothing. runTool builds on this for short tools: it
 * reads the child's output from a pipe until the end of the stream and then fetches the exit
 * status, all against one deadline.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace rezepta::e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kWaitStep = std::chrono::milliseconds(2);

// The pointers lead into the strings of texts, so texts must stay alive and unchanged until
// posix_spawn has returned. The closing null is how the end of argv and envp is found.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::optional<std::string> findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    // Without a further colon substr takes the whole rest, and the search ends after that entry.
    // Empty entries, as in /a::/b, are skipped instead of standing for the current directory.
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string directory(rest.substr(0, colon));
        if (!directory.empty()) {
            std::string candidate = directory + "/" + name;
            struct stat info {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(colon + 1);
    }
}

std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& set,
    const std::vector<std::string>& unset) {
    // An entry such as HOME=/root is compared by the part before the equals sign. Matching entries
    // are left out of the copy, so a variable in set appears with its new value only.
    auto replaced = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::ranges::any_of(set, [&](const auto& pair) { return pair.first == name; }) ||
               std::ranges::find(unset, name) != unset.end();
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!replaced(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : set) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

std::optional<ChildProcess> ChildProcess::spawn(const std::string& program,
                                                const std::vector<std::string>& args,
                                                const SpawnOptions& options, std::string* error) {
    FileActions actions;
    if (!options.outputFile.empty()) {
        // The actions run in the child in the order added: descriptor 1 is opened first, so that
        // copying it to 2 sends both streams to the same file.
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    }
    // dup2 leaves close-on-exec off on the copy, so a descriptor opened here with O_CLOEXEC still
    // reaches the child under its new number.
    for (const auto& [mine, theirs] : options.passDescriptors) {
        posix_spawn_file_actions_adddup2(actions.get(), mine, theirs);
    }

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = options.environment;
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);

    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.c_str(), actions.get(), nullptr,
                                   argvPointers.data(), envPointers.data());
    // The result is the error number itself; posix_spawn does not report through errno.
    if (result != 0) {
        if (error != nullptr) {
            *error = "cannot start " + program + ": " + std::strerror(result);
        }
        return std::nullopt;
    }
    return ChildProcess(pid);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The process held so far is killed before the other is taken over; other then gets -1, so
        // that its destructor leaves the process alone.
        kill();
        pid_ = std::exchange(other.pid_, -1);
        status_ = other.status_;
    }
    return *this;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    if (pid_ < 0) {
        return status_;
    }
    const auto deadline = Clock::now() + timeout;
    while (true) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. The deadline is looked at only after this, so a
        // timeout of 0 still asks once.
        const pid_t result = waitpid(pid_, &status, WNOHANG);
        if (result == pid_ || (result < 0 && errno != EINTR)) {
            // Once reaped, the number can go to a new process, so it must not be signalled or
            // waited for again.
            pid_ = -1;
            status_ = status;
            return status;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kWaitStep);
    }
}

void ChildProcess::terminate(std::chrono::milliseconds grace) {
    if (pid_ < 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    if (!waitFor(grace)) {
        kill();
    }
}

void ChildProcess::kill() {
    if (pid_ < 0) {
        return;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    status_ = status;
}

std::optional<ToolResult> runTool(const std::string& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& environment,
                                  std::chrono::milliseconds timeout) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const int readEnd = fds[0];
    const int writeEnd = fds[1];
    SpawnOptions options{
        .environment = environment, .outputFile = {}, .passDescriptors = {{writeEnd, 1}}};
    std::optional<ChildProcess> child = ChildProcess::spawn(program, args, options, nullptr);
    // This process's copy of the write end has to go: read reports the end of the stream only when
    // no process holds one any more.
    close(writeEnd);
    if (!child) {
        close(readEnd);
        return std::nullopt;
    }

    const auto deadline = Clock::now() + timeout;
    ToolResult result;
    char buffer[4096];
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The time left is cut to whole milliseconds, so less than one counts as expired.
        // Returning destroys child, which kills the tool if it still runs.
        if (left.count() <= 0) {
            close(readEnd);
            return std::nullopt;
        }
        pollfd entry{.fd = readEnd, .events = POLLIN, .revents = 0};
        const int ready = poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(readEnd);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The output has been read to its end before this wait, since a tool blocked on a full pipe
    // would never exit.
    const std::optional<int> status = child->waitFor(std::max(left, std::chrono::milliseconds(0)));
    if (!status) {
        return std::nullopt;
    }
    result.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return result;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("signal ") + strsignal(WTERMSIG(status));
    }
    return "wait status " + std::to_string(status);
}

}  // namespace rezepta::e2e
