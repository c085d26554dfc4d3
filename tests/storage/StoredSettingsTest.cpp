#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/services/DebugLog.h"
#include "platform/storage/StoredSettings.h"
#include "support/TempDir.h"
#include "tests/storage/SqliteProbe.h"

using namespace engine;
using engine::testing::SqliteProbe;
using engine::testing::TempDir;

namespace {

TEST(StoredSettings, WorksInMemoryWhenNeverOpened) {
    StoredSettings store;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("level", 7), 7);
    EXPECT_EQ(store.GetInt("level"), 0);
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("level", 3);
    EXPECT_TRUE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", 7), 3);
    store.SetInt("level", -4);
    EXPECT_EQ(store.GetInt("level", 7), -4);
    store.DeleteKey("level");
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", 7), 7);
    EXPECT_TRUE(store.Save());
}

TEST(StoredSettings, ValuesSurviveCloseAndReopenAndTheDestructorFlushes) {
    TempDir tmp;
    Debug::ScopedCapture log;
    {
        StoredSettings store;
        ASSERT_TRUE(store.Open(tmp.Path()));
        EXPECT_EQ(store.FilePath(), tmp / StoredSettings::FILE_NAME);
        store.SetInt("level", 12);
        store.SetInt("coins", 2147483647);
        store.SetInt("debt", -2147483647 - 1);
        store.SetInt("gone", 1);
        store.Save();
        store.DeleteKey("gone");
        store.Close();
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.GetInt("level"), 12);  // still readable in memory after Close
    }
    {
        StoredSettings store;
        ASSERT_TRUE(store.Open(tmp.Path()));
        EXPECT_EQ(store.GetInt("level"), 12);
        EXPECT_EQ(store.GetInt("coins"), 2147483647);
        EXPECT_EQ(store.GetInt("debt"), -2147483647 - 1);
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("absent", 99), 99);
        store.SetInt("level", 13);  // no Save, no Close: the destructor flushes
    }
    StoredSettings store;
    ASSERT_TRUE(store.Open(tmp.Path()));
    EXPECT_EQ(store.GetInt("level"), 13);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StoredSettings, OpenReplacesTheInMemoryTable) {
    TempDir a, b;
    Debug::ScopedCapture log;
    StoredSettings store;
    store.SetInt("memory-only", 1);
    ASSERT_TRUE(store.Open(a.Path()));
    EXPECT_FALSE(store.HasKey("memory-only"));
    store.SetInt("in-a", 1);
    ASSERT_TRUE(store.Open(b.Path()));  // closes a, saving in-a there
    EXPECT_FALSE(store.HasKey("in-a"));
    ASSERT_TRUE(store.Open(a.Path()));
    EXPECT_EQ(store.GetInt("in-a"), 1);
}

TEST(StoredSettings, SaveWritesOnlyWhatChangedSinceTheLastFlushInWalMode) {
    TempDir tmp;
    Debug::ScopedCapture log;
    StoredSettings store;
    ASSERT_TRUE(store.Open(tmp.Path()));
    SqliteProbe probe(store.FilePath());
    EXPECT_EQ(probe.QueryText("PRAGMA journal_mode"), "wal");

    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    EXPECT_TRUE(probe.Rows().empty());  // nothing reaches the file before a flush
    EXPECT_EQ(store.PendingCount(), 3u);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(probe.Rows(), (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));

    // Change the file behind the store's back: a rewrite of a or c would undo this.
    probe.Exec("UPDATE settings SET value = 100 WHERE key = 'a'; UPDATE settings SET value = 300 WHERE key = 'c'");
    store.SetInt("b", 20);
    store.SetInt("c", 30);
    store.SetInt("c", 3);  // back to the flushed value: not a change
    store.SetInt("d", 4);
    store.DeleteKey("d");  // added and removed between flushes: not a change
    store.SetInt("e", 5);
    store.DeleteKey("e");
    store.SetInt("e", 6);
    EXPECT_EQ(store.PendingCount(), 4u);  // b, c, d, e
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(probe.Rows(), (std::map<std::string, int>{{"a", 100}, {"b", 20}, {"c", 300}, {"e", 6}}));

    store.DeleteKey("b");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(probe.Rows(), (std::map<std::string, int>{{"a", 100}, {"c", 300}, {"e", 6}}));

    // A flush with nothing to write does not touch the file at all.
    const std::string version = probe.QueryText("PRAGMA data_version");
    store.SetInt("e", 7);
    store.SetInt("e", 6);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(probe.QueryText("PRAGMA data_version"), version);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StoredSettings, KeysAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --",
        "quote ' and \" double",
        "?1",
        "",
        "line\nbreak",
        std::string("nul\0inside", 10),
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",  // UTF-8
        "settings",
    };
    TempDir tmp;
    Debug::ScopedCapture log;
    {
        StoredSettings store;
        ASSERT_TRUE(store.Open(tmp.Path()));
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 1);
    }
    StoredSettings store;
    ASSERT_TRUE(store.Open(tmp.Path()));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 1) << i;
    std::map<std::string, int> expected;
    for (size_t i = 0; i < keys.size(); ++i) expected[keys[i]] = static_cast<int>(i) + 1;
    SqliteProbe probe(store.FilePath());
    EXPECT_EQ(probe.Rows(), expected);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StoredSettings, AFolderThatCannotHoldTheFileLeavesTheStoreInMemory) {
    TempDir tmp;
    Debug::ScopedCapture log;
    StoredSettings store;
    EXPECT_FALSE(store.Open(tmp / "missing"));
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(tmp / "missing/settings.db"), std::string::npos) << log.Lines()[0];
    store.SetInt("level", 2);
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Open(""));  // an unresolved data directory never means the root folder
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_FALSE(store.IsOpen());
}

TEST(StoredSettings, AFailedSaveKeepsTheChangesPending) {
    TempDir tmp;
    Debug::ScopedCapture log;
    StoredSettings store;
    ASSERT_TRUE(store.Open(tmp.Path()));
    store.SetInt("a", 1);
    SqliteProbe probe(store.FilePath());
    probe.Exec("BEGIN IMMEDIATE");  // holds the write lock: the store's flush times out
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("stay pending"), std::string::npos) << log.Lines()[0];
    probe.Exec("COMMIT");
    EXPECT_EQ(store.PendingCount(), 1u);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(probe.Rows(), (std::map<std::string, int>{{"a", 1}}));
}

// Counts what the store tells its sync, and whether the file already held the write then.
class RecordingSync final : public StorageSync {
public:
    explicit RecordingSync(std::vector<std::map<std::string, int>>& seen) : seen_(seen) {}
    void AfterWrite(const std::string& filePath) override { seen_.push_back(SqliteProbe(filePath).Rows()); }

private:
    std::vector<std::map<std::string, int>>& seen_;
};

TEST(StoredSettings, TheSyncHearsOfEveryWriteAfterItIsInTheFileAndOfNothingElse) {
    TempDir tmp;
    Debug::ScopedCapture log;
    std::vector<std::map<std::string, int>> seen;
    StoredSettings store;
    store.SetSync(std::make_unique<RecordingSync>(seen));
    store.SetInt("memory", 1);
    EXPECT_TRUE(store.Save());  // in memory only: no file, nothing to carry on
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(store.Open(tmp.Path()));
    EXPECT_TRUE(seen.empty());  // opening writes no values
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("a", 2);
    store.SetInt("a", 1);  // back to what the file holds
    ASSERT_TRUE(store.Save());
    store.SetInt("b", 2);
    store.Close();  // the closing save writes too
    EXPECT_EQ(seen, (std::vector<std::map<std::string, int>>{{{"a", 1}}, {{"a", 1}, {"b", 2}}}));

    EXPECT_NE(store.SetSync(nullptr), nullptr);  // hands the sync back
}

TEST(StoredSettings, GlobalStoreIsOneInstanceThatReopens) {
    TempDir tmp;
    Debug::ScopedCapture log;
    StoredSettings& global = StoredSettings::Global();
    EXPECT_EQ(&global, &StoredSettings::Global());
    ASSERT_TRUE(global.Open(tmp.Path()));
    global.SetInt("launches", 1);
    global.Close();
    ASSERT_TRUE(global.Open(tmp.Path()));
    EXPECT_EQ(global.GetInt("launches"), 1);
    global.Close();  // the folder goes away with the test
}

// A real second process: the child opens the global store, writes and leaves
// through exit(), so only the global's destructor can have flushed the value.
TEST(StoredSettings, ACleanExitOfAnotherProcessKeepsItsValues) {
    TempDir tmp;
    StoredSettings::Global().Close();  // never carry an open connection across fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Debug::SetStderrEnabled(false);
        const bool opened = StoredSettings::Global().Open(tmp.Path());
        StoredSettings::Global().SetInt("from-child", 42);
        std::exit(opened ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Debug::ScopedCapture log;
    StoredSettings store;
    ASSERT_TRUE(store.Open(tmp.Path()));
    EXPECT_EQ(store.GetInt("from-child"), 42);
}

}  // namespace
