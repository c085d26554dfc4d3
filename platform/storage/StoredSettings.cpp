/*
 * Answers reads from the table values_ and writes only differences to SQLite. SetInt and DeleteKey
 * change values_ at once, while flushed_ notes what each touched key held at the last successful
 * write; WritePending compares the two and sends the keys that differ in one transaction. Save
 * does this immediately or, with savesAtFrameEnd_, leaves it to EndFrame, which also retries its
 * failed writes. Without a database the same calls work in memory.
 */
#include "platform/storage/StoredSettings.h"

#include <vector>

#include "platform/services/DebugLog.h"

namespace engine {

namespace {
std::optional<int> Find(const SettingsTable& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? std::nullopt : std::optional<int>(it->second);
}
}  // namespace

StoredSettings::StoredSettings() = default;

StoredSettings::~StoredSettings() { Close(); }

StoredSettings& StoredSettings::Global() {
    static StoredSettings store;
    return store;
}

bool StoredSettings::Open(const std::string& directory) {
    Close();
    // Close returns early when there is no database, so edits made in memory could still be noted
    // here and be compared with the newly loaded file.
    flushed_.clear();
    if (directory.empty()) {
        Debug::Log("StoredSettings: no data directory; settings stay in memory only");
    } else if (OpenFile(directory + "/" + FILE_NAME)) {
        return true;
    }
    values_.clear();
    return false;
}

void StoredSettings::OpenInMemory() {
    Close();
    flushed_.clear();
    values_.clear();
}

bool StoredSettings::OpenFile(const std::string& path) {
    SettingsDatabase::OpenReport report;
    database_ = SettingsDatabase::Open(path, values_, report);
    if (report.status == SettingsDatabase::OpenStatus::DAMAGED) {
        std::string movedTo, moveError;
        if (!SettingsDatabase::MoveAside(path, movedTo, moveError)) {
            Debug::Log("StoredSettings: damaged settings file " + path + " (" + report.error +
                       ") could not be moved aside (" + moveError + "); settings stay in memory only");
            return false;
        }
        Debug::Log("StoredSettings: damaged settings file " + path + " (" + report.error + ") moved to " + movedTo +
                   "; starting a fresh one");
        // The path is free now, so this creates an empty database; it also resets report, so the
        // checks below judge the second attempt.
        database_ = SettingsDatabase::Open(path, values_, report);
    }
    if (!database_) {
        Debug::Log("StoredSettings: cannot open " + path + " (" + report.error + "); settings stay in memory only");
        return false;
    }
    for (const std::string& row : report.skippedRows) {
        Debug::Log("StoredSettings: " + path + ": left out " + row + "; the other values are kept");
    }
    filePath_ = path;
    return true;
}

void StoredSettings::Close() {
    saveRequested_ = false;
    retryIn_ = 0;
    if (!database_) return;
    // Must run while database_ and filePath_ are still set, as the write, its log lines and the
    // sync use them.
    WritePending(CLOSE_WAIT_MS);
    database_.reset();
    filePath_.clear();
    flushed_.clear();
    failing_ = false;
}

int StoredSettings::GetInt(std::string_view key, int absentValue) const {
    return Find(values_, key).value_or(absentValue);
}

bool StoredSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoredSettings::SetInt(std::string_view key, int value) {
    // Comes before the change, while values_ still holds the old value.
    RememberFlushedValue(key);
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

void StoredSettings::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    RememberFlushedValue(key);
    values_.erase(it);
}

void StoredSettings::RememberFlushedValue(std::string_view key) {
    // Only the first change since the last write is noted, nullopt standing for an absent key.
    // With 1 stored, setting 2 and then 3 keeps 1 here and writes 3; setting 1 again writes
    // nothing.
    if (flushed_.find(key) == flushed_.end()) flushed_.emplace(std::string(key), Find(values_, key));
}

bool StoredSettings::Save() {
    if (savesAtFrameEnd_) {
        saveRequested_ = true;
        // True here means queued, not written.
        return true;
    }
    return WritePending(0);
}

void StoredSettings::EndFrame() {
    // With retryIn_ at 2, the next frame only counts down and the one after writes.
    if (retryIn_ > 0 && --retryIn_ == 0) saveRequested_ = true;
    if (!saveRequested_) return;
    saveRequested_ = false;
    retryIn_ = WritePending(0) ? 0 : RETRY_FRAMES;
}

bool StoredSettings::WritePending(int waitMs) {
    if (!database_) {
        flushed_.clear();
        return true;
    }
    if (flushed_.empty()) return true;
    std::vector<SettingChange> changes;
    for (const auto& [key, before] : flushed_) {
        const std::optional<int> now = Find(values_, key);
        if (now != before) changes.push_back({key, now});
    }
    std::string error;
    if (!changes.empty() && !database_->Write(changes, error, waitMs)) {
        // One line when saving starts to fail, not one per try.
        if (!failing_) {
            Debug::Log("StoredSettings: saving " + std::to_string(changes.size()) + " changes to " + filePath_ +
                       " failed (" + error + "); they stay pending and are saved when the file can be written");
        }
        failing_ = true;
        return false;
    }
    if (failing_) Debug::Log("StoredSettings: the pending changes are saved to " + filePath_ + " again");
    failing_ = false;
    // Cleared only after Write, because the keys in changes are views of the strings held here; a
    // failure returns earlier and keeps them for the next try.
    flushed_.clear();
    if (!changes.empty() && sync_) sync_->AfterWrite(filePath_);
    return true;
}

std::unique_ptr<StorageSync> StoredSettings::SetSync(std::unique_ptr<StorageSync> sync) {
    std::swap(sync, sync_);
    return sync;
}

}  // namespace engine
