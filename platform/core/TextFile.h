#pragma once
// Reading a file that a designer or player names (scenes, levels, input scripts):
// regular files only, whole, up to a size limit, so that a directory, a device
// such as /dev/zero or a FIFO gives a reason instead of a hang or a blow-up.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads the regular file at `path` (links followed) whole into `text`. False with `reason`:
// "it is a directory", "it is not a regular file", "it is larger than 4194304 bytes", or the
// system's words ("No such file or directory").
bool ReadTextFile(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& reason);

}  // namespace engine
