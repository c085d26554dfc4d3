#pragma once
// Reading a file whole into memory (scene files, input scripts, fonts, test data):
// regular files only, up to a size limit where a designer or player names the file,
// so that a directory, a device such as /dev/zero or a FIFO gives a reason instead
// of a hang or a blow-up.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads the regular file at `path` (links followed) whole into `bytes`, as it is, reading
// at most `maxBytes`. False with `reason`: "it is a directory", "it is not a regular file",
// "it is larger than MAXBYTES bytes", or the system's words ("No such file or directory").
bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes, std::string& reason);

// Reads the regular file at `path` into `bytes`, as it is, of any size. False with a one-line
// `error` ("PATH: cannot open: REASON", REASON as ReadRegularFile gives it).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace engine
