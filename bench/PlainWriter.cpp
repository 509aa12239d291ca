// The floor of the end-to-end save measurement (EndToEndBench.cpp): a plain
// program that reads SOURCE, then writes its bytes to a new file beside
// TARGET in one write, flushes it to the disk, renames it over TARGET and
// flushes the directory, as a careful program puts a file in place for good.
// It prints the milliseconds of those steps, timed inside itself.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_plain_writer SOURCE TARGET\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string target = argv[2];
    const std::string temporary = target + ".tmp";

    const auto started = std::chrono::steady_clock::now();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    const bool closed = fd >= 0 && ::close(fd) == 0;
    const bool renamed = written && closed && ::rename(temporary.c_str(), target.c_str()) == 0;
    const std::string directory = target.substr(0, target.rfind('/') + 1) + ".";
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0;
    const auto ended = std::chrono::steady_clock::now();
    if (!renamed || !flushed) {
        std::perror("bench_plain_writer");
        return 1;
    }
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(ended - started).count());
    return 0;
}
