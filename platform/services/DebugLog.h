#pragma once
// Debug log: one line per call, to stderr and (once opened) appended to a log file.
//
// A line is written whole or not at all and flushed at once, so the file holds
// everything up to a crash. Newlines and carriage returns inside a line are
// written as the two characters \n and \r, so one call is always one line.
// Never write secrets (tokens, user ids) into the log.
//
// State is process-wide and guarded by a mutex; it has no destructor, so the
// log stays usable from static destructors at exit (StoredSettings flushes there).

#include <string>
#include <string_view>
#include <vector>

namespace engine::Debug {

// Name of the log file inside the data directory.
inline constexpr const char* LOG_FILE_NAME = "cutpath.log";

// Writes one line (newline appended; embedded newlines escaped).
void Log(std::string_view line);

// Starts appending to the file at path (created when missing), closing any file
// opened before. Returns false and fills error when the file cannot be opened;
// the log then goes to stderr (and the capture) only.
bool OpenFile(const std::string& path, std::string& error);
// Stops appending to the log file; does nothing when none is open.
void CloseFile();

// Every line from now on is also appended (escaped, without the newline) to
// lines, until SetCapture(nullptr). The vector is owned by the caller and must
// outlive the capture.
void SetCapture(std::vector<std::string>* lines);
// Turns the stderr copy on (default) or off; tests turn it off to stay quiet.
void SetStderrEnabled(bool enabled);

// Test helper: captures lines and silences stderr for its lifetime, then
// restores the previous capture and stderr setting.
class ScopedCapture {
public:
    ScopedCapture();
    ~ScopedCapture();
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string>* previousCapture_;
    bool previousStderr_;
};

}  // namespace engine::Debug
