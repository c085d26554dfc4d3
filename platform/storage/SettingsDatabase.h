#pragma once
// SettingsDatabase: one open settings file on SQLite, checked when opened, written in
// single transactions. Used only by StoredSettings; SQLite types stay in the .cpp.
//
// The file holds exactly one table, settings(key TEXT PRIMARY KEY, value INTEGER),
// in WAL journal mode. A file that is not SQLite, fails the integrity check or holds
// other tables is "damaged", and so is anything but a regular file in its place (a
// directory, a device, a dangling symbolic link); one that cannot be opened for
// another reason (locked, unreadable, missing folder) is a plain failure and is
// never touched. A single row that is not a text key with a 32-bit integer value is
// skipped and reported; the other rows load. A settings table with the same two
// columns (key TEXT, value INTEGER) in another form (made by another tool: not STRICT,
// no NOT NULL, no primary key) is read the same way and then rewritten in the game's
// form, in one transaction, with the rows that were read.
//
// A file that can be read but not written (a read-only folder, a full disk) can still
// be read whole with Read(), without keeping it open.
//
// Writes never wait for another process: a locked file fails the write at once (the
// caller keeps its changes and tries again later), except where the caller allows a
// wait (the last save at exit).
//
// Test hook: with CUTPATH_TEST_EXIT_AFTER_COMMITS=N in the environment, the process
// ends with _exit(TEST_EXIT_CODE) right after its Nth committed write, as if killed
// there (the crash-consistency test counts on it).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/KeepRule.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using SettingsTable = std::map<std::string, int, std::less<>>;

// One key to write: a value to store, or nullopt to delete the key.
struct SettingChange {
    std::string_view key;  // points into the caller's table for the length of one Write
    std::optional<int> value;
    const KeepRule* keep = nullptr;  // the key's rule (owned by the caller); null: always written
    // Filled by a successful Write: the rule kept the file's value, which is `stored`.
    bool kept = false;
    std::optional<int> stored;
};

class SettingsDatabase {
public:
    static constexpr int TEST_EXIT_CODE = 86;  // exit status of the commit test hook

    enum class OpenStatus {
        OK,       // opened; values were loaded
        DAMAGED,  // the file is damaged or foreign; it is closed again and may be moved aside
        FAILED,   // could not open for another reason; the file was left as it is
        LOCKED,   // another process held the file for longer than the open waits; left as it is
    };

    // What Open found.
    struct OpenReport {
        OpenStatus status = OpenStatus::FAILED;
        std::string error;                     // why, when status is not OK
        std::vector<std::string> skippedRows;  // one line per row left out (status OK)
    };

    // Opens (creating when missing) the file at path and loads every good row into
    // values (cleared first). On anything but OK, returns null, fills report.error and
    // leaves the file closed.
    static std::unique_ptr<SettingsDatabase> Open(const std::string& path, SettingsTable& values, OpenReport& report);

    // Reads the file at path read-only, as Open would load it, and closes it again:
    // nothing is written or created (no -wal, no -shm, no table). For a file that Open
    // could not open for writing. False, with report.error filled, when it cannot be read
    // either (values cleared).
    static bool Read(const std::string& path, SettingsTable& values, OpenReport& report);

    // Renames path to "<path>.damaged-<unix time>" (with "-N" added when that name
    // is taken), and its -wal and -shm files alongside it, so that a fresh database
    // can take the name. Returns false with error filled when path could not be
    // moved or a -wal/-shm file could be neither moved nor removed.
    static bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Applies every change in one transaction: all of them or, on failure (error
    // filled, false returned), none. Waits up to waitMs for another process's lock
    // (0: fails at once when the file is locked). Inside the transaction, before any
    // change is applied, each change's keep rule is asked with the file's values and
    // `mine` (the caller's values); a change it keeps is not written and is marked kept
    // with the stored value.
    bool Write(std::vector<SettingChange>& changes, const SettingLookup& mine, std::string& error, int waitMs = 0);

private:
    explicit SettingsDatabase(sqlite3* db) : db_(db) {}
    bool Prepare(std::string& error);
    bool Apply(const SettingChange& change);
    // The file's value of key inside the current transaction (nullopt: absent or unreadable).
    std::optional<int> Stored(std::string_view key);

    sqlite3* db_;                     // owned connection
    sqlite3_stmt* upsert_ = nullptr;  // owned; INSERT .. ON CONFLICT DO UPDATE
    sqlite3_stmt* erase_ = nullptr;   // owned; DELETE by key
    sqlite3_stmt* select_ = nullptr;  // owned; SELECT value by key, for the keep rules
    static inline long commits_ = 0;  // committed writes of this process, for the test hook
};

}  // namespace engine
