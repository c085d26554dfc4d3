#pragma once
// StoredSettings: integer values by string key, read and written in memory and
// flushed to settings.db (SQLite) in the data directory.
//
// Reads and writes only touch the in-memory table, so a write is visible to the
// next read at once. Save() writes exactly the keys whose value differs from what
// the last flush wrote (set, changed or deleted) in one transaction. Close() and
// the destructor save too, so a clean exit keeps everything.
//
// A store that was never opened (or whose file could not be opened) works in
// memory only: tests and tools use it so, and the game keeps running on it when
// the disk fails. A damaged or foreign settings.db is moved aside with one log
// line and a fresh file is started. Not thread-safe: the game's one thread owns it.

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
    // log line, when no file could be used (an empty directory included): the
    // store then works in memory only, starting empty. A damaged file is moved aside and counts as success when the
    // fresh file opens.
    bool Open(const std::string& directory);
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

    // Writes the pending changes in one transaction. Returns false, with a log
    // line, when the write fails; the changes then stay pending for the next Save.
    // In memory only, drops the pending list and returns true.
    bool Save();
    // Number of keys changed since the last flush (each counted once).
    size_t PendingCount() const { return flushed_.size(); }

    // Replaces the sync told of every write to the file (null: none); returns the previous one.
    std::unique_ptr<StorageSync> SetSync(std::unique_ptr<StorageSync> sync);

private:
    void RememberFlushedValue(std::string_view key);
    bool OpenFile(const std::string& path);

    SettingsTable values_;
    // For each key changed since the last flush: its value as the file holds it
    // (nullopt: absent). Save() skips keys whose current value equals it again.
    std::map<std::string, std::optional<int>, std::less<>> flushed_;
    std::unique_ptr<SettingsDatabase> database_;  // null: memory only
    std::unique_ptr<StorageSync> sync_;           // told of each write; null: none
    std::string filePath_;
};

}  // namespace engine
