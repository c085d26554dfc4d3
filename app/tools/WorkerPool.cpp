/*
 * Forks worker processes, each with its own pipe, and gathers their results in the parent.
 * RunTasks starts the workers, Drain collects their raw bytes until every pipe closes, and only
 * then are the processes waited for and the bytes split into records. Each record carries its
 * task's index, so the order in which workers finish does not matter. The first error is kept, and
 * workers already started are still drained and waited for.
 */
#include "app/tools/WorkerPool.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace cutpath {

namespace {

// Writes all of `data`, retrying after interruptions. False when the pipe is gone.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    // A pipe may take only part of the data in one call, so the loop goes on from where the last
    // write stopped.
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A worker's records: [index: 8 bytes][length: 8 bytes][result text], one per task.
[[noreturn]] void WorkerMain(int fd, size_t first, size_t count, int jobs,
                             const std::function<std::string(size_t)>& task) {
    // Strides by the number of jobs: with 3 jobs and 8 tasks, worker 1 runs tasks 1, 4 and 7.
    for (size_t i = first; i < count; i += static_cast<size_t>(jobs)) {
        const std::string result = task(i);
        // Sent in the machine's own byte order; both ends are the same program on the same
        // machine.
        const uint64_t head[2] = {i, result.size()};
        if (!WriteAll(fd, head, sizeof head) || !WriteAll(fd, result.data(), result.size())) _exit(3);
    }
    close(fd);
    _exit(0);  // no exit handlers: they belong to the parent
}

// Splits a worker's bytes into its records. False when they are cut short.
bool ReadRecords(const std::string& bytes, std::vector<std::string>& results, std::vector<bool>& done) {
    size_t at = 0;
    while (at < bytes.size()) {
        uint64_t head[2];
        if (bytes.size() - at < sizeof head) return false;
        std::memcpy(head, bytes.data() + at, sizeof head);
        at += sizeof head;
        // Compares with the bytes left instead of adding the length to `at`, since a huge length
        // could wrap the sum around.
        if (head[0] >= results.size() || bytes.size() - at < head[1]) return false;
        results[head[0]].assign(bytes, at, head[1]);
        done[head[0]] = true;
        at += head[1];
    }
    return true;
}

// A pid of -1 marks a worker that was never started, an fd of -1 a pipe that is not open; Drain
// and RunTasks skip them by these values.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string bytes;
};

// Reads every worker's pipe until all are closed.
void Drain(std::vector<Worker>& workers) {
    std::vector<pollfd> fds;
    std::vector<Worker*> owners;
    char buffer[65536];
    for (;;) {
        // Rebuilt each round because pipes close along the way; owners[i] is the worker behind
        // fds[i].
        fds.clear();
        owners.clear();
        for (Worker& w : workers) {
            if (w.fd < 0) continue;
            fds.push_back({w.fd, POLLIN, 0});
            owners.push_back(&w);
        }
        if (fds.empty()) return;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            for (Worker* w : owners) close(w->fd), w->fd = -1;
            return;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& w = *owners[i];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Zero is the end of the stream: the worker has closed its end or exited.
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                continue;
            }
            w.bytes.append(buffer, static_cast<size_t>(n));
        }
    }
}

}  // namespace

int AvailableCores() {
    cpu_set_t set;
    // The affinity mask comes first, since a process may be confined to fewer cores than are
    // online.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

bool RunTasks(size_t count, int jobs, const std::function<std::string(size_t)>& task, std::vector<std::string>& results,
              std::string& error) {
    results.assign(count, std::string());
    if (count == 0) return true;
    // No more workers than tasks, so each one has at least one task to run.
    if (jobs > static_cast<int>(count)) jobs = static_cast<int>(count);
    if (jobs <= 1) {
        for (size_t i = 0; i < count; ++i) results[i] = task(i);
        return true;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);  // nothing buffered may be written twice by the children
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            error = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The fork copied the read ends of the earlier workers' pipes. Held open here, they
            // would keep those workers from noticing that the parent is gone.
            for (int v = 0; v < w; ++v) close(workers[static_cast<size_t>(v)].fd);
            WorkerMain(fds[1], static_cast<size_t>(w), count, jobs, task);
        }
        // The parent must drop its write end, or the pipe would never report its end and Drain
        // would wait forever. Doing it before the next fork also keeps later workers from
        // inheriting it.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            error = std::string("cannot start a worker process: ") + std::strerror(errno);
            break;
        }
        workers[static_cast<size_t>(w)] = Worker{pid, fds[0], {}};
    }
    // Must come before waitpid: a worker whose output fills the pipe blocks until someone reads,
    // so waiting for its exit first could hang both sides.
    Drain(workers);
    std::vector<bool> done(count, false);
    for (size_t w = 0; w < workers.size(); ++w) {
        if (workers[w].pid < 0) continue;
        int status = 0;
        while (waitpid(workers[w].pid, &status, 0) < 0 && errno == EINTR) {}
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // ReadRecords stands first in the condition so that complete records are stored even from
        // a worker that failed.
        if ((!ReadRecords(workers[w].bytes, results, done) || !ok) && error.empty()) {
            error = "worker " + std::to_string(w + 1) + " of " + std::to_string(jobs) +
                    (WIFSIGNALED(status) ? " was killed by signal " + std::to_string(WTERMSIG(status))
                                         : " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
        }
    }
    if (error.empty()) {
        for (size_t i = 0; i < count; ++i) {
            // Checked by flag, not by text, because an empty string is a valid result.
            if (!done[i]) {
                error = "task " + std::to_string(i) + " reported no result";
                break;
            }
        }
    }
    return error.empty();
}

}  // namespace cutpath
