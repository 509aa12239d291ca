#pragma once

// A scratch directory of its own for one test, below the system's temporary
// directory or a given one, removed with everything in it afterwards.

#include <filesystem>
#include <string>

namespace rezepta::test {

class TempDir {
public:
    explicit TempDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the directory, as the program holds paths.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace rezepta::test
