#pragma once
// Test helpers for files: a fresh temporary folder for one test (engine::TemporaryFolder;
// a folder that cannot be made stops the test with the reason), and whole-file reads
// and writes.

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/WholeFile.h"
#include "platform/services/TemporaryFolder.h"

namespace engine::testing {

class TempDir {
public:
    TempDir() {
        std::string error;
        if (!folder_.Make("cutpath-test", error)) throw std::runtime_error(error);
    }

    const std::string& Path() const { return folder_.Path(); }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return folder_.File(name); }

private:
    TemporaryFolder folder_;
};

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::string bytes, error;
    return ReadWholeFile(path, bytes, error) ? bytes : std::string();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace engine::testing
