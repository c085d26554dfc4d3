/*
 * Creates a uniquely named folder and deletes it again; path_ alone records ownership, and empty
 * means nothing to remove.
 */
#include "platform/services/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

bool TemporaryFolder::Make(const std::string& prefix, std::string& error) {
    Remove();
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return false;
    }
    // mkdtemp overwrites the six X's in this buffer, so afterwards it holds the real path.
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

void TemporaryFolder::Remove() {
    if (path_.empty()) return;
    // Takes file errors here instead of throwing, since the destructor calls Remove.
    std::error_code ec;
    fs::remove_all(path_, ec);
    path_.clear();
}

std::string TemporaryFolder::File(const std::string& name) const { return (fs::path(path_) / name).string(); }

}  // namespace engine
