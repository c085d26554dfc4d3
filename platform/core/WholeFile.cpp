#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    // The stream reports a directory only by throwing from its buffer, so that case is refused first.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot open: it is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        error = path + ": cannot read: " + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
