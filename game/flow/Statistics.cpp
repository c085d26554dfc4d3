/*
 * Holds no cached copy of the counter, so raising it means reading Level() and passing the sum to
 * SetLevel().
 */
#include "game/flow/Statistics.h"

#include "game/flow/Constants.h"
#include "platform/storage/StoredSettings.h"

int32_t Statistics::Level() {
    return engine::StoredSettings::Global().GetInt(Constants::StoredSettingsKeyNames::PLAYER_LEVEL, 1);
}

void Statistics::SetLevel(int32_t value) {
    engine::StoredSettings& store = engine::StoredSettings::Global();
    store.SetInt(Constants::StoredSettingsKeyNames::PLAYER_LEVEL, value);
    store.Save();
}
