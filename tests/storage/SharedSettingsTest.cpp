// A settings file that this run cannot write, that another process holds locked at exit,
// or that two runs write in turn: what is read is played from, what is lost is said to be
// lost, and a key that only grows is never lowered by the later writer.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/services/DebugLog.h"
#include "platform/storage/StoredSettings.h"
#include "support/TempDir.h"
#include "tests/storage/SqliteProbe.h"

using namespace engine;
using engine::testing::SqliteProbe;
using engine::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs body in a child process (so that what it changes of the process, its user or its file
// size limit, ends with it) and returns the text it gave back, or what went wrong with it.
std::string InChild(const std::function<std::string()>& body) {
    StoredSettings::Global().Close();  // never carry an open connection across fork
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipeEnds[0]);
        Debug::SetStderrEnabled(false);
        const std::string text = body();
        const ssize_t written = write(pipeEnds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += " (the child ended with status " + std::to_string(status) + ")";
    return text;
}

// A settings file holding Level 5, written and closed as the game leaves it.
void WriteLevelFive(const std::string& dir) {
    Debug::ScopedCapture quiet;
    StoredSettings store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Level", 5);
}

// Whether a new file can be made in dir by this process.
bool CanCreateIn(const std::string& dir) {
    const std::string probe = dir + "/write-probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

struct UnwritableCase {
    const char* name;
    // Makes the child unable to write (in the child); returns why it could not, to skip.
    std::function<std::string(const std::string& dir)> forbidWrites;
};

const UnwritableCase UNWRITABLE_CASES[] = {
    {"a read-only data folder",
     [](const std::string& dir) -> std::string {
         // Root writes through any mode: the child gives up root first where it has it.
         if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "cannot leave root";
         return CanCreateIn(dir) ? "the folder is still writable" : "";
     }},
    {"a full disk (a tiny tmpfs, filled)",
     [](const std::string& dir) -> std::string {
         // Needs root and a mount namespace of the child's own; the file is written again inside.
         if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) {
             return "a tmpfs mount needs root";
         }
         WriteLevelFive(dir);
         const std::string filler = dir + "/filler";
         const int fd = ::open(filler.c_str(), O_CREAT | O_WRONLY, 0600);
         const std::string block(4096, 'f');
         while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {}
         if (fd < 0) return "cannot fill the disk";
         ::close(fd);
         return "";
     }},
    {"a full disk (no byte may be written)",
     [](const std::string&) -> std::string {
         signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
         const rlimit none{0, 0};
         return setrlimit(RLIMIT_FSIZE, &none) == 0 ? "" : "cannot set the file size limit";
     }},
};

// The store reads what the file holds, plays on from it in memory, says once that progress
// will not be saved, and leaves the file as it was.
TEST(SharedSettings, AFileThatCannotBeWrittenIsStillReadAndPlayedFrom) {
    for (const UnwritableCase& c : UNWRITABLE_CASES) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        WriteLevelFive(tmp.Path());
        // Readable by everyone, writable by no one: the child may run as another user.
        ASSERT_EQ(chmod((tmp / StoredSettings::FILE_NAME).c_str(), 0644), 0);
        ASSERT_EQ(chmod(tmp.Path().c_str(), 0555), 0);
        const std::string result = InChild([&]() -> std::string {
            if (const std::string why = c.forbidWrites(tmp.Path()); !why.empty()) return "skip: " + why;
            Debug::ScopedCapture log;
            StoredSettings store;
            const bool opened = store.Open(tmp.Path());
            const int level = store.GetInt("Level", 1);
            store.SetInt("Level", 6);  // a win of this run
            const bool saved = store.Save();
            store.Close();
            std::string text = "opened " + std::to_string(opened) + ", Level " + std::to_string(level) + ", saved " +
                               std::to_string(saved) + ", in memory " + std::to_string(store.GetInt("Level")) + ", " +
                               std::to_string(log.Lines().size()) + " lines";
            for (const std::string& line : log.Lines()) text += "\n" + line;
            return text;
        });
        ASSERT_EQ(chmod(tmp.Path().c_str(), 0755), 0);
        if (result.rfind("skip: ", 0) == 0) {
            std::cout << "[  SKIPPED ] " << c.name << ": " << result.substr(6) << '\n';
            continue;
        }
        const std::string firstLine = result.substr(0, result.find('\n'));
        EXPECT_EQ(firstLine, "opened 0, Level 5, saved 1, in memory 6, 1 lines") << result;
        EXPECT_NE(result.find("progress will not be saved"), std::string::npos) << result;
        EXPECT_EQ(SqliteProbe(tmp / StoredSettings::FILE_NAME).Rows(), (std::map<std::string, int>{{"Level", 5}}));
    }
}

struct ExitLockCase {
    const char* name;
    int releaseAfterMs;  // the other process commits after this long; -1: not before the exit is over
    bool saved;
};

// The last save waits for another process's write lock for a bounded time: a lock let go
// within it is waited for and the win is kept; one held past it loses the changes, and the
// log's last line says so, however many failed saves came before.
TEST(SharedSettings, AtExitALockedFileIsWaitedForThenTheLossIsSaidPlainly) {
    const ExitLockCase cases[] = {
        {"let go after 300 ms", 300, true},
        {"held past the wait", -1, false},
    };
    for (const ExitLockCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        Debug::ScopedCapture log;
        StoredSettings store;
        ASSERT_TRUE(store.Open(tmp.Path()));
        store.SetSavesAtFrameEnd(true);
        SqliteProbe other(store.FilePath());
        other.Exec("BEGIN EXCLUSIVE");
        store.SetInt("CurrentLevelNumber", 7);  // the win
        store.Save();
        store.EndFrame();  // refused at once: pending
        ASSERT_EQ(store.PendingCount(), 1u);
        std::thread release;
        if (c.releaseAfterMs >= 0) {
            release = std::thread([&other, ms = c.releaseAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                other.Exec("COMMIT");
            });
        }
        const auto started = std::chrono::steady_clock::now();
        store.Close();
        const auto waited = std::chrono::steady_clock::now() - started;
        if (release.joinable()) release.join();
        if (c.releaseAfterMs < 0) {
            EXPECT_GE(waited, std::chrono::milliseconds(StoredSettings::CLOSE_WAIT_MS * 9 / 10));
            other.Exec("COMMIT");
        }
        const std::map<std::string, int> rows = other.Rows();
        EXPECT_EQ(rows.count("CurrentLevelNumber"), c.saved ? 1u : 0u);
        ASSERT_FALSE(log.Lines().empty());
        const std::string& last = log.Lines().back();
        EXPECT_EQ(last.find("lost") != std::string::npos, !c.saved) << last;
        if (!c.saved) {
            EXPECT_EQ(last.find("stay pending"), std::string::npos) << last;
        }
        store.SetSavesAtFrameEnd(false);
    }
}

// Two runs opened on one file, each with its own value of a key that only grows and of one
// that has no rule; they save in turn, in both orders.
TEST(SharedSettings, TheLaterWriterNeverLowersAKeyThatOnlyGrows) {
    struct Order {
        const char* name;
        bool aheadSavesFirst;
    };
    for (const Order& order :
         {Order{"the run that is ahead saves first", true}, Order{"the run that is behind saves first", false}}) {
        SCOPED_TRACE(order.name);
        TempDir tmp;
        WriteLevelFive(tmp.Path());
        Debug::ScopedCapture log;
        StoredSettings ahead, behind;
        for (StoredSettings* store : {&ahead, &behind}) {
            store->SetKeepRule("Level", KeepsLargerStored);
            ASSERT_TRUE(store->Open(tmp.Path()));
            ASSERT_EQ(store->GetInt("Level"), 5);
        }
        ahead.SetInt("Level", 9);
        ahead.SetInt("Vibration", 1);
        behind.SetInt("Level", 7);
        behind.SetInt("Vibration", 0);
        StoredSettings& first = order.aheadSavesFirst ? ahead : behind;
        StoredSettings& second = order.aheadSavesFirst ? behind : ahead;
        ASSERT_TRUE(first.Save());
        ASSERT_TRUE(second.Save());
        EXPECT_EQ(first.PendingCount() + second.PendingCount(), 0u);
        const std::map<std::string, int> rows = SqliteProbe(ahead.FilePath()).Rows();
        EXPECT_EQ(rows.at("Level"), 9);
        EXPECT_EQ(rows.at("Vibration"), order.aheadSavesFirst ? 0 : 1);  // no rule: the later writer's
        // The run that is behind keeps its own value in memory; one line says that the file kept a larger one.
        EXPECT_EQ(behind.GetInt("Level"), 7);
        const size_t kept = order.aheadSavesFirst ? 1u : 0u;
        ASSERT_EQ(log.Lines().size(), kept);
        if (kept) {
            EXPECT_NE(log.Lines()[0].find("Level stays 9"), std::string::npos) << log.Lines()[0];
        }

        // A deletion lowers too: the stored value stays.
        behind.DeleteKey("Level");
        ASSERT_TRUE(behind.Save());
        EXPECT_EQ(SqliteProbe(ahead.FilePath()).Rows().at("Level"), 9);
    }
}

}  // namespace
