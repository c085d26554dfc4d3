#include "platform/storage/SettingsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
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
constexpr const char* SELECT = "SELECT value FROM settings WHERE key = ?1";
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
    // Binds (key, value) to ?1 and ?2, runs the statement once and resets it: SQLITE_OK when it ran.
    int BindAndStep(const std::string& key, int value) {
        sqlite3_bind_text(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 2, value);
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Corruption and "not a database" mean the file itself is bad; anything else
// (busy, I/O, permissions) is a problem of the moment and leaves the file alone.
OpenStatus StatusFor(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return OpenStatus::DAMAGED;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenStatus::LOCKED;
        default: return OpenStatus::FAILED;
    }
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

bool SameWord(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == y;
           });
}

// The settings table has the two columns this code reads: key TEXT, then value INTEGER
// (names and types in any letter case). `ours`: it is also in the form that CREATE_TABLE
// makes; a table made by another tool (not STRICT, no NOT NULL, no primary key) is not.
OpenStatus CheckShape(sqlite3* db, bool& ours, std::string& error) {
    struct Column {
        const char* name;
        const char* type;
    };
    static constexpr Column EXPECTED[] = {{"KEY", "TEXT"}, {"VALUE", "INTEGER"}};
    Statement info(db, "PRAGMA table_info(settings)");
    if (info.PrepareResult() != SQLITE_OK) return Fail(db, info.PrepareResult(), "reading the table", error);
    size_t count = 0;
    int rc;
    while ((rc = info.Step()) == SQLITE_ROW) {
        const bool matches = count < std::size(EXPECTED) && SameWord(info.Text(1), EXPECTED[count].name) &&
                             SameWord(info.Text(2), EXPECTED[count].type);
        if (!matches) break;
        ++count;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(db, rc, "reading the table", error);
    if (rc != SQLITE_DONE || count != std::size(EXPECTED)) {
        error = "the settings table has columns of another shape";
        return OpenStatus::DAMAGED;
    }
    Statement made(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    if (made.PrepareResult() != SQLITE_OK) return Fail(db, made.PrepareResult(), "reading the schema", error);
    rc = made.Step();
    if (rc != SQLITE_ROW) return Fail(db, rc, "reading the schema", error);
    ours = made.Text(0) == CREATE_TABLE;
    return OpenStatus::OK;
}

// An empty schema is a new file (fresh set); otherwise it must hold our table only.
OpenStatus CheckSchema(sqlite3* db, bool& fresh, bool& ours, std::string& error) {
    std::set<std::string> names;
    if (OpenStatus s = ListSchema(db, names, error); s != OpenStatus::OK) return s;
    fresh = names.empty();
    ours = fresh;
    if (fresh) return OpenStatus::OK;
    if (names != std::set<std::string>{"settings"}) {
        error = "not a settings database (it holds:";
        for (const std::string& name : names) error += " " + name;
        error += ")";
        return OpenStatus::DAMAGED;
    }
    return CheckShape(db, ours, error);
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

// Replaces a table of another form by the game's, holding `values` (what Load read), in
// one transaction: a failure leaves the file as it was.
OpenStatus Rewrite(sqlite3* db, const SettingsTable& values, std::string& error) {
    if (OpenStatus s = Exec(db, "BEGIN IMMEDIATE", error); s != OpenStatus::OK) return s;
    OpenStatus status = Exec(db, "DROP TABLE settings", error);
    if (status == OpenStatus::OK) status = Exec(db, CREATE_TABLE, error);
    if (status == OpenStatus::OK) {
        Statement insert(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)");
        int rc = insert.PrepareResult();
        for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
            rc = insert.BindAndStep(it->first, it->second);
        }
        if (rc != SQLITE_OK) status = Fail(db, rc, "rewriting the settings table", error);
    }
    if (status == OpenStatus::OK) status = Exec(db, "COMMIT", error);
    if (status != OpenStatus::OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return status;
}

// The checks and the load that a read-only reader and a writer share: nothing is written.
OpenStatus CheckAndRead(sqlite3* db, SettingsTable& values, std::vector<std::string>& skipped, bool& fresh, bool& ours,
                        std::string& error) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, OPEN_WAIT_MS);
    // Until the file passes, closing must not checkpoint: that would delete a
    // -wal that belongs with a damaged file. Open() turns it back on.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The checks only read, so a damaged or foreign file is moved aside untouched.
    if (OpenStatus s = CheckIntegrity(db, error); s != OpenStatus::OK) return s;
    if (OpenStatus s = CheckSchema(db, fresh, ours, error); s != OpenStatus::OK) return s;
    return fresh ? OpenStatus::OK : Load(db, values, skipped, error);
}

OpenStatus CheckAndLoad(sqlite3* db, SettingsTable& values, std::vector<std::string>& skipped, std::string& error) {
    bool fresh = false, ours = false;
    if (OpenStatus s = CheckAndRead(db, values, skipped, fresh, ours, error); s != OpenStatus::OK) return s;
    if (OpenStatus s = UseWal(db, error); s != OpenStatus::OK) return s;
    if (fresh) return Exec(db, CREATE_TABLE, error);
    return ours ? OpenStatus::OK : Rewrite(db, values, error);
}

// An SQLite URI naming the file at path, with its query; every byte of the path that a URI
// could read otherwise ('?', '#', '%', spaces, ..) is written as %XX.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += c;
        } else {
            uri += '%';
            uri += HEX[byte >> 4];
            uri += HEX[byte & 0xF];
        }
    }
    return uri + "?" + query;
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
        // A statement that does not prepare (our table, so not for its shape) is a failure of the moment.
        report.status = OpenStatus::FAILED;
        values.clear();
        return nullptr;  // the destructor closed the connection
    }
    report.skippedRows.clear();
    values.clear();
    sqlite3_close(db);
    return nullptr;
}

bool SettingsDatabase::Read(const std::string& path, SettingsTable& values, OpenReport& report) {
    values.clear();
    report = OpenReport();
    if (!IsFileOrFree(path, report.error)) {
        report.status = OpenStatus::DAMAGED;
        return false;
    }
    // Read-only first; a WAL file in a folder where its -shm cannot be made opens only as
    // immutable (whatever a -wal left by a crash holds is not seen then).
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path, query);
        const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool fresh = false, ours = false;
        report.error.clear();
        report.skippedRows.clear();
        values.clear();
        report.status = rc == SQLITE_OK ? CheckAndRead(db, values, report.skippedRows, fresh, ours, report.error)
                                        : Fail(db, rc, "opening to read", report.error);
        sqlite3_close(db);
        if (report.status == OpenStatus::OK && fresh) {
            report.status = OpenStatus::FAILED;
            report.error = "it holds no settings table";
        }
        if (report.status == OpenStatus::OK) return true;
        // Held by another process: an immutable read could see a write half done.
        if (report.status == OpenStatus::LOCKED) break;
    }
    values.clear();
    report.skippedRows.clear();
    return false;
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
    sqlite3_finalize(select_);
    sqlite3_close(db_);  // the last connection to close checkpoints and removes the -wal
}

bool SettingsDatabase::Prepare(std::string& error) {
    if (sqlite3_prepare_v2(db_, UPSERT, -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, ERASE, -1, &erase_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, SELECT, -1, &select_, nullptr) == SQLITE_OK) {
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

std::optional<int> SettingsDatabase::Stored(std::string_view key) {
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<int> value;
    if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(select_, 0);
        if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

bool SettingsDatabase::Write(std::vector<SettingChange>& changes, const SettingLookup& mine, std::string& error,
                             int waitMs) {
    sqlite3_busy_timeout(db_, waitMs);
    // IMMEDIATE takes the write lock first: what the rules read below cannot change before COMMIT.
    if (Exec(db_, "BEGIN IMMEDIATE", error) != OpenStatus::OK) return false;
    // Every rule sees the file as it was before this write, whatever order the changes come in.
    const SettingLookup stored = [this](std::string_view key) { return Stored(key); };
    for (SettingChange& change : changes) {
        change.kept = change.keep && *change.keep && (*change.keep)(change.key, stored, mine);
        change.stored = change.kept ? Stored(change.key) : std::nullopt;
    }
    for (const SettingChange& change : changes) {
        if (change.kept) continue;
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
