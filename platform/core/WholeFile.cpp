/*
 * Reads a file into a string after checking what kind of file it is, and reports failure as words
 * instead of throwing file system errors. The general reader does the checks and the reading; the
 * other wraps it with a practically unlimited size and puts the path in front of the reason. The
 * output bytes are meaningful just when the result is true, since a failure may leave them
 * untouched or partly filled.
 */
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

namespace engine {

bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing path may show up as an error code or as a plain not-found status without one; the
    // latter takes the text for ENOENT.
    if (ec || !fs::exists(status)) {
        reason = ec ? ec.message() : std::string(std::strerror(ENOENT));
        return false;
    }
    if (fs::is_directory(status)) {
        reason = "it is a directory";
        return false;
    }
    // Must come before the open, because opening a FIFO for reading can block.
    if (!fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return false;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses a big file before reading it. If the size cannot be had, the loop below still
    // enforces the limit.
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > maxBytes) {
        reason = tooLarge;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    // In pieces, at most one piece past the limit: a file that grows meanwhile is still refused.
    bytes.clear();
    char piece[16384];
    while (in && bytes.size() <= maxBytes) {
        in.read(piece, sizeof piece);
        // The last read is usually short and sets the fail state, yet its gcount bytes belong to
        // the file.
        bytes.append(piece, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end of the file sets eof and fail, not bad, so this singles out real read
    // errors.
    if (in.bad()) {
        reason = "a read failed";
        return false;
    }
    if (bytes.size() > maxBytes) {
        reason = tooLarge;
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    std::string reason;
    if (ReadRegularFile(path, std::numeric_limits<size_t>::max() - 1, bytes, reason)) return true;
    error = path + ": cannot open: " + reason;
    return false;
}

}  // namespace engine
