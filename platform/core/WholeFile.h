#pragma once
// Reading a file whole into memory (scene files, input scripts, fonts, test data).

#include <string>

namespace engine {

// Reads the regular file at `path` into `bytes`, as it is. False with a one-line
// `error` ("PATH: cannot open: REASON", "PATH: cannot read: REASON") when it is
// missing, unreadable or a directory.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace engine
