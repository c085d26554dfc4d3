#pragma once
// WorkerPool: runs many independent tasks over the machine's cores. The engine
// keeps process-wide state (the active scene, input, time, stored settings), so
// tasks run in worker processes forked from this one, each playing its share
// one after another; a task's result is text handed back through a pipe.
//
// Task i goes to worker i % jobs, and a task's result depends only on the task,
// so the results are the same for any number of jobs. With one job the tasks
// run in this process.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cutpath {

// The machine's cores available to this process (at least 1).
int AvailableCores();

// Runs task(i) for every i in [0, count) on up to `jobs` workers and returns the results in
// order of i. False with a one-line error when a worker cannot be started or fails.
bool RunTasks(size_t count, int jobs, const std::function<std::string(size_t)>& task, std::vector<std::string>& results,
              std::string& error);

}  // namespace cutpath
