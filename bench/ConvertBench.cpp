// rezepta-convert on 1,000, 10,000 and 100,000 recipes per format, run as
// the real program, beside its floor: a plain program that reads the same
// input files and writes the same output bytes (each file flushed to the
// disk and renamed into place, as the converter's writer does). The floor
// is that program's work, timed inside a child process, plus the start of a
// plain C++ program (this one, started to do nothing): the converter's time
// holds its start too, which is most of it at 1,000 recipes.
//
// For every conversion it prints the wall time and the time ratio to the
// floor, the peak memory (the child's maximum resident set) and its ratio to
// the input's size, the bound the memory is held to (4 × input + 64 MB, for
// JSON input 8 × input + 64 MB), and the growth of the time from 10,000 to
// 100,000 recipes (10 for a linear cost). Each time is the least of three
// runs, the converter's and the floor's alike: both wait for the disk at
// every flush, which other work on the machine delays by chance.
//
//   bench_convert [MAX_RECIPES]     (default 100000)

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string recipeText(int i) {
    const std::string n = std::to_string(i);
    return "MMMMM----- Recipe via Meal-Master (tm) v8.05\n"
           " \n"
           "      Title: Kartoffelsuppe Nr. " +
           n +
           "\n"
           " Categories: Suppen, Hausmannskost\n"
           "      Yield: 4 Personen\n"
           " \n"
           "      1 kg  mehligkochende Kartoffeln\n"
           "      1    Bund Suppengr\xC3\xBCn\n"
           "      2    Zwiebeln\n"
           "    1,2 l  Fleischbr\xC3\xBChe\n"
           "    100 ml Sahne\n"
           "           Salz, Pfeffer, Majoran\n"
           " \n"
           "  Kartoffeln und Suppengr\xC3\xBCn sch\xC3\xA4len und w\xC3\xBCrfeln, Zwiebeln in\n"
           "  Butter and\xC3\xBCnsten.\n"
           " \n"
           "  Gem\xC3\xBCse zugeben, mit Br\xC3\xBChe auff\xC3\xBCllen und 25 Minuten weich "
           "kochen.\n"
           " \n"
           "  Source: Rezept " +
           n +
           " aus Omas Kochbuch\n"
           "MMMMM\n\n";
}

struct Run {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs `program` with these arguments; its wall time and peak memory.
Run runProgram(const char* program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto started = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.peakKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

Run runConverter(const std::vector<std::string>& args) {
    return runProgram(REZEPTA_CONVERT, args);
}

constexpr const char* kDoNothing = "--do-nothing";

// The start of a plain C++ program, this one asked to do nothing: the least
// of several runs.
double plainStartSeconds() {
    double least = 0;
    for (int i = 0; i < 20; ++i) {
        const Run run = runProgram("/proc/self/exe", {kDoNothing});
        if (run.status != 0) {
            std::fprintf(stderr, "cannot start this program again\n");
            std::exit(1);
        }
        least = i == 0 ? run.seconds : std::min(least, run.seconds);
    }
    return least;
}

// The whole file, read plainly: its size, then one read after another into
// a buffer of that size.
std::string readAll(const fs::path& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    bytes.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
        if (n <= 0) {
            bytes.clear();
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

// The plain program's work: every input read, every output's bytes written
// to a new file, flushed and renamed into place.
double floorSeconds(const std::vector<fs::path>& inputs,
                    const std::vector<std::pair<fs::path, std::string>>& outputs) {
    const auto started = Clock::now();
    for (const fs::path& input : inputs) {
        if (readAll(input).empty()) {
            std::fprintf(stderr, "floor: cannot read %s\n", input.c_str());
            std::exit(1);
        }
    }
    for (const auto& [path, bytes] : outputs) {
        const std::string temporary = path.string() + ".floor";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temporary.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "floor: cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    return std::chrono::duration<double>(Clock::now() - started).count();
}

// floorSeconds for the converter's outputs, measured in a child process: a
// child's peak memory counts its parent's at the time it was made, so the
// bench itself must stay small for the converter's figure to be its own.
double floorInChild(const std::vector<fs::path>& inputs, const std::vector<fs::path>& made) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::exit(1);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::vector<std::pair<fs::path, std::string>> outputs;
        for (const fs::path& p : made) {
            outputs.emplace_back(p.parent_path() / ("floor-" + p.filename().string()), readAll(p));
        }
        const double seconds = floorSeconds(inputs, outputs);
        const bool sent = ::write(fds[1], &seconds, sizeof seconds) == sizeof seconds;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    double seconds = 0;
    const bool received = ::read(fds[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!received) {
        std::exit(1);
    }
    return seconds;
}

// The files of a directory whose names start with `stem` and end with
// `suffix`, sorted.
std::vector<fs::path> filesOf(const fs::path& dir, const std::string& stem,
                              const std::string& suffix) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(stem) && name.ends_with(suffix)) {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Conversion {
    const char* from;  // input suffix
    const char* to;    // --to
};

constexpr int kRuns = 3;

constexpr Conversion kConversions[] = {
    {"mmf", "rzs"},  {"json", "rzs"}, {"csv", "rzs"},
    {"rzs", "json"}, {"rzs", "csv"},  {"rzs", "mmf"},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kDoNothing) {
        return 0;
    }
    const int most = argc > 1 ? std::atoi(argv[1]) : 100000;
    const double start = plainStartSeconds();
    std::printf("a plain program starts in %.4f s; it is part of every floor\n", start);
    const fs::path root =
        fs::temp_directory_path() / ("rezepta-convert-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::printf("%-12s %8s %9s %9s %7s %9s %8s %10s %s\n", "conversion", "recipes", "time s",
                "floor s", "time/fl", "peak MB", "peak/in", "bound MB", "");
    std::map<std::string, double> tenThousand;
    for (int n = 1000; n <= most; n *= 10) {
        const fs::path dir = root / std::to_string(n);
        fs::create_directories(dir);
        {
            std::ofstream out(dir / "in.mmf", std::ios::binary);
            for (int i = 1; i <= n; ++i) {
                out << recipeText(i);
            }
        }
        // The other inputs, made by the converter itself.
        for (const char* to : {"json", "csv", "rzs"}) {
            const fs::path target = dir / (std::string("in.") + to);
            if (runConverter({"--to", to, (dir / "in.mmf").string(), "-o", target.string()})
                    .status != 0) {
                std::fprintf(stderr, "cannot make the %s input\n", to);
                return 1;
            }
        }
        for (const Conversion& c : kConversions) {
            // 1,000 recipes and more are several category files.
            const std::vector<fs::path> inputs = filesOf(dir, "in", std::string(".") + c.from);
            std::vector<std::string> args{"--to", c.to};
            std::uint64_t inputBytes = 0;
            for (const fs::path& p : inputs) {
                args.push_back(p.string());
                inputBytes += fs::file_size(p);
            }
            const fs::path outDir = dir / (std::string(c.from) + "-" + c.to);
            fs::create_directories(outDir);
            args.push_back("-o");
            args.push_back((outDir / (std::string("out.") + c.to)).string());
            Run run;
            double floor = 0;
            for (int attempt = 0; attempt < kRuns; ++attempt) {
                const Run one = runConverter(args);
                if (one.status != 0) {
                    std::fprintf(stderr, "%s -> %s failed\n", c.from, c.to);
                    return 1;
                }
                const double oneFloor = start + floorInChild(inputs, filesOf(outDir, "out", ""));
                run.seconds = attempt == 0 ? one.seconds : std::min(run.seconds, one.seconds);
                run.peakKb = std::max(run.peakKb, one.peakKb);
                floor = attempt == 0 ? oneFloor : std::min(floor, oneFloor);
            }
            const double inMb = static_cast<double>(inputBytes) / (1 << 20);
            const double peakMb = static_cast<double>(run.peakKb) / 1024;
            const double bound = (std::string(c.from) == "json" ? 8 : 4) * inMb + 64;
            const std::string name = std::string(c.from) + " -> " + c.to;
            std::printf("%-12s %8d %9.3f %9.3f %7.1f %9.1f %8.2f %10.1f %s\n", name.c_str(), n,
                        run.seconds, floor, run.seconds / floor, peakMb, peakMb / inMb, bound,
                        peakMb <= bound ? "" : "over the memory bound");
            if (n == 10000) {
                tenThousand[name] = run.seconds;
            } else if (n == 100000 && tenThousand.contains(name)) {
                std::printf("%-12s growth 10k -> 100k: %.1f (linear: 10)\n", name.c_str(),
                            run.seconds / tenThousand[name]);
            }
        }
        fs::remove_all(dir);
    }
    fs::remove_all(root);
    return 0;
}
