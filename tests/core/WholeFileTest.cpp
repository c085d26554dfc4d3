// Writing a file whole: complete or not at all. A full disk is an error, the partial file is
// removed and what had the name before is left as it was.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/WholeFile.h"
#include "support/TempDir.h"

using engine::WriteWholeFile;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WholeFile, WritesAWholeFileAndKeepsWhatANameStoodFor) {
    TempDir tmp;
    std::string error;
    // A new name.
    ASSERT_TRUE(WriteWholeFile(tmp / "new.txt", "fresh", error)) << error;
    EXPECT_EQ(ReadFile(tmp / "new.txt"), "fresh");
    // An existing file: replaced whole, its permission bits kept.
    WriteFile(tmp / "old.txt", "a longer old content");
    ASSERT_EQ(chmod((tmp / "old.txt").c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(tmp / "old.txt", "new", error)) << error;
    EXPECT_EQ(ReadFile(tmp / "old.txt"), "new");
    EXPECT_EQ(fs::status(tmp / "old.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // A symbolic link: written through, the link stays a link.
    fs::create_symlink(tmp / "old.txt", tmp / "link.txt");
    ASSERT_TRUE(WriteWholeFile(tmp / "link.txt", "through", error)) << error;
    EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
    EXPECT_EQ(ReadFile(tmp / "old.txt"), "through");
    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(tmp.Path()), (std::vector<std::string>{"link.txt", "new.txt", "old.txt"}));
}

struct RefusedWrite {
    const char* name;
    std::string path;
    const char* reason;  // the system's words in the error
};

TEST(WholeFile, AWriteThatCannotBeCompletedIsAnErrorNamingTheFile) {
    TempDir tmp;
    fs::create_directory(tmp / "folder");
    const RefusedWrite cases[] = {
        {"a full device", "/dev/full", "No space left on device"},
        {"a missing folder", tmp / "missing/out.png", "No such file or directory"},
        {"a folder", tmp / "folder", "Is a directory"},
    };
    for (const RefusedWrite& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WriteWholeFile(c.path, std::string(100000, 'x'), error));
        EXPECT_EQ(error, c.path + ": cannot write: " + c.reason);
    }
    EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"folder"});
}

// Runs body in a child process (whatever it changes of its process ends with it); the child's
// exit status: 0 passed, 77 could not set up (skip), else the failed check.
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

constexpr int SKIP = 77;

struct FullDisk {
    const char* name;
    // In the child: makes the folder (or the process) unable to take more bytes; false to skip.
    std::function<bool(const std::string& dir)> fill;
};

// A disk that fills during the write: the error says so, the temporary is gone and the old file
// is as it was. A tiny tmpfs is a real full disk but needs root (and a mount namespace of its
// own); the file size limit makes the same short write for anyone.
TEST(WholeFile, ADiskThatFillsLeavesTheOldFileAndNoPartOfTheNew) {
    const FullDisk disks[] = {
        {"a 16 KiB tmpfs",
         [](const std::string& dir) {
             return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") == 0;
         }},
        {"a file size limit of 8 KiB",
         [](const std::string&) {
             signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
             const rlimit limit{8192, 8192};
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
    };
    for (const FullDisk& disk : disks) {
        SCOPED_TRACE(disk.name);
        TempDir tmp;
        const std::string dir = tmp / "out";
        fs::create_directory(dir);
        const int status = InChild([&] {
            if (!disk.fill(dir)) return SKIP;
            WriteFile(dir + "/picture.png", "the old picture");
            if (ReadFile(dir + "/picture.png") != "the old picture") return 1;
            std::string error;
            if (WriteWholeFile(dir + "/picture.png", std::string(64 * 1024, 'p'), error)) return 2;
            if (error.rfind(dir + "/picture.png: cannot write: ", 0) != 0) return 3;
            if (ReadFile(dir + "/picture.png") != "the old picture") return 4;
            if (FilesIn(dir) != std::vector<std::string>{"picture.png"}) return 5;
            return 0;
        });
        if (status == SKIP) {
            std::cout << "[  SKIPPED ] " << disk.name << ": cannot be set up here (a tmpfs mount needs root)\n";
            continue;
        }
        EXPECT_EQ(status, 0) << "1: no old file, 2: the write succeeded, 3: the error, 4: the old file changed, "
                                "5: a temporary file was left";
    }
}

}  // namespace
