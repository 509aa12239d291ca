/*
 * Creates a uniquely named directory through mkdtemp, which fills in the X's in place, and deletes
 * the tree again on destruction, ignoring errors there.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace rezepta::test {

TempDir::TempDir(const std::filesystem::path& parent) {
    std::string pattern = (parent / "rezepta-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace rezepta::test
