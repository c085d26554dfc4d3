#pragma once
// Test helper: a program run as a child process with extra environment variables,
// its standard output and error sent to files; waited for with a deadline and
// killed (by its own pid) when the helper goes out of scope while it still runs.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace rendergl {

// How long a test waits for a program, a window or a line before it calls the wait failed: an
// outer limit that only catches a hang. A loaded two-core machine running the sanitizer build and
// drawing in software has taken 250 s for a play that takes 10 s on a quiet one, so nothing here
// is tied to the machine's speed; ctest's own limit per test (1500 s) stays above it.
inline constexpr double OUTER_LIMIT_SECONDS = 1200.0;

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv[0]` (a path, or a name looked up in PATH) with `argv`. `env` entries
    // "NAME=value" are added to this process's environment (replacing the same names).
    // stdout and stderr go to the given files (empty: /dev/null). False when it cannot start.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& outFile,
               const std::string& errFile);
    // Waits up to `seconds` for the exit; returns the exit status (128 + signal when killed by
    // one), or -1 when it is still running at the deadline.
    int Wait(double seconds);
    bool Running() const { return pid_ > 0; }
    // SIGTERM, then SIGKILL after a moment; waits for it.
    void Stop();

private:
    pid_t pid_ = -1;
};

// Runs a program to its end (at most `seconds`) and returns its exit status (-1 on a timeout).
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& outFile,
               const std::string& errFile, double seconds);
// Whether a program of that name is on PATH.
bool OnPath(const std::string& name);

}  // namespace rendergl
