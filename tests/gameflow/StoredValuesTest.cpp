#include "gameflow/GameFixture.h"
#include "game/flow/Settings.h"
#include "game/flow/Statistics.h"
#include "platform/storage/StoredSettings.h"

using namespace gameflow;

TEST_F(GameFixture, StoredValuesReadAsTheGameExpects) {
    auto& store = engine::StoredSettings::Global();
    EXPECT_EQ(Statistics::Level(), 1);  // fresh install
    EXPECT_TRUE(Settings::VibrationEnabled());
    for (int stored : {0, 2, 5, -1}) {
        store.SetInt(Settings::VIBRATION, stored);
        EXPECT_FALSE(Settings::VibrationEnabled()) << stored;
    }
    Settings::SetVibrationEnabled(true);
    EXPECT_EQ(store.GetInt(Settings::VIBRATION, -1), 1);
    Settings::SetVibrationEnabled(false);
    EXPECT_EQ(store.PendingCount(), 1u);  // not flushed by the setter
    Statistics::SetLevel(0);
    EXPECT_EQ(Statistics::Level(), 0);    // used as stored
    EXPECT_EQ(store.PendingCount(), 0u);  // the level setter flushes, carrying vibration along
    store.Close();
    store.Open(dir.Path());
    EXPECT_FALSE(Settings::VibrationEnabled());
    EXPECT_EQ(Statistics::Level(), 0);
}
