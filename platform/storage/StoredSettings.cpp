/*
 * Keeps a table of integers in memory and carries its differences to a database file. The setters
 * record in flushed_ what a key held before its first change, and WritePending compares that with
 * the present value to send just the keys that differ. Save either writes at once or leaves a
 * request for EndFrame, which also counts down to the next try after a failure. Opening replaces
 * the table, falling back from the existing file to a fresh one or to reading without saving.
 * While database_ is null, the same calls work on memory alone.
 */
#include "platform/storage/StoredSettings.h"

#include <vector>

#include "platform/services/DebugLog.h"

namespace engine {

namespace {
// An absent key gives nullopt, which differs from every stored number, 0 included; WritePending
// needs that to tell a deleted key from one set to 0.
std::optional<int> Find(const SettingsTable& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? std::nullopt : std::optional<int>(it->second);
}

void LogSkippedRows(const std::string& path, const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        Debug::Log("StoredSettings: " + path + ": left out " + row + "; the other values are kept");
    }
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
    // Close() returns early when no file is open and then leaves this list alone, so changes made
    // in memory only would otherwise count as pending against the new file.
    flushed_.clear();
    if (!directory.empty()) return OpenFile(directory + "/" + FILE_NAME);
    Debug::Log("StoredSettings: no data directory; settings stay in memory only");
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
        // A null result here falls through to ReadWithoutSaving, like any other failed open.
        database_ = SettingsDatabase::Open(path, values_, report);
    }
    if (!database_) return ReadWithoutSaving(path, report);
    LogSkippedRows(path, report.skippedRows);
    filePath_ = path;
    return true;
}

bool StoredSettings::ReadWithoutSaving(const std::string& path, const SettingsDatabase::OpenReport& failedOpen) {
    const std::string& whyNotWritable = failedOpen.error;
    // A second report, because whyNotWritable refers into failedOpen and must still give the
    // reason the open failed.
    SettingsDatabase::OpenReport report;
    // A file that another run holds is not read: that would wait as long again.
    if (failedOpen.status == SettingsDatabase::OpenStatus::LOCKED || !SettingsDatabase::Read(path, values_, report)) {
        Debug::Log("StoredSettings: cannot open " + path + " (" + whyNotWritable + "); settings stay in memory only");
        return false;
    }
    // The one line that says so: later saves drop their changes without a word.
    Debug::Log("StoredSettings: cannot write " + path + " (" + whyNotWritable + "); playing on from the " +
               std::to_string(values_.size()) + " values read from it; progress will not be saved this run");
    LogSkippedRows(path, report.skippedRows);
    return false;
}

void StoredSettings::SetKeepRule(std::string_view key, KeepRule rule) {
    // Looking up by string_view first means a std::string is built only when a new key is
    // inserted.
    const auto it = rules_.find(key);
    if (!rule) {
        if (it != rules_.end()) rules_.erase(it);
    } else if (it != rules_.end()) {
        it->second = std::move(rule);
    } else {
        rules_.emplace(std::string(key), std::move(rule));
    }
}

void StoredSettings::Close() {
    // Reset even when no file is open, so a request or countdown left from before cannot trigger a
    // write to the next file.
    saveRequested_ = false;
    retryIn_ = 0;
    if (!database_) return;
    WritePending(CLOSE_WAIT_MS, true);
    database_.reset();
    filePath_.clear();
    flushed_.clear();
    // The next file's first failed save then gets its own log line.
    failing_ = false;
}

int StoredSettings::GetInt(std::string_view key, int absentValue) const {
    return Find(values_, key).value_or(absentValue);
}

bool StoredSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoredSettings::SetInt(std::string_view key, int value) {
    // Must come before the assignment, since it reads the old value out of values_.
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
    // Deleting an absent key changes nothing, so it adds no pending entry.
    if (it == values_.end()) return;
    RememberFlushedValue(key);
    values_.erase(it);
}

void StoredSettings::RememberFlushedValue(std::string_view key) {
    // Only the first change since the last flush is recorded. If the file holds 3 and the key is
    // set to 5, then 7, the entry stays 3; setting it back to 3 leaves nothing to write.
    if (flushed_.find(key) == flushed_.end()) flushed_.emplace(std::string(key), Find(values_, key));
}

bool StoredSettings::Save() {
    if (savesAtFrameEnd_) {
        saveRequested_ = true;
        return true;
    }
    return WritePending(0, false);
}

void StoredSettings::EndFrame() {
    // After a failure sets 60, the 60th following call reaches 0 and writes in that same call. A
    // Save() in between tries sooner, and its outcome replaces the countdown.
    if (retryIn_ > 0 && --retryIn_ == 0) saveRequested_ = true;
    if (!saveRequested_) return;
    saveRequested_ = false;
    retryIn_ = WritePending(0, false) ? 0 : RETRY_FRAMES;
}

bool StoredSettings::WritePending(int waitMs, bool last) {
    if (!database_) {
        flushed_.clear();
        return true;
    }
    if (flushed_.empty()) return true;
    std::vector<SettingChange> changes;
    for (const auto& [key, before] : flushed_) {
        const std::optional<int> now = Find(values_, key);
        if (now == before) continue;
        const auto rule = rules_.find(key);
        changes.push_back({key, now, rule == rules_.end() ? nullptr : &rule->second, false, std::nullopt});
    }
    const SettingLookup mine = [this](std::string_view key) { return Find(values_, key); };
    std::string error;
    // On failure flushed_ is left intact, so the next try rebuilds the changes from the values
    // current by then. When every key is back at its old value, the write is skipped and the list
    // is still cleared below.
    if (!changes.empty() && !database_->Write(changes, mine, error, waitMs)) {
        if (last) {
            // Nothing tries again after this: say so, whatever was said while it kept failing.
            Debug::Log("StoredSettings: saving " + std::to_string(changes.size()) + " changes to " + filePath_ +
                       " failed at exit (" + error + ", after waiting " + std::to_string(waitMs) +
                       " ms); these changes are lost");
        } else if (!failing_) {
            // One line when saving starts to fail, not one per try.
            Debug::Log("StoredSettings: saving " + std::to_string(changes.size()) + " changes to " + filePath_ +
                       " failed (" + error + "); they stay pending and are tried again");
        }
        failing_ = true;
        return false;
    }
    if (failing_) Debug::Log("StoredSettings: the pending changes are saved to " + filePath_ + " again");
    failing_ = false;
    for (const SettingChange& change : changes) {
        if (change.kept) LogKeptValue(change);
    }
    // Keys whose file value was kept leave the list too, so they are not offered again until they
    // are next changed.
    flushed_.clear();
    if (!changes.empty() && sync_) sync_->AfterWrite(filePath_);
    return true;
}

void StoredSettings::LogKeptValue(const SettingChange& change) const {
    auto shown = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("absent"); };
    Debug::Log("StoredSettings: " + std::string(change.key) + " stays " + shown(change.stored) + " in " + filePath_ +
               " (saved by another run); this run's " + shown(change.value) + " is not written");
}

std::unique_ptr<StorageSync> StoredSettings::SetSync(std::unique_ptr<StorageSync> sync) {
    // After the swap the parameter holds the previous sync, so its ownership passes to the caller
    // instead of it being destroyed here.
    std::swap(sync, sync_);
    return sync;
}

}  // namespace engine
