#pragma once
// Reading a file whole into memory (scene files, input scripts, fonts, test data):
// regular files only, up to a size limit where a designer or player names the file,
// so that a directory, a device such as /dev/zero or a FIFO gives a reason instead
// of a hang or a blow-up. Writing a file whole (the tools' pictures, scripts and
// levels): complete or not at all, a full disk an error and never a short file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads the regular file at `path` (links followed) whole into `bytes`, as it is, reading
// at most `maxBytes`. False with `reason`: "it is a directory", "it is not a regular file",
// "it is larger than MAXBYTES bytes", or the system's words ("No such file or directory").
bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& bytes, std::string& reason);

// Reads the regular file at `path` into `bytes`, as it is, of any size. False with a one-line
// `error` ("PATH: cannot open: REASON", REASON as ReadRegularFile gives it).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes `bytes` as the whole file at `path`. A regular file (or a new name) is written to a
// temporary file in the same folder, every write and the close checked, and renamed over `path`
// only when complete: on any failure the temporary is removed, `path` is left as it was and
// `error` says "PATH: cannot write: REASON" (the system's words, "No space left on device").
// An existing file keeps its permission bits; a symbolic link is written through to its target.
// Anything else that already has the name (a device such as /dev/stdout or /dev/full, a FIFO)
// is written in place, with the same checks.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
