/*
 * Wraps one append-mode stdio stream; a null stream marks a failed open and turns the other
 * operations into no-ops.
 */
#include "platform/services/JsonLinesFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/services/DebugLog.h"

namespace engine {

// An empty directory leaves the bare file name, relative to the working directory; joining with
// "/" would point at the root.
JsonLinesFile::JsonLinesFile(const std::string& directory, const std::string& fileName)
    : path_(directory.empty() ? fileName : directory + "/" + fileName) {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) Debug::Log("cannot open event file " + path_ + ": " + std::strerror(errno));
}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

void JsonLinesFile::Append(const std::string& json) {
    if (!file_) return;
    std::fwrite(json.data(), 1, json.size(), file_);
    std::fputc('\n', file_);
}

void JsonLinesFile::Flush() {
    if (file_) std::fflush(file_);
}

std::string JsonLinesFile::TimestampUtc() {
    using namespace std::chrono;
    // One clock reading supplies both the seconds and the milliseconds, so the two parts cannot
    // disagree around a second boundary.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t n = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
    // Overwrites strftime's terminator at offset 19. The padding keeps the width fixed: 7 ms
    // becomes ".007Z".
    std::snprintf(text + n, sizeof(text) - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace engine
