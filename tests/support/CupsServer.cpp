/*
 * Runs a private CUPS scheduler inside a temporary directory and collects what is printed to it as
 * files. Construction redirects the CUPS clients to a socket there, writes the configuration,
 * starts the scheduler, waits for its socket and sets up a default queue whose backend drops each
 * job into a capture directory. Tests then poll that directory for finished jobs. A failed step is
 * recorded as error text rather than thrown, and destruction stops the scheduler and gives the
 * clients their former server back.
 */
#include "support/CupsServer.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace rezepta::test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kLpadminPath = "/usr/sbin/lpadmin";
constexpr const char* kCupsrejectPath = "/usr/sbin/cupsreject";
constexpr const char* kSystemServerBin = "/usr/lib/cups";
constexpr auto kStartTimeout = std::chrono::seconds(15);
constexpr auto kStopTimeout = std::chrono::seconds(5);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Called without arguments the backend names itself for device discovery;
// for a job it copies the file named by its 6th argument (or stdin) into the
// directory of its device URI "capture:DIR", under a temporary name first so
// that only complete jobs appear.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Rezepta test capture"'
  exit 0
fi
dir=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then
  cat -- "$6" > "$dir/job-$1.part" || exit 1
else
  cat > "$dir/job-$1.part" || exit 1
fi
mv -- "$dir/job-$1.part" "$dir/job-$1"
)";

// Everyone may do everything: the server is reachable only through a socket
// inside a directory of this test.
constexpr const char* kOpenPolicy = R"(<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

// Points the CUPS clients of this process, and the programs it starts, at
// `server`; returns the previous CUPS_SERVER setting.
std::optional<std::string> redirectClients(const std::string& server) {
    // Stays empty when the variable was not set, which restoreClients needs to tell "unset it"
    // from "set it to an empty value".
    std::optional<std::string> previous;
    if (const char* value = std::getenv("CUPS_SERVER"); value != nullptr) {
        previous = value;
    }
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    // The environment reaches the programs started later; this call reaches the CUPS library
    // already loaded in this process, which may have cached another server.
    cupsSetServer(server.c_str());
    return previous;
}

void restoreClients(const std::optional<std::string>& previous) {
    if (previous) {
        ::setenv("CUPS_SERVER", previous->c_str(), 1);
    } else {
        ::unsetenv("CUPS_SERVER");
    }
    // Forgets the cached choice, so the next client reads the setting anew.
    cupsSetServer(nullptr);
}

bool writeFile(const fs::path& path, const std::string& text, fs::perms perms) {
    {
        // The inner block closes the file before its mode is changed and before anyone runs or
        // reads it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may show up only at the flush.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    // Sets the mode exactly, whatever the umask made of it on creation.
    fs::permissions(path, perms, ec);
    return !ec;
}

// A file that cannot be opened yields an empty text, so this can be used on logs that were never
// written.
std::string tailOf(const fs::path& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return text.size() > maxBytes ? text.substr(text.size() - maxBytes) : text;
}

// Starts `argv` (argv[0] an absolute path) with stdin from /dev/null and
// stdout and stderr appended to `output`; -1 when it could not be started.
// The child gets SIGTERM when the thread that started it ends, so that a
// crashed test leaves no scheduler running.
pid_t spawn(const std::vector<std::string>& argv, const fs::path& output) {
    // Built before the fork because allocating memory in the child is not async-signal-safe. The
    // pointers refer to the strings in argv, which therefore must not change before the exec.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const std::string outputPath = output.string();
    // Read before the fork so that the child can compare it with getppid(). If the parent ended
    // before prctl took effect, no signal would ever come, and the comparison makes the child quit
    // instead.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        // This is the parent, with the child's id, or with -1 when fork failed. A failure in the
        // child, such as a program that cannot be executed, appears only later as exit status 127.
        return pid;
    }
    // In the child only async-signal-safe calls until exec.
    const int in = ::open("/dev/null", O_RDONLY);
    // Append mode lets the scheduler and the tools run beside it write to one log without
    // overwriting each other.
    const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(out, STDERR_FILENO) < 0 || ::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 ||
        ::getppid() != parent) {
        ::_exit(127);
    }
    ::execve(args[0], args.data(), environ);
    ::_exit(127);
}

// Runs `argv` to its end; true when it exited with status 0.
bool run(const std::vector<std::string>& argv, const fs::path& output) {
    const pid_t pid = spawn(argv, output);
    if (pid < 0) {
        return false;
    }
    int status = 0;
    // A signal may interrupt the wait without the child having ended, so only other errors give
    // up.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // A child killed by a signal counts as failed too, because it has no exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the terminating null as well, so the path must be shorter than sun_path; start()
    // checks that before the first call.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Close-on-exec keeps this probe out of any program started meanwhile.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A true result also reaps the child, so it comes only once per process. After that the id may
// belong to another process and must not be signalled or waited for again.
bool hasExited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

bool CupsServer::available() {
    return ::access(kSchedulerPath, X_OK) == 0 && ::access(kLpadminPath, X_OK) == 0;
}

// Both paths are derived from dir_, which must therefore be constructed before them. The object
// exists even if start() fails; error_ then holds the reason.
CupsServer::CupsServer()
    : socket_((dir_.path() / "run" / "cups.sock").string()),
      captureDir_((dir_.path() / "capture").string()) {
    previousServer_ = redirectClients(socket_);
    start();
}

CupsServer::~CupsServer() {
    // The test is essential: kill with -1 would signal every process this user may reach, and with
    // 0 the own process group. The id is -1 after a failed fork or an early end of the scheduler.
    if (scheduler_ > 0) {
        ::kill(scheduler_, SIGTERM);
        const auto deadline = Clock::now() + kStopTimeout;
        while (!hasExited(scheduler_)) {
            // A scheduler that ignores SIGTERM for five seconds is killed, and the blocking wait
            // that follows reaps it.
            if (Clock::now() > deadline) {
                ::kill(scheduler_, SIGKILL);
                ::waitpid(scheduler_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    // Runs even when start-up failed, since the redirection came before it.
    restoreClients(previousServer_);
}

void CupsServer::fail(const std::string& what) {
    // Only the ends of the logs are kept, at most 4000 and 2000 bytes, as the cause of a failure
    // tends to stand last.
    error_ = what + "\n--- scheduler log ---\n" + tailOf(dir_.path() / "log" / "error_log", 4000) +
             tailOf(dir_.path() / "log" / "output", 2000);
}

void CupsServer::start() {
    const fs::path root = dir_.path();
    // Equality is already too long because the terminating null needs a place: with the 108 bytes
    // of Linux, 107 characters fit.
    if (socket_.size() >= sizeof(sockaddr_un{}.sun_path)) {
        fail("socket path too long: " + socket_);
        return;
    }
    std::error_code ec;
    for (const char* sub :
         {"conf", "spool", "tmp", "cache", "state", "log", "run", "capture", "bin/backend"}) {
        // Creating bin/backend also creates bin, which the links below need.
        fs::create_directories(root / sub, ec);
        if (ec) {
            fail("cannot create " + (root / sub).string());
            return;
        }
    }
    // The system's filters and helpers, but a backend directory of our own.
    for (const fs::directory_entry& e : fs::directory_iterator(kSystemServerBin, ec)) {
        if (e.path().filename() != "backend") {
            // Linking the entries singly, rather than the whole directory, leaves room for the
            // separate backend directory, so the queue finds only the capture backend.
            fs::create_directory_symlink(e.path(), root / "bin" / e.path().filename(), ec);
        }
    }
    // Mode 0700: cupsd runs such a backend as root when it runs as root itself,
    // so the backend may write into our directory.
    if (!writeFile(root / "bin/backend/capture", kCaptureBackend, fs::perms::owner_all)) {
        fail("cannot write the capture backend");
        return;
    }
    // The socket is the only address listened on, and with browsing off the scheduler neither
    // announces nor looks for printers on the network.
    const std::string cupsdConf = "LogLevel warn\nListen " + socket_ +
                                  "\nBrowsing No\nBrowseLocalProtocols none\n"
                                  "WebInterface No\nDefaultEncryption Never\n" +
                                  kOpenPolicy;
    const std::string filesConf =
        "ServerRoot " + (root / "conf").string() + "\nRequestRoot " + (root / "spool").string() +
        "\nTempDir " + (root / "tmp").string() + "\nCacheDir " + (root / "cache").string() +
        "\nStateDir " + (root / "state").string() + "\nServerBin " + (root / "bin").string() +
        "\nErrorLog " + (root / "log/error_log").string() + "\nAccessLog " +
        (root / "log/access_log").string() + "\nPageLog " + (root / "log/page_log").string() +
        "\nPrintcap " + (root / "state/printcap").string() +
        "\nFileDevice No\nCreateSelfSignedCerts no\n";
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read | fs::perms::others_read;
    if (!writeFile(root / "conf/cupsd.conf", cupsdConf, readable) ||
        !writeFile(root / "conf/cups-files.conf", filesConf, readable)) {
        fail("cannot write the scheduler's configuration");
        return;
    }

    const fs::path output = root / "log" / "output";
    // With -f the scheduler stays in the foreground, so the id returned here remains its own and
    // can be watched, signalled and waited for.
    scheduler_ = spawn({kSchedulerPath, "-f", "-c", (root / "conf/cupsd.conf").string(), "-s",
                        (root / "conf/cups-files.conf").string()},
                       output);
    if (scheduler_ < 0) {
        fail(std::string("cannot start ") + kSchedulerPath);
        return;
    }
    const auto deadline = Clock::now() + kStartTimeout;
    while (!socketAnswers(socket_)) {
        // Checked on each round so that a rejected configuration is reported at once instead of
        // after the full 15 seconds.
        if (hasExited(scheduler_)) {
            // hasExited() has reaped the process, so the id is dropped to keep the destructor from
            // signalling it.
            scheduler_ = -1;
            fail("the scheduler ended at start-up");
            return;
        }
        if (Clock::now() > deadline) {
            // The id is kept here, because the process still runs and the destructor has to stop
            // it.
            fail("the scheduler's socket did not answer");
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    // The position of -E matters: after -p it enables the queue and lets it accept jobs, whereas
    // before it would ask for encryption. The queue must exist before the second call can make it
    // the default.
    if (!run({kLpadminPath, "-h", socket_, "-p", kQueueName, "-E", "-v", "capture:" + captureDir_},
             output) ||
        !run({kLpadminPath, "-h", socket_, "-d", kQueueName}, output)) {
        fail("lpadmin could not set up the queue");
    }
}

bool CupsServer::rejectJobs() {
    // The queue itself stays; it only refuses new jobs.
    return run({kCupsrejectPath, "-h", socket_, kQueueName}, dir_.path() / "log" / "output");
}

bool CupsServer::removeQueue() {
    return run({kLpadminPath, "-h", socket_, "-x", kQueueName}, dir_.path() / "log" / "output");
}

std::optional<std::string> CupsServer::takeFinishedJob() {
    // Holds the lowest job number not yet handed out. Comparing numbers rather than names puts
    // job-9 before job-10, which would sort the other way round as text.
    std::optional<int> next;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(captureDir_, ec)) {
        const std::string name = e.path().filename().string();
        // The backend writes under a ".part" name and renames at the end, so skipping these avoids
        // reading half a job.
        if (!name.starts_with("job-") || name.ends_with(".part")) {
            continue;
        }
        // Skips the four characters of "job-", so "job-12" gives 12.
        const int job = std::atoi(name.c_str() + 4);
        if (!taken_.contains(job) && (!next || job < *next)) {
            next = job;
        }
    }
    if (!next) {
        return std::nullopt;
    }
    // The file stays in the directory, so this set is what keeps a job from being returned twice.
    taken_.insert(*next);
    return readFileBytes(captureDir_ + "/job-" + std::to_string(*next));
}

std::string CupsServer::waitForJob(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Looking before checking the time means that even a zero timeout finds a job that is
        // already there. An empty string is returned when the time runs out.
        if (std::optional<std::string> job = takeFinishedJob()) {
            return *job;
        }
        if (Clock::now() > deadline) {
            return {};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Points the clients at a socket name in its own directory where nothing listens, so connections
// fail. dir_ must be constructed before previousServer_, whose initializer uses it.
NoCupsServer::NoCupsServer()
    : previousServer_(redirectClients((dir_.path() / "no-server.sock").string())) {}

NoCupsServer::~NoCupsServer() {
    restoreClients(previousServer_);
}

}  // namespace rezepta::test
