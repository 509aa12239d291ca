// Loading and saving a category data file of 250 records, each beside its
// floor: the same read or write calls of the same sizes on the same file,
// made with bare POSIX calls into and out of buffers that already exist.
//
//   Load  the file is opened, its first 18 bytes checked, and it is closed
//         while the category switch runs; then opened again, the 18 bytes
//         checked once more, the widths and count read (8 bytes) and one
//         read of 900 bytes per record.
//   Save  a temporary file beside the target, the 26-byte header in one
//         write, one write of 900 bytes per record, fsync, close, rename over
//         the target and fsync of the directory.
//
// Only the operation itself is timed: the store is emptied or filled outside.
// BM_Load asks the platform for its free-heap figure before each record, as
// the program does; BM_LoadFixedHeap answers that question with a constant,
// which shows what the loading itself costs beside its floor.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DialogCommands.h"
#include "app/Headless.h"
#include "app/Workspace.h"
#include "base/SystemServicesWrapper.h"
#include "platform/HeadlessPlatform.h"
#include "storage/DataFile.h"

namespace rezepta {
namespace {

constexpr int kRecords = 250;

// The real files with a constant free heap.
class FixedHeap final : public SystemServicesWrapper {
public:
    using SystemServicesWrapper::SystemServicesWrapper;
    HeapInfo freeHeap() override { return {std::uint64_t{1} << 30, std::uint64_t{1} << 30}; }
};

// With `fixedHeap` the free heap is a constant instead of the system's figure.
class BenchPlatform final : public ComposedPlatform {
public:
    explicit BenchPlatform(bool fixedHeap = false)
        : ComposedPlatform(fixedHeap ? static_cast<SystemServices&>(fixedHeap_) : posix_, window_) {
    }

private:
    PosixPlatform posix_;
    FixedHeap fixedHeap_{posix_};
    HeadlessWindow window_;
};

// A directory of its own with a data file of 250 full records.
class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rezepta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
        std::string bytes(kFileMagic);
        bytes += "MT\x1A\x06";
        bytes.append(kFieldWidths.begin(), kFieldWidths.end());
        bytes += static_cast<char>(kRecords & 0xFF);
        bytes += static_cast<char>(kRecords >> 8);
        for (int i = 0; i < kRecords; ++i) {
            Record record;
            for (int n = 1; n <= kLineCount; ++n) {
                record.setLine(n, std::string(lineCapacity(n), static_cast<char>('a' + n)));
            }
            bytes.append(record.bytes.data(), record.bytes.size());
        }
        std::FILE* file = std::fopen(dataFile().c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::abort();
        }
        std::fclose(file);
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string dataFile() const { return (path_ / "daten.rzm").string(); }
    std::string copy() const { return (path_ / "kopie.rzm").string(); }
    std::string directory() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

using Clock = std::chrono::steady_clock;

void setTime(benchmark::State& state, Clock::time_point start) {
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void readExactly(int fd, void* out, std::size_t size) {
    if (::read(fd, out, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
}

void writeExactly(int fd, const void* bytes, std::size_t size) {
    if (::write(fd, bytes, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
}

void loadRepeatedly(benchmark::State& state, bool fixedHeap) {
    const BenchDirectory dir;
    BenchPlatform platform(fixedHeap);
    HeadlessDialogs dialogs(dir.dataFile());
    HeadlessDisplay display;
    Workspace ws(platform, dialogs, display);
    for (auto _ : state) {
        ws.store.clear();
        const auto start = Clock::now();
        loadCommand(ws);
        setTime(state, start);
        if (ws.store.wholeSet().count() != kRecords) {
            state.SkipWithError("not every record was loaded");
            break;
        }
    }
}

void BM_Load(benchmark::State& state) {
    loadRepeatedly(state, false);
}
void BM_LoadFixedHeap(benchmark::State& state) {
    loadRepeatedly(state, true);
}

void BM_LoadFloor(benchmark::State& state) {
    const BenchDirectory dir;
    const std::string path = dir.dataFile();
    std::array<char, kDataHeaderCheckedSize> head{};
    std::array<char, kDataHeaderSize - kDataHeaderCheckedSize> rest{};
    std::vector<Record> records(kRecords);
    for (auto _ : state) {
        const auto start = Clock::now();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        readExactly(fd, head.data(), head.size());
        ::close(fd);
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        readExactly(fd, head.data(), head.size());
        readExactly(fd, rest.data(), rest.size());
        for (Record& record : records) {
            readExactly(fd, record.bytes.data(), record.bytes.size());
        }
        ::close(fd);
        setTime(state, start);
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_Save(benchmark::State& state) {
    const BenchDirectory dir;
    BenchPlatform platform;
    HeadlessDialogs dialogs(dir.dataFile());
    HeadlessDisplay display;
    Workspace ws(platform, dialogs, display);
    loadCommand(ws);
    ws.store.rememberFile(dir.copy());
    for (auto _ : state) {
        const auto start = Clock::now();
        const SaveOutcome outcome = saveCommand(ws);
        setTime(state, start);
        if (outcome != SaveOutcome::Written) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
}

void BM_SaveFloor(benchmark::State& state) {
    const BenchDirectory dir;
    const std::string target = dir.copy();
    const std::string temporary = target + ".tmp";
    const std::string directory = dir.directory();
    std::array<char, kDataHeaderSize> head{};
    const std::vector<Record> records(kRecords);
    for (auto _ : state) {
        const auto start = Clock::now();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        writeExactly(fd, head.data(), head.size());
        for (const Record& record : records) {
            writeExactly(fd, record.bytes.data(), record.bytes.size());
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), target.c_str());
        const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dirFd);
        ::close(dirFd);
        setTime(state, start);
    }
}

BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFixedHeap)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rezepta
