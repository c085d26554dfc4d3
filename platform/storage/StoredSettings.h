#pragma once
// StoredSettings: integer values by string key, read and written in memory and
// flushed to settings.db (SQLite) in the data directory.
//
// Reads and writes only touch the in-memory table, so a write is visible to the
// next read at once. A save writes exactly the keys whose value differs from what
// the last flush wrote (set, changed or deleted) in one transaction. Close() and
// the destructor save too, so a clean exit keeps everything.
//
// Saving in the frame loop: while SetSavesAtFrameEnd(true) is on, Save() only asks,
// and EndFrame() (the last thing of each frame) writes everything asked for during
// the frame in one transaction, so what one game event writes is stored whole or
// not at all. Such a write never waits for a lock held by another process: it
// fails at once, the values stay pending and the write is tried again
// RETRY_FRAMES frames later (one log line when saving starts failing, one when it
// works again). Outside the frame loop (tools, tests) Save() writes at once.
//
// A store that was never opened (or whose file could not be opened) works in
// memory only: tests and tools use it so, and the game keeps running on it when
// the disk fails. A file that can be read but not written (a read-only folder, a
// full disk) is read, closed again and played on from what it held, with one log
// line that progress will not be saved. A damaged or foreign settings.db, or
// anything but a file in its place, is moved aside with one log line and a fresh
// file is started; a single row that does not hold an integer is left out with a
// log line and the rest is kept. At exit, Close() waits CLOSE_WAIT_MS for another
// process's lock; what it still cannot write is lost, and the log says so.
//
// Several processes on one file: a key with a keep rule (SetKeepRule, see KeepRule.h)
// is written only when its rule allows it against what the file holds inside the
// write's transaction; when the rule keeps the file's value, that key is not written
// (one log line) and this store goes on with its own value in memory, so that its
// keys stay consistent with each other; the next Open reads the file's. The game
// registers rules for its progress, which must never go down whichever run saves
// last. Not thread-safe: the game's one thread owns it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/SettingsDatabase.h"
#include "platform/storage/StorageSync.h"

namespace engine {

class StoredSettings {
public:
    static constexpr const char* FILE_NAME = "settings.db";
    static constexpr int RETRY_FRAMES = 60;  // frames between tries of a failed frame-end save
    // The save at Close() (the last one at exit) waits this long for another process's
    // lock; changes it still cannot write are lost, and the log says so.
    static constexpr int CLOSE_WAIT_MS = 2000;

    StoredSettings();
    ~StoredSettings();  // Close()
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // The store the game uses. The app opens it with the data directory and closes
    // it on shutdown; tests may open it on a temporary folder. Its destructor at
    // process exit saves whatever is still pending.
    static StoredSettings& Global();

    // Closes the current file (saving), then opens directory/settings.db (created
    // when missing) and replaces the in-memory table by its contents; values set
    // before Open and never saved to this file are dropped. Returns false, with a
    // log line, when the file cannot be written (an empty directory included): the
    // store then works in memory only, starting from what the file holds when it
    // could still be read, else empty. A damaged file is moved aside and counts as
    // success when the fresh file opens.
    bool Open(const std::string& directory);
    // Closes the current file (saving) and starts an empty table in memory only,
    // silently: for a run whose caller has already said that nothing will be kept.
    void OpenInMemory();
    // Saves pending changes and closes the file. The values stay readable and
    // writable in memory. Does nothing more on a store that is not open.
    void Close();
    bool IsOpen() const { return database_ != nullptr; }
    // Full path of the open file; empty when in memory only.
    const std::string& FilePath() const { return filePath_; }

    int GetInt(std::string_view key, int absentValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Outside the frame loop: writes the pending changes in one transaction now.
    // Returns false, with a log line, when the write fails; the changes then stay
    // pending for the next save. In memory only, drops the pending list and returns
    // true. In the frame loop (SetSavesAtFrameEnd): asks EndFrame() to write them and
    // returns true.
    bool Save();
    // Turns the coalescing of Save() requests until EndFrame() on or off.
    void SetSavesAtFrameEnd(bool on) { savesAtFrameEnd_ = on; }
    // End of a frame: writes what Save() asked for (or a failed save whose pause is
    // over) without waiting for other processes. Nothing to do: no work, no allocation.
    void EndFrame();
    // Number of keys changed since the last flush (each counted once).
    size_t PendingCount() const { return flushed_.size(); }

    // Gives key a keep rule (replacing its old one; null: none). Rules belong to the
    // store, not to a file: they hold across Open and Close.
    void SetKeepRule(std::string_view key, KeepRule rule);

    // Replaces the sync told of every write to the file (null: none); returns the previous one.
    std::unique_ptr<StorageSync> SetSync(std::unique_ptr<StorageSync> sync);

private:
    void RememberFlushedValue(std::string_view key);
    bool OpenFile(const std::string& path);
    // For a file that Open could not open for writing (failedOpen says why): loads what it holds
    // read-only, unless another process holds it. False always (nothing will be saved), with one
    // log line either way.
    bool ReadWithoutSaving(const std::string& path, const SettingsDatabase::OpenReport& failedOpen);
    // Writes the changed keys in one transaction, waiting up to waitMs for a lock. `last`: the
    // save at Close(), after which nothing tries again (a failure is logged as a loss).
    bool WritePending(int waitMs, bool last);
    // One line for a write that left change.key as the file holds it.
    void LogKeptValue(const SettingChange& change) const;

    SettingsTable values_;
    std::map<std::string, KeepRule, std::less<>> rules_;  // keep rules by key
    // For each key changed since the last flush: its value as the file holds it
    // (nullopt: absent). Save() skips keys whose current value equals it again.
    std::map<std::string, std::optional<int>, std::less<>> flushed_;
    std::unique_ptr<SettingsDatabase> database_;  // null: memory only
    std::unique_ptr<StorageSync> sync_;           // told of each write; null: none
    std::string filePath_;
    bool savesAtFrameEnd_ = false;  // Save() asks EndFrame() instead of writing
    bool saveRequested_ = false;    // Save() was asked for since the last EndFrame()
    int retryIn_ = 0;               // frames until a failed frame-end save is tried again; 0: none due
    bool failing_ = false;          // the last write failed (its log line was written)
};

}  // namespace engine
