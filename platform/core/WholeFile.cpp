/*
 * Reads whole files into strings and writes strings out as whole files, reporting failure as false
 * plus a message. Both readers share one path: the file's type and size are checked before it is
 * opened, then it is read in pieces under the limit. Writing a regular or new file goes through a
 * temporary beside it, which is renamed over the target only after the writes and the close
 * succeed. The low-level write helpers report through errno, so their callers must read it before
 * another call changes it.
 */
#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

namespace engine {

bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        // A missing file may come back without an error code, so ENOENT supplies the words then.
        reason = ec ? ec.message() : std::string(std::strerror(ENOENT));
        return false;
    }
    if (fs::is_directory(status)) {
        reason = "it is a directory";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return false;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses an oversized file before reading it; if the size query fails, the loop below still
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
        // The last read usually comes up short and sets the fail state, yet gcount still counts
        // its bytes: 20000 bytes arrive as 16384, then 3616.
        bytes.append(piece, static_cast<size_t>(in.gcount()));
    }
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

namespace {

// Writes all of bytes to fd, going on after a partial write or an interrupted one. False with errno set.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO gives the caller a reason.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes bytes to the open fd and closes it, checking both. False with errno set.
bool WriteAndClose(int fd, std::string_view bytes) {
    const bool written = WriteAll(fd, bytes);
    // Saved because close, which must run even after a failed write, may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = writeError;
    return written && closed;
}

constexpr int TEMPORARY_NAME_TRIES = 100;  // temporary names tried beside the file before giving up

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    auto fail = [&](int code) {
        error = path + ": cannot write: " + std::strerror(code);
        return false;
    };
    std::error_code ec;
    fs::path target = path;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return fail(EISDIR);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        return WriteAndClose(fd, bytes) || fail(errno);
    }
    if (exists) {
        target = fs::canonical(path, ec);  // through symbolic links: the rename replaces the file, not a link
        if (ec) return fail(ec.value());
    }
    // Staying in the target's folder keeps the rename within one file system; a bare file name has
    // an empty parent.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string stem = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    std::string temporary;
    int fd = -1;
    for (int n = 0; fd < 0 && n < TEMPORARY_NAME_TRIES; ++n) {
        temporary = (folder / (stem + std::to_string(n))).string();
        // O_EXCL refuses a name already taken, so no existing file is overwritten; only EEXIST
        // moves on to the next number.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);
    if (exists) ::fchmod(fd, existing.st_mode & 07777);
    if (!WriteAndClose(fd, bytes) || ::rename(temporary.c_str(), target.c_str()) != 0) {
        // Taken before unlink, which may change errno.
        const int code = errno;
        ::unlink(temporary.c_str());
        return fail(code);
    }
    return true;
}

}  // namespace engine
