// Temporary folders: made fresh under $TMPDIR, gone with their contents when removed or destroyed.

#include "platform/services/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::TemporaryFolder;

namespace {

// Points $TMPDIR somewhere else for one test.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& path) {
        if (const char* old = std::getenv("TMPDIR")) {
            // Copied into a string at once, because the setenv below may invalidate the pointer
            // that getenv returned.
            old_ = old;
            hadOld_ = true;
        }
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (hadOld_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

private:
    std::string old_;
    // Tells a variable that was unset from one set to an empty string, so the destructor can
    // restore either state.
    bool hadOld_ = false;
};

}  // namespace

TEST(TemporaryFolder, IsMadeFreshUnderTmpdirAndRemovedWithItsContents) {
    engine::testing::TempDir base;
    // Declared after base, so it is destroyed first: $TMPDIR gets its old value back before base
    // goes.
    ScopedTmpDir tmpdir(base.Path());
    std::string first, second, error;
    {
        TemporaryFolder folder;
        EXPECT_TRUE(folder.Path().empty());
        ASSERT_TRUE(folder.Make("cutpath-run", error)) << error;
        first = folder.Path();
        EXPECT_EQ(fs::path(first).parent_path(), fs::path(base.Path()));
        // With position 0, rfind can match only at the very start, so this is a prefix test; what
        // follows the last dash is left open.
        EXPECT_EQ(fs::path(first).filename().string().rfind("cutpath-run-", 0), 0u) << first;
        EXPECT_TRUE(fs::is_empty(first));
        // A file inside a subfolder means the removal checked below has to be recursive: a plain
        // rmdir fails on a folder that is not empty.
        fs::create_directory(folder.File("data"));
        std::ofstream(folder.File("data/settings.db")) << "x";
        EXPECT_EQ(folder.File("data/settings.db"), first + "/data/settings.db");

        // Making again gives a new folder and removes the old one.
        ASSERT_TRUE(folder.Make("cutpath-run", error)) << error;
        second = folder.Path();
        EXPECT_NE(second, first);
        EXPECT_FALSE(fs::exists(first));
        EXPECT_TRUE(fs::is_directory(second));
    }
    EXPECT_FALSE(fs::exists(second)) << "the destructor removes the folder";

    TemporaryFolder folder;
    ASSERT_TRUE(folder.Make("cutpath-run", error)) << error;
    const std::string third = folder.Path();
    folder.Remove();
    // The second call finds nothing left to remove and must be harmless.
    folder.Remove();
    EXPECT_TRUE(folder.Path().empty());
    EXPECT_FALSE(fs::exists(third));
}

TEST(TemporaryFolder, NoUsableTemporaryFolderIsAOneLineError) {
    engine::testing::TempDir base;
    const std::string file = base / "plain-file";
    std::ofstream(file) << "not a folder";
    // One path that does not exist and one that is a regular file: no folder can be made directly
    // under either.
    for (const std::string& tmpdir : {base / "missing", file}) {
        SCOPED_TRACE(tmpdir);
        ScopedTmpDir scoped(tmpdir);
        TemporaryFolder folder;
        std::string error;
        EXPECT_FALSE(folder.Make("cutpath-run", error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(folder.Path().empty());
    }
}
