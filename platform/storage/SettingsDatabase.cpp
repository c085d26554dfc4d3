#include "platform/storage/SettingsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

namespace engine {

namespace {

using OpenStatus = SettingsDatabase::OpenStatus;
namespace fs = std::filesystem;

constexpr const char* CREATE_TABLE =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* UPSERT =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* ERASE = "DELETE FROM settings WHERE key = ?1";
constexpr int OPEN_WAIT_MS = 2000;       // at start-up, another process holding the file: wait this long, then fail
constexpr size_t SHOWN_TEXT_BYTES = 40;  // of a skipped row's key or value in its report

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int PrepareResult() const { return rc_; }
    int Step() { return sqlite3_step(stmt_); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int Type(int column) const { return sqlite3_column_type(stmt_, column); }
    sqlite3_int64 Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Corruption and "not a database" mean the file itself is bad; anything else
// (busy, I/O, permissions) is a problem of the moment and leaves the file alone.
OpenStatus StatusFor(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenStatus::DAMAGED : OpenStatus::FAILED;
}

OpenStatus Fail(sqlite3* db, int rc, const char* what, std::string& error) {
    error = std::string(what) + ": " + sqlite3_errmsg(db);
    return StatusFor(rc);
}

// Runs a statement that returns no rows we need.
OpenStatus Exec(sqlite3* db, const char* sql, std::string& error) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? OpenStatus::OK : Fail(db, rc, sql, error);
}

OpenStatus CheckIntegrity(sqlite3* db, std::string& error) {
    Statement check(db, "PRAGMA integrity_check");
    if (check.PrepareResult() != SQLITE_OK) return Fail(db, check.PrepareResult(), "integrity check", error);
    const int rc = check.Step();
    if (rc != SQLITE_ROW) return Fail(db, rc, "integrity check", error);
    const std::string first = check.Text(0);
    if (first == "ok") return OpenStatus::OK;
    error = "integrity check: " + first;
    return OpenStatus::DAMAGED;
}

// Names of every table, index, view and trigger that is not SQLite's own.
OpenStatus ListSchema(sqlite3* db, std::set<std::string>& names, std::string& error) {
    Statement list(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (list.PrepareResult() != SQLITE_OK) return Fail(db, list.PrepareResult(), "reading the schema", error);
    int rc;
    while ((rc = list.Step()) == SQLITE_ROW) names.insert(list.Text(0));
    return rc == SQLITE_DONE ? OpenStatus::OK : Fail(db, rc, "reading the schema", error);
}

// The settings table has exactly the columns this code writes.
OpenStatus CheckShape(sqlite3* db, std::string& error) {
    struct Column {
        const char* name;
        const char* type;
        int primaryKey;
    };
    static constexpr Column EXPECTED[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    Statement info(db, "PRAGMA table_info(settings)");
    if (info.PrepareResult() != SQLITE_OK) return Fail(db, info.PrepareResult(), "reading the table", error);
    size_t count = 0;
    int rc;
    while ((rc = info.Step()) == SQLITE_ROW) {
        const bool matches = count < std::size(EXPECTED) && info.Text(1) == EXPECTED[count].name &&
                             info.Text(2) == EXPECTED[count].type && info.Int(3) == 1 &&
                             info.Int(5) == EXPECTED[count].primaryKey;
        if (!matches) break;
        ++count;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(db, rc, "reading the table", error);
    if (rc == SQLITE_DONE && count == std::size(EXPECTED)) return OpenStatus::OK;
    error = "the settings table has columns of another shape";
    return OpenStatus::DAMAGED;
}

// An empty schema is a new file (fresh set); otherwise it must hold our table only.
OpenStatus CheckSchema(sqlite3* db, bool& fresh, std::string& error) {
    std::set<std::string> names;
    if (OpenStatus s = ListSchema(db, names, error); s != OpenStatus::OK) return s;
    fresh = names.empty();
    if (fresh) return OpenStatus::OK;
    if (names != std::set<std::string>{"settings"}) {
        error = "not a settings database (it holds:";
        for (const std::string& name : names) error += " " + name;
        error += ")";
        return OpenStatus::DAMAGED;
    }
    return CheckShape(db, error);
}

OpenStatus UseWal(sqlite3* db, std::string& error) {
    Statement mode(db, "PRAGMA journal_mode = WAL");
    if (mode.PrepareResult() != SQLITE_OK) return Fail(db, mode.PrepareResult(), "journal mode", error);
    const int rc = mode.Step();
    if (rc != SQLITE_ROW) return Fail(db, rc, "journal mode", error);
    // A file system without shared memory keeps the old mode; the store still works.
    return Exec(db, "PRAGMA synchronous = NORMAL", error);
}

// A row's column as its report shows it: the text, cut short, or what kind of value it is.
std::string Shown(const Statement& rows, int column) {
    switch (rows.Type(column)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_BLOB: return "a blob";
        default: break;
    }
    std::string text = rows.Text(column);
    if (text.size() > SHOWN_TEXT_BYTES) text = text.substr(0, SHOWN_TEXT_BYTES) + "...";
    return "'" + text + "'";
}

OpenStatus Load(sqlite3* db, SettingsTable& values, std::vector<std::string>& skipped, std::string& error) {
    Statement rows(db, "SELECT key, value FROM settings");
    if (rows.PrepareResult() != SQLITE_OK) return Fail(db, rows.PrepareResult(), "loading", error);
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        const sqlite3_int64 value = rows.Int(1);
        if (rows.Type(0) != SQLITE_TEXT) {
            skipped.push_back("a row whose key " + Shown(rows, 0) + " is not text");
        } else if (rows.Type(1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            skipped.push_back("the row " + Shown(rows, 0) + ": its value " + Shown(rows, 1) +
                              " is not a 32-bit integer");
        } else {
            values[rows.Text(0)] = static_cast<int>(value);
        }
    }
    return rc == SQLITE_DONE ? OpenStatus::OK : Fail(db, rc, "loading", error);
}

OpenStatus CheckAndLoad(sqlite3* db, SettingsTable& values, std::vector<std::string>& skipped, std::string& error) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, OPEN_WAIT_MS);
    // Until the file passes, closing must not checkpoint: that would delete a
    // -wal that belongs with a damaged file. Open() turns it back on.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The checks only read, so a damaged or foreign file is moved aside untouched.
    bool fresh = false;
    if (OpenStatus s = CheckIntegrity(db, error); s != OpenStatus::OK) return s;
    if (OpenStatus s = CheckSchema(db, fresh, error); s != OpenStatus::OK) return s;
    if (!fresh) {
        if (OpenStatus s = Load(db, values, skipped, error); s != OpenStatus::OK) return s;
    }
    if (OpenStatus s = UseWal(db, error); s != OpenStatus::OK) return s;
    return fresh ? Exec(db, CREATE_TABLE, error) : OpenStatus::OK;
}

// Whether anything, a dangling symbolic link included, has this name.
bool Taken(const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(name, ec));
}

// Free name for the moved file: the same time with -2, -3, .. when it is taken.
std::string DamagedName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    for (int n = 2; Taken(name) || Taken(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Nothing, or a regular file (through symbolic links), may stand where the database goes;
// anything else would never hold our table. Anything else is damaged, with why in error.
bool IsFileOrFree(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (!fs::exists(link)) return true;
    const fs::file_status target = fs::status(path, ec);
    if (fs::is_regular_file(target)) return true;
    if (fs::is_symlink(link) && !fs::exists(target)) {
        error = "a symbolic link to nothing";
    } else if (fs::is_directory(target)) {
        error = "a directory, not a file";
    } else {
        error = "not a regular file (a device, a pipe or a socket)";
    }
    return false;
}

// The test hook's commit budget: -1 when not asked for.
long CommitsBeforeTestExit() {
    static const long budget = [] {
        const char* text = std::getenv("CUTPATH_TEST_EXIT_AFTER_COMMITS");
        return text && *text ? std::strtol(text, nullptr, 10) : -1L;
    }();
    return budget;
}

}  // namespace

std::unique_ptr<SettingsDatabase> SettingsDatabase::Open(const std::string& path, SettingsTable& values,
                                                         OpenReport& report) {
    values.clear();
    report = OpenReport();
    if (!IsFileOrFree(path, report.error)) {
        report.status = OpenStatus::DAMAGED;
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    report.status = rc == SQLITE_OK ? CheckAndLoad(db, values, report.skippedRows, report.error)
                                    : Fail(db, rc, "opening", report.error);
    if (report.status == OpenStatus::OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(db));
        if (database->Prepare(report.error)) return database;
        report.status = OpenStatus::FAILED;
        values.clear();
        return nullptr;  // the destructor closed the connection
    }
    report.skippedRows.clear();
    values.clear();
    sqlite3_close(db);
    return nullptr;
}

bool SettingsDatabase::MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    movedTo = DamagedName(path);
    std::error_code ec;
    fs::rename(path, movedTo, ec);
    if (ec) {
        error = "cannot rename " + path + ": " + ec.message();
        return false;
    }
    // A left-over -wal would be replayed into the fresh file, so it must go either way.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, movedTo + suffix, ec);
        if (ec && !fs::remove(side, ec)) {
            error = "cannot move or remove " + side + ": " + ec.message();
            return false;
        }
    }
    return true;
}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close(db_);  // the last connection to close checkpoints and removes the -wal
}

bool SettingsDatabase::Prepare(std::string& error) {
    if (sqlite3_prepare_v2(db_, UPSERT, -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, ERASE, -1, &erase_, nullptr) == SQLITE_OK) {
        return true;
    }
    error = std::string("preparing statements: ") + sqlite3_errmsg(db_);
    return false;
}

bool SettingsDatabase::Apply(const SettingChange& change) {
    assert(change.key.size() <= static_cast<size_t>(INT_MAX));
    sqlite3_stmt* stmt = change.value ? upsert_ : erase_;
    // The key is bound, never spliced into the SQL; SQLITE_STATIC since it outlives the step.
    sqlite3_bind_text(stmt, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
    if (change.value) sqlite3_bind_int(stmt, 2, *change.value);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool SettingsDatabase::Write(const std::vector<SettingChange>& changes, std::string& error, int waitMs) {
    sqlite3_busy_timeout(db_, waitMs);
    if (Exec(db_, "BEGIN IMMEDIATE", error) != OpenStatus::OK) return false;
    for (const SettingChange& change : changes) {
        if (!Apply(change)) {
            error = std::string("writing: ") + sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (Exec(db_, "COMMIT", error) != OpenStatus::OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (const long budget = CommitsBeforeTestExit(); budget >= 0 && ++commits_ >= budget) _exit(TEST_EXIT_CODE);
    return true;
}

}  // namespace engine
