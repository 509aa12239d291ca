// The floors of the end-to-end save and export measurements
// (EndToEndBench.cpp): a plain program that reads SOURCE and writes its bytes
// in one write, timed inside itself, and prints the milliseconds.
//
//   bench_plain_writer SOURCE TARGET
//       writes a new file beside TARGET, flushes it to the disk, renames it
//       over TARGET and flushes the directory, as a careful program puts a
//       file in place for good (the save's floor);
//   bench_plain_writer --new SOURCE TARGET
//       creates TARGET (or empties it) and writes the bytes into it, as a
//       program writes a text file it was told to write; only the write is
//       timed (the export's floor adds it to an export of one record, whose
//       stretch holds an open and a close already).

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

bool writeAll(int fd, const std::string& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// The time of the steps from writing the bytes to the directory's flush;
// nothing when one fails.
std::optional<Clock::duration> putInPlace(const std::string& bytes, const std::string& target) {
    const std::string temporary = target + ".tmp";
    const auto started = Clock::now();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = fd >= 0 && ::close(fd) == 0;
    const bool renamed = written && closed && ::rename(temporary.c_str(), target.c_str()) == 0;
    const std::string directory = target.substr(0, target.rfind('/') + 1) + ".";
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0;
    const auto ended = Clock::now();
    return renamed && flushed ? std::optional(ended - started) : std::nullopt;
}

// The time of the write alone.
std::optional<Clock::duration> writeNew(const std::string& bytes, const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::nullopt;
    }
    const auto started = Clock::now();
    const bool written = writeAll(fd, bytes);
    const auto ended = Clock::now();
    const bool closed = ::close(fd) == 0;
    return written && closed ? std::optional(ended - started) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const bool newFile = argc == 4 && std::strcmp(argv[1], "--new") == 0;
    if (argc != 3 && !newFile) {
        std::fprintf(stderr, "usage: bench_plain_writer [--new] SOURCE TARGET\n");
        return 2;
    }
    std::ifstream in(argv[argc - 2], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string target = argv[argc - 1];

    const std::optional<Clock::duration> took =
        newFile ? writeNew(bytes, target) : putInPlace(bytes, target);
    if (!took) {
        std::perror("bench_plain_writer");
        return 1;
    }
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(*took).count());
    return 0;
}
