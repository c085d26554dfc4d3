/*
 * Fans each line out to as many as three sinks: stderr, the open file and a capture vector. One
 * mutex covers both the sink settings and the writes, so lines from several threads do not mix and
 * no sink is swapped halfway through a line.
 */
#include "platform/services/DebugLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/core/OneLine.h"

namespace engine::Debug {

namespace {
// All constant-initialised and trivially destructible: usable at any point of
// static construction or destruction.
std::mutex g_mutex;
std::FILE* g_file = nullptr;                    // log file, owned; null when none is open
std::vector<std::string>* g_capture = nullptr;  // caller's vector, not owned
bool g_stderr = true;

void WriteTo(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
}  // namespace

void Log(std::string_view line) {
    // Escaped before the lock is taken, so other threads wait only for the output itself.
    const std::string text = OneLine(line);
    std::lock_guard lock(g_mutex);
    if (g_stderr) WriteTo(stderr, text);
    if (g_file) WriteTo(g_file, text);
    if (g_capture) g_capture->push_back(text);
}

bool OpenFile(const std::string& path, std::string& error) {
    // Opened before the old file is given up: when this fails, a file that was already open stays
    // in use.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = file;
    return true;
}

void CloseFile() {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

// Once this returns, no Log call is still writing to the previous vector, so its owner may destroy
// it.
void SetCapture(std::vector<std::string>* lines) {
    std::lock_guard lock(g_mutex);
    g_capture = lines;
}

void SetStderrEnabled(bool enabled) {
    std::lock_guard lock(g_mutex);
    g_stderr = enabled;
}

// Saves what it replaces, so captures nest if destroyed in reverse order; the outer one gets no
// lines while the inner one lives. An open log file still receives them.
ScopedCapture::ScopedCapture() {
    std::lock_guard lock(g_mutex);
    previousCapture_ = g_capture;
    previousStderr_ = g_stderr;
    g_capture = &lines_;
    g_stderr = false;
}

ScopedCapture::~ScopedCapture() {
    std::lock_guard lock(g_mutex);
    g_capture = previousCapture_;
    g_stderr = previousStderr_;
}

}  // namespace engine::Debug
