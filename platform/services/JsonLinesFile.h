#pragma once
// JsonLinesFile: appends one JSON document per line to a file (the local SDK
// sinks' event logs in the data directory).
//
// Lines are buffered until Flush() (or destruction). A file that cannot be
// opened costs one debug-log line naming the path; later appends are dropped.
// Main thread only.

#include <cstdio>
#include <string>

namespace engine {

class JsonLinesFile {
public:
    // Opens directory/fileName for appending (created when missing).
    JsonLinesFile(const std::string& directory, const std::string& fileName);
    ~JsonLinesFile();  // flushes and closes
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Appends `json` (one serialised document without newlines) and a newline.
    void Append(const std::string& json);
    void Flush();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Wall-clock time of now in UTC, ISO 8601 with milliseconds ("2024-05-01T12:00:00.123Z").
    static std::string TimestampUtc();

private:
    std::string path_;
    std::FILE* file_ = nullptr;  // owned; null when the open failed
};

}  // namespace engine
