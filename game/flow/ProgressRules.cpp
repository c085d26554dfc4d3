/*
 * Decides, key by key, whether a save must leave the stored progress alone because another run got
 * further. Each rule gets two lookups, one over the stored values and one over this run's own, and
 * returns true to keep what is stored.
 */
#include "game/flow/ProgressRules.h"

#include "game/flow/Constants.h"
#include "platform/storage/StoredSettings.h"

namespace {

using Keys = Constants::StoredSettingsKeyNames;
using engine::SettingLookup;

// An absent flag is an empty optional, which never equals 1, so it counts as not completed.
bool Completed(const SettingLookup& values) { return values(Keys::ALL_LEVELS_COMPLETED) == 1; }

bool KeepsCompletion(std::string_view key, const SettingLookup& stored, const SettingLookup& mine) {
    return stored(key) == 1 && mine(key) != 1;
}

bool KeepsIndexInTheFullList(std::string_view key, const SettingLookup& stored, const SettingLookup& mine,
                             int32_t levelCount) {
    if (Completed(mine)) return false;   // drawn from the replay pool (or this run just switched): free
    if (Completed(stored)) return true;  // the other run has switched: a full-list index would undo it
    const std::optional<int> theirs = stored(key);
    // With levelCount 30, a stored 12 is kept over this run's 9, while a stored 35 fits no place
    // in the list and gives way.
    return theirs && *theirs < levelCount && engine::KeepsLargerStored(key, stored, mine);
}

}  // namespace

void RegisterProgressKeepRules(engine::StoredSettings& store, int32_t levelCount) {
    store.SetKeepRule(Keys::PLAYER_LEVEL, engine::KeepsLargerStored);
    store.SetKeepRule(Keys::ALL_LEVELS_COMPLETED, KeepsCompletion);
    store.SetKeepRule(Keys::CURRENT_LEVEL_NUMBER,
                      [levelCount](std::string_view key, const SettingLookup& stored, const SettingLookup& mine) {
                          return KeepsIndexInTheFullList(key, stored, mine, levelCount);
                      });
}
