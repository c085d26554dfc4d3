#pragma once
// KeepRule: when a save must leave a key's stored value as the file holds it instead of
// writing this process's value. Two processes on one settings file each write what they
// read at start plus their own changes; without a rule the last writer wins and can undo
// the other's progress. The store asks a key's rule inside the write's transaction, with
// the file's values as they are at that moment, so no other writer comes in between.
//
// The engine knows no key's meaning: the game registers a rule for each key that must
// not go down (StoredSettings::SetKeepRule), and keys without a rule are always written.

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// A value by key: from the file inside the write's transaction, or from this process's
// in-memory table. nullopt: the key is absent.
using SettingLookup = std::function<std::optional<int>(std::string_view key)>;

// True: the write of `key` is left out and the stored value stays. Called only for a key
// this process changed since its last save.
using KeepRule = std::function<bool(std::string_view key, const SettingLookup& stored, const SettingLookup& mine)>;

// The rule of a key that only grows: a stored value above this process's is kept, and so
// is any stored value when this process deleted the key.
inline bool KeepsLargerStored(std::string_view key, const SettingLookup& stored, const SettingLookup& mine) {
    const std::optional<int> theirs = stored(key);
    const std::optional<int> own = mine(key);
    return theirs && (!own || *own < *theirs);
}

}  // namespace engine
