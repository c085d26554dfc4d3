#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "app/tools/WorkerPool.h"

using namespace cutpath;

namespace {

// Each task's result depends on the task alone, and comes back in task order, whatever the jobs;
// results may be long (more than a pipe holds) or empty.
TEST(WorkerPool, ResultsComeBackInTaskOrderForAnyNumberOfJobs) {
    auto task = [](size_t i) { return i % 7 == 3 ? std::string() : std::string(i * 997 % 100000, 'a' + i % 26); };
    std::vector<std::string> one, four, many;
    std::string error;
    ASSERT_TRUE(RunTasks(50, 1, task, one, error)) << error;
    ASSERT_TRUE(RunTasks(50, 4, task, four, error)) << error;
    ASSERT_TRUE(RunTasks(3, 16, task, many, error)) << error;  // more jobs than tasks
    ASSERT_EQ(one.size(), 50u);
    EXPECT_EQ(one, four);
    EXPECT_EQ(many, std::vector<std::string>(one.begin(), one.begin() + 3));
    EXPECT_TRUE(RunTasks(0, 4, task, many, error));
    EXPECT_TRUE(many.empty());
    EXPECT_GE(AvailableCores(), 1);
}

// Tasks run in other processes: what they change here stays there.
TEST(WorkerPool, WorkersAreProcessesOfTheirOwn) {
    static int touched = 0;
    std::vector<std::string> results;
    std::string error;
    ASSERT_TRUE(RunTasks(
        4, 2, [](size_t) { return std::to_string(++touched) + " " + std::to_string(getpid()); }, results, error));
    EXPECT_EQ(touched, 0);
    EXPECT_NE(results[0].substr(results[0].find(' ')), " " + std::to_string(getpid()));
}

struct FailureCase {
    const char* what;
    void (*fail)();
    const char* error;
};

TEST(WorkerPool, AWorkerThatDiesIsAnErrorNamingIt) {
    const FailureCase cases[] = {
        {"exit status", [] { _exit(7); }, "worker 2 of 2 failed (exit status 7)"},
        {"signal", [] { raise(SIGKILL); }, "worker 2 of 2 was killed by signal 9"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> results;
        std::string error;
        EXPECT_FALSE(RunTasks(
            4, 2,
            [&c](size_t i) {
                if (i == 3) c.fail();
                return std::string("ok");
            },
            results, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
