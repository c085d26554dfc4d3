#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/services/DebugLog.h"
#include "platform/storage/StoredSettings.h"
#include "support/TempDir.h"
#include "tests/storage/SqliteProbe.h"

using namespace engine;
using engine::testing::ReadFile;
using engine::testing::SqliteProbe;
using engine::testing::TempDir;
using engine::testing::WriteFile;
namespace fs = std::filesystem;

namespace {

// Ruins page 3 of a real settings file holding enough rows to span several pages.
void WriteCorruptSettingsFile(const std::string& path) {
    {
        SqliteProbe probe(path);
        probe.Exec("PRAGMA journal_mode = DELETE");
        probe.Exec(
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID");
        probe.Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO settings SELECT 'key-' || i, i FROM n");
    }
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 4u * 4096);
    for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
    WriteFile(path, bytes);
}

// What stands where settings.db goes: a damaged file, or something that is no file at all.
enum class Kind { FILE, DIRECTORY, LINK };

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    Kind kind = Kind::FILE;
};

// What the thing at `path` holds, to compare before and after the move: a file's bytes,
// a link's target, a directory's entries.
std::string Contents(const std::string& path, Kind kind) {
    std::error_code ec;
    switch (kind) {
        case Kind::FILE: return ReadFile(path);
        case Kind::LINK: return fs::read_symlink(path, ec).string();
        case Kind::DIRECTORY: break;
    }
    std::string names;
    for (const auto& entry : fs::directory_iterator(path, ec)) names += entry.path().filename().string() + ";";
    return names;
}

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage bytes",
         [](const std::string& path) {
             WriteFile(path, std::string(5000, '\x7f') + "not a database at all");
             WriteFile(path + "-wal", "garbage wal");
             WriteFile(path + "-shm", "garbage shm");
         }},
        {"foreign database",
         [](const std::string& path) {
             SqliteProbe(path).Exec(
                 "CREATE TABLE players (name TEXT, score INTEGER); INSERT INTO players VALUES ('x', 1)");
         }},
        {"our table next to another",
         [](const std::string& path) {
             SqliteProbe(path).Exec(
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID;"
                 "CREATE TABLE extra (x)");
         }},
        {"settings table of another shape",
         [](const std::string& path) { SqliteProbe(path).Exec("CREATE TABLE settings (key TEXT, value TEXT)"); }},
        {"corrupt page", WriteCorruptSettingsFile},
        {"a directory",
         [](const std::string& path) {
             fs::create_directory(path);
             WriteFile(path + "/inside", "kept");
         },
         Kind::DIRECTORY},
        {"a dangling symbolic link", [](const std::string& path) { fs::create_symlink(path + ".gone", path); },
         Kind::LINK},
        {"a link to /dev/null", [](const std::string& path) { fs::create_symlink("/dev/null", path); }, Kind::LINK},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, Kind::FILE},
    };
    return cases;
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The path after "moved to " in the store's log line.
std::string MovedPath(const std::string& line) {
    const std::string lead = " moved to ";
    const size_t start = line.find(lead);
    if (start == std::string::npos) return {};
    const size_t end = line.find("; ", start);
    return line.substr(start + lead.size(), end - start - lead.size());
}

// "<path>.damaged-<digits>".
bool IsDamagedName(const std::string& moved, const std::string& path) {
    const std::string lead = path + ".damaged-";
    return moved.size() > lead.size() && moved.rfind(lead, 0) == 0 &&
           moved.find_first_not_of("0123456789", lead.size()) == std::string::npos;
}

TEST(DamagedSettings, IsMovedAsideWithOneLogLineAndAFreshStoreWorks) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string path = tmp / StoredSettings::FILE_NAME;
        c.make(path);
        const bool pipe = fs::is_fifo(path);  // reading it would wait for a writer
        const std::string damaged = pipe ? "" : Contents(path, c.kind);
        const bool hadWal = fs::exists(path + "-wal");

        Debug::ScopedCapture log;
        {
            StoredSettings store;
            ASSERT_TRUE(store.Open(tmp.Path()));
            EXPECT_FALSE(store.HasKey("level"));
            store.SetInt("level", 5);
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0];

        // The line names both paths, and the moved file keeps the old bytes.
        EXPECT_NE(line.find(path + " "), std::string::npos) << line;
        const std::string moved = MovedPath(line);
        ASSERT_TRUE(IsDamagedName(moved, path)) << line;
        if (pipe) {
            EXPECT_TRUE(fs::is_fifo(moved));
        } else {
            EXPECT_TRUE(Contents(moved, c.kind) == damaged) << "what was moved aside was changed";
        }
        if (hadWal) {
            // SQLite rebuilds the -shm index on open; the -wal keeps its bytes.
            EXPECT_EQ(ReadFile(moved + "-wal"), "garbage wal");
            EXPECT_TRUE(fs::exists(moved + "-shm"));
        }

        // The fresh file keeps values and opens without complaint from now on.
        StoredSettings reopened;
        ASSERT_TRUE(reopened.Open(tmp.Path()));
        EXPECT_EQ(reopened.GetInt("level"), 5);
        EXPECT_EQ(log.Lines().size(), 1u);
        reopened.Close();
        const std::string movedName = fs::path(moved).filename().string();
        std::vector<std::string> expected = {"settings.db", movedName};
        if (hadWal) expected = {"settings.db", movedName, movedName + "-shm", movedName + "-wal"};
        EXPECT_EQ(FilesIn(tmp.Path()), expected);
    }
}

TEST(DamagedSettings, ASecondDamageInTheSameSecondGetsItsOwnName) {
    TempDir tmp;
    const std::string path = tmp / StoredSettings::FILE_NAME;
    Debug::ScopedCapture log;
    for (int i = 0; i < 3; ++i) {
        WriteFile(path, "junk " + std::to_string(i) + std::string(200, 'x'));
        StoredSettings store;
        ASSERT_TRUE(store.Open(tmp.Path()));
    }
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(FilesIn(tmp.Path()).size(), 4u);  // settings.db and three moved files, none overwritten
}

// A healthy file that another process holds locked is a passing problem: the
// store runs in memory and the file is left exactly as it was.
TEST(DamagedSettings, ALockedFileIsNeverMovedAside) {
    TempDir tmp;
    const std::string path = tmp / StoredSettings::FILE_NAME;
    SqliteProbe holder(path);
    holder.Exec("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID");
    holder.Exec("INSERT INTO settings VALUES ('level', 8)");
    holder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    Debug::ScopedCapture log;
    StoredSettings store;
    EXPECT_FALSE(store.Open(tmp.Path()));
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find("damaged"), std::string::npos) << log.Lines()[0];
    holder.Exec("COMMIT");
    EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"settings.db"});
    EXPECT_EQ(holder.Rows(), (std::map<std::string, int>{{"level", 8}}));
}

struct BadRowCase {
    const char* name;
    const char* row;       // SQL values of the bad row: key, value
    const char* shownKey;  // how the log line names its key
};

// One row that does not hold a text key and a 32-bit integer, in a table that is not
// STRICT: it is left out with one log line; every other key loads, the file stays, and
// writing that key later replaces the row.
TEST(DamagedSettings, ABadRowIsLeftOutAndTheOtherValuesAreKept) {
    const BadRowCase cases[] = {
        {"text", "('Level', 'abc')", "'Level'"},
        {"a fraction", "('Level', 3.7)", "'Level'"},
        {"a big real", "('Level', 1e10)", "'Level'"},
        {"above 32 bits", "('Level', 4294967296)", "'Level'"},
        {"below 32 bits", "('Level', -2147483649)", "'Level'"},
        {"a blob", "('Level', x'01')", "'Level'"},
        {"a blob for a key", "(x'4c', 5)", "a blob"},
    };
    for (const BadRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string path = tmp / StoredSettings::FILE_NAME;
        SqliteProbe(path).Exec(
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
            "INSERT INTO settings VALUES ('CurrentLevelNumber', 4), " +
            std::string(c.row) + ", ('Vibration', 0)");
        Debug::ScopedCapture log;
        {
            StoredSettings store;
            ASSERT_TRUE(store.Open(tmp.Path()));
            EXPECT_EQ(store.GetInt("CurrentLevelNumber"), 4);
            EXPECT_EQ(store.GetInt("Vibration", 1), 0);
            EXPECT_FALSE(store.HasKey("Level"));
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(c.shownKey), std::string::npos) << log.Lines()[0];
            EXPECT_EQ(log.Lines()[0].find("moved"), std::string::npos) << log.Lines()[0];
            store.SetInt("Level", 5);
        }
        EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"settings.db"});
        StoredSettings reopened;
        ASSERT_TRUE(reopened.Open(tmp.Path()));
        EXPECT_EQ(reopened.GetInt("Level"), 5);
        EXPECT_EQ(reopened.GetInt("CurrentLevelNumber"), 4);
    }
}

// A settings table that another tool made again with the same two columns, in another
// form (not STRICT, no NOT NULL, no primary key, other letter case), holding one bad row:
// the good rows load, the bad one is left out with one line, and the table is written again
// in the game's form (STRICT, so no bad value can come back) with the rows that loaded.
TEST(DamagedSettings, ATableMadeByAnotherToolKeepsItsGoodRowsAndTakesTheGameForm) {
    const char* const tables[] = {
        "CREATE TABLE settings (key TEXT, value INTEGER)",
        "create table settings (Key text primary key, Value integer)",
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
        "CREATE TABLE settings (key TEXT NOT NULL UNIQUE, value INTEGER DEFAULT 0)",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        TempDir tmp;
        const std::string path = tmp / StoredSettings::FILE_NAME;
        SqliteProbe(path).Exec(std::string(table) +
                               "; INSERT INTO settings VALUES ('Level', 6), ('CurrentLevelNumber', 'five'), "
                               "('AllLevelsCompleted', 1)");
        Debug::ScopedCapture log;
        {
            StoredSettings store;
            ASSERT_TRUE(store.Open(tmp.Path()));
            EXPECT_EQ(store.GetInt("Level"), 6);
            EXPECT_EQ(store.GetInt("AllLevelsCompleted"), 1);
            EXPECT_FALSE(store.HasKey("CurrentLevelNumber"));
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("'CurrentLevelNumber'"), std::string::npos) << log.Lines()[0];
            EXPECT_EQ(log.Lines()[0].find("moved"), std::string::npos) << log.Lines()[0];
            store.SetInt("CurrentLevelNumber", 5);
        }
        EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"settings.db"});
        SqliteProbe probe(path);
        EXPECT_NE(probe.QueryText("SELECT sql FROM sqlite_schema WHERE name = 'settings'").find("STRICT"),
                  std::string::npos);
        EXPECT_EQ(probe.Rows(),
                  (std::map<std::string, int>{{"AllLevelsCompleted", 1}, {"CurrentLevelNumber", 5}, {"Level", 6}}));
        StoredSettings reopened;
        ASSERT_TRUE(reopened.Open(tmp.Path()));
        EXPECT_EQ(log.Lines().size(), 1u);  // nothing more to say about the file
    }
}

// In the frame loop a save never waits for another process's lock: the frame-end write
// fails at once (a busy wait took 2 s each time), the values stay pending, and the write
// is tried again RETRY_FRAMES frames later until the file can be written.
TEST(DamagedSettings, ALockedFileNeverStallsAFrameAndIsWrittenOnceFree) {
    TempDir tmp;
    Debug::ScopedCapture log;
    StoredSettings store;
    ASSERT_TRUE(store.Open(tmp.Path()));
    store.SetSavesAtFrameEnd(true);
    SqliteProbe holder(store.FilePath());
    holder.Exec("BEGIN IMMEDIATE");  // another process writing: holds the write lock
    store.SetInt("Level", 2);
    EXPECT_TRUE(store.Save());
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 3 * StoredSettings::RETRY_FRAMES; ++frame) store.EndFrame();
    // Shorter than one busy wait (2 s) however slow the machine: the failing writes return at once.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
    EXPECT_EQ(store.PendingCount(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);  // one line for the whole failing stretch
    holder.Exec("COMMIT");
    for (int frame = 0; frame < StoredSettings::RETRY_FRAMES; ++frame) store.EndFrame();
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(holder.Rows(), (std::map<std::string, int>{{"Level", 2}}));
    store.SetSavesAtFrameEnd(false);
}

}  // namespace
